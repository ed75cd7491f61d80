#include "job/JobLoader.h"

#include "app/ProfileAccess.h"
#include "ini/FileReader.h"
#include "ini/IniDocument.h"
#include "ini/TextCodec.h"
#include "job/LanguageFileLine.h"
#include "job/LoadWindow.h"
#include "job/SafeModeReader.h"
#include "job/SectionTree.h"
#include "job/TranslationTable.h"

#include <optional>

namespace quillby::JobLoader {

namespace {

// Looks up translations in one of the two ways, reading the translated file once per load.
class TranslationLookup
{
public:
    TranslationLookup(const QString& translationFile, bool safeMode)
    {
        const bool exists = FileExists(translationFile);
        if (safeMode) {
            if (exists)
                m_safe.emplace(translationFile);
        } else if (exists) {
            IniDocument document;
            if (IniDocument::load(translationFile, document))
                m_normal.emplace(std::move(document));
        }
    }

    QString translation(const QString& sectionUpper, const QString& key, const QString& value) const
    {
        if (m_safe)
            return m_safe->ReadKeyDirect(key, value, sectionUpper);
        if (m_normal) {
            if (std::optional<QString> stored = m_normal->value(sectionUpper, key))
                return *stored;
        }
        return value;
    }

private:
    std::optional<SafeModeReader> m_safe;
    std::optional<IniDocument> m_normal;
};

QList<QStringView> readLines(const QString& path, QString& storage)
{
    QByteArray bytes;
    if (!FileReader::read(path, bytes))
        return {};
    storage = TextCodec::decodeFile(bytes);
    return TextCodec::splitLines(storage);
}

} // namespace

int readBookmark(const QString& settingsFile)
{
    bool ok = false;
    const int bookmark =
        ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QStringLiteral("0"))
            .trimmed()
            .toInt(&ok);
    return ok ? bookmark : 0;
}

bool LoadFile(const Job& job, const Options& options, TranslationTable& table, SectionTree& tree, LoadWindow& window)
{
    if (!FileExists(job.OriginalFile))
        return false;

    window.setBusyPointer(true);
    window.freezeDrawing();
    window.setPanesVisible(false);
    const QString caption = window.caption();
    const TranslationLookup lookup(job.TranslationFile, options.safeMode);

    table.beginBulkUpdate();
    tree.beginBulkUpdate();
    tree.Clear();

    int nextRow = 1;
    int sectionNode = 0;
    QString sectionUpper;
    QString text;
    for (const QStringView line : readLines(job.OriginalFile, text)) {
        const LanguageFileLine parsed = LanguageFileLine::classify(line, sectionNode != 0);
        if (parsed.kind == LanguageFileLine::Section) {
            const QString name = parsed.sectionName.toString();
            sectionNode = tree.AddRoot(name);
            table.AddItem(line.toString(), QString(), nextRow);
            table.Cell(TranslationTable::BackColour, nextRow, 0, nextRow, 1, RowColours::SectionBackColour);
            table.Cell(TranslationTable::FontBold, nextRow, 0, nextRow, 1, 1);
            ++nextRow;
            window.setCaption(name);
            sectionUpper = name.toUpper();
        } else if (parsed.kind == LanguageFileLine::Key) {
            const QString key = parsed.key.toString();
            tree.AddChild(sectionNode, key);
            const QString value = parsed.value.toString();
            const QString translation = lookup.translation(sectionUpper, key, value);
            // Whole texts per cell: a TAB inside a value must not spill into the next column.
            table.AddItem(value, translation, nextRow);
            if (translation == value)
                table.Cell(TranslationTable::ForeColour, nextRow, 1, RowColours::UntranslatedColour);
            ++nextRow;
        }
    }

    // Rows of an earlier load were pushed below the new ones; cut them off.
    table.SetRows(tree.Count() + 1);
    tree.endBulkUpdate();
    table.endBulkUpdate();

    window.setCurrentRow(2);

    int bookmark = readBookmark(options.settingsFile);
    if (bookmark > tree.Count())
        bookmark = 1;
    if (bookmark >= 1) {
        window.showCell(bookmark, 1);
        window.selectNode(bookmark);
        window.nodeClick(bookmark);
    }

    window.setBusyPointer(false);
    window.setPanesVisible(true);
    window.unfreezeDrawing();
    window.setCaption(caption);
    window.focusTable();
    return true;
}

} // namespace quillby::JobLoader
