#include "job/JobStore.h"

#include "ini/ProfileAccess.h"
#include "ini/IniDocument.h"

#include <QFileInfo>

namespace quillby {

JobStore::JobStore(QObject* parent)
    : QObject(parent)
{}

JobStore::~JobStore() = default;

void JobStore::reset(const Job& job, QList<JobRow> rows, bool safeMode)
{
    m_job = job;
    m_rows = std::move(rows);
    m_safeMode = safeMode;
    m_hasJob = true;
    m_keyRows = 0;
    m_translated = 0;
    m_notSaved = 0;
    for (const JobRow& row : std::as_const(m_rows))
        countRow(row, 1);
    m_reference.reset();
    emit rowsReset();
}

int JobStore::sectionRowOf(int row) const
{
    for (int r = row; r >= 1; --r) {
        if (isRow(r) && !m_rows[r - 1].isKey())
            return r;
    }
    return 0;
}

void JobStore::countRow(const JobRow& row, int sign)
{
    if (!row.isKey())
        return;
    m_keyRows += sign;
    if (row.isTranslated())
        m_translated += sign;
    if (row.state == RowState::NotSaved)
        m_notSaved += sign;
}

Result JobStore::checkWritable(const QList<Edit>& edits) const
{
    for (const Edit& edit : edits) {
        if (!isKeyRow(edit.row))
            return Result::failure(QStringLiteral("Row %1 is not the row of a key.").arg(edit.row));
    }
    if (!Job::isChosen(m_job.TranslationFile))
        return Result::failure(QStringLiteral("No translated file is chosen. Choose the job's files with File "
                                              "\u2192 Select Job, then enter the translation again."));
    return m_writeCheck ? m_writeCheck(edits) : Result::success();
}

void JobStore::store(int row, const QString& text, RowState state)
{
    JobRow& target = m_rows[row - 1];
    countRow(target, -1);
    target.translation = text;
    target.state = state;
    target.unsavedText.clear();
    target.error.clear();
    countRow(target, 1);
    emit rowChanged(row);
}

Result JobStore::writeFile(const QList<Edit>& edits) const
{
    // Each way of reading gets its write: the literal one changes the very line it read.
    const auto change = [&](IniDocument& document) {
        for (const Edit& edit : edits) {
            const JobRow& target = m_rows[edit.row - 1];
            const Result set = m_safeMode ? document.setLiteralValue(target.section, target.key, edit.text)
                                          : document.setValue(target.section, target.key, edit.text);
            if (!set)
                return set;
        }
        return Result::success();
    };
    if (!m_safeMode)
        return ChangeProfileDocument(m_job.TranslationFile, change); // reuses the parse of the last write
    // Literal writes keep no name index, so they get a document of their own.
    IniDocument document;
    if (Result loaded = IniDocument::load(m_job.TranslationFile, document); !loaded)
        return loaded;
    if (Result changed = change(document); !changed)
        return changed;
    return document.save(m_job.TranslationFile);
}

Result JobStore::setTranslation(int row, const QString& text, RowState written)
{
    Result result = checkWritable({{row, text}});
    if (result)
        result = writeFile({{row, text}});
    if (!isKeyRow(row))
        return result;
    if (result) {
        const QString before = m_rows[row - 1].translation;
        store(row, text, written);
        emit this->written({{row, before, text}}, written);
    } else {
        JobRow& target = m_rows[row - 1];
        countRow(target, -1);
        target.state = RowState::NotSaved;
        target.unsavedText = text;
        target.error = result.error();
        countRow(target, 1);
        emit rowChanged(row);
    }
    return result;
}

Result JobStore::setTranslations(const QList<Edit>& edits, RowState written)
{
    if (edits.isEmpty())
        return Result::success();
    if (Result writable = checkWritable(edits); !writable)
        return writable;
    if (Result saved = writeFile(edits); !saved)
        return saved;
    QList<Change> changes;
    changes.reserve(edits.size());
    for (const Edit& edit : edits) {
        changes.append({edit.row, m_rows[edit.row - 1].translation, edit.text});
        store(edit.row, edit.text, written);
    }
    emit this->written(changes, written);
    return Result::success();
}

QString JobStore::referenceText(int row)
{
    if (!isKeyRow(row) || !Job::isChosen(m_job.ReferenceFile))
        return QString();
    const QFileInfo info(m_job.ReferenceFile);
    if (!info.isFile())
        return QString();
    if (!m_reference || m_referencePath != m_job.ReferenceFile || info.size() != m_referenceSize ||
        info.lastModified() != m_referenceTime) {
        auto document = std::make_unique<IniDocument>();
        if (!IniDocument::load(m_job.ReferenceFile, *document))
            return QString();
        m_reference = std::move(document);
        m_referencePath = m_job.ReferenceFile;
        m_referenceSize = info.size();
        m_referenceTime = info.lastModified();
    }
    const JobRow& target = m_rows[row - 1];
    return m_reference->value(target.section, target.key).value_or(QString());
}

} // namespace quillby
