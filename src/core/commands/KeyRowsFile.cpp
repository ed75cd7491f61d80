/*
 * Builds a language file in memory from key rows: emptyInStyleOf starts from an empty document
 * shaped like an existing file, and write then fills it in row order for the caller to store.
 */
#include "commands/KeyRowsFile.h"

#include "ini/IniDocument.h"
#include "job/Job.h"

namespace quillby::KeyRowsFile {

Result emptyInStyleOf(const QString& path, IniDocument& document)
{
    IniDocument model;
    if (Job::isChosen(path)) {
        if (Result loaded = IniDocument::load(path, model); !loaded)
            return loaded;
    }
    document = IniDocument::emptyLike(model);
    return Result::success();
}

Result write(IniDocument& document, const QList<JobRow>& rows,
             const std::function<bool(int number, const JobRow& row)>& take)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const JobRow& row = rows[i];
        // Non-key rows never reach take(), but the numbers it gets still count every row.
        if (!row.isKey() || !take(int(i + 1), row))
            continue;
        if (Result set = document.setValue(row.section, row.key, row.shownTranslation()); !set)
            return set;
    }
    return Result::success();
}

} // namespace quillby::KeyRowsFile
