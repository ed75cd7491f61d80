#include "review/ChangedKeys.h"

#include "ini/FoldedName.h"
#include "ini/IniDocument.h"

namespace quillby::ChangedKeys {

QList<Conflict> find(const JobStore& store, const QList<JobStore::Edit>& edits)
{
    IniDocument document;
    if (!IniDocument::load(store.job().TranslationFile, document))
        return {};
    QList<Conflict> conflicts;
    for (const JobStore::Edit& edit : edits) {
        if (!store.isKeyRow(edit.row))
            continue;
        const JobRow& row = store.row(edit.row);
        // A missing key reads as the original, as the loader shows it.
        const QString inFile = document.value(row.section, row.key).value_or(row.original);
        // Safe mode reads values with their spaces; lookups here trim them.
        const bool asKnown = inFile == row.translation || inFile == detail::trimSpaces(row.translation);
        if (!asKnown && inFile != edit.text)
            conflicts.append({edit.row, inFile});
    }
    return conflicts;
}

} // namespace quillby::ChangedKeys
