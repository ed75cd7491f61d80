#pragma once

#include "job/JobStore.h"

#include <QList>
#include <QString>

namespace quillby {

// Keys that another program changed in the translated file behind our back.
namespace ChangedKeys {

struct Conflict
{
    int row;
    QString inFile; // the key's text in the file now (the original when the key is missing)
};

// The rows of the edits whose key the translated file now holds with a text other than the
// one the store last read or wrote, and other than the text about to be written: writing
// those would overwrite another program's change. A file that cannot be read gives none;
// the write itself will say why.
QList<Conflict> find(const JobStore& store, const QList<JobStore::Edit>& edits);

} // namespace ChangedKeys
} // namespace quillby
