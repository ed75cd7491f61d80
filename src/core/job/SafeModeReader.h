#pragma once

#include "ini/NameIndex.h"
#include "ini/Result.h"

#include <QHash>
#include <QString>

#include <vector>

namespace quillby {

// The literal way of reading the translated file. For each key it gives what a fresh scan
// of the file from its start would give:
//  1. the first section line whose name, upper-cased, equals the section asked for;
//  2. below it, up to the next line starting with "[", the first line holding "=" whose text
//     before the first "=", upper-cased, equals the key upper-cased;
//  3. the text after that "=", unchanged, spaces kept.
// Names are not trimmed. A missing or unreadable file gives the default for every key.
// The file is read and indexed once, so a whole job costs one pass, not one per key.
class SafeModeReader
{
public:
    explicit SafeModeReader(const QString& translationFile);

    // Whether the file could be read; a missing file reads as empty without a failure.
    const Result& readResult() const { return m_read; }

    // section is passed in upper case.
    QString ReadKeyDirect(const QString& key, const QString& defaultValue, const QString& section) const;

private:
    // The first key line of a section block for each upper-cased key.
    struct Entry
    {
        qsizetype section;
        QStringView key;
        QStringView value;
    };
    const Entry* find(quint64 hash, qsizetype section, QStringView key) const;

    Result m_read = Result::success();
    QString m_text;                           // the decoded file; the views below point into it
    QHash<QString, qsizetype> m_sectionIndex; // upper-cased name of a first block to its number
    std::vector<Entry> m_entries;
    detail::NameIndex m_keys; // the hash of a section number and an upper-cased key to its entry
    mutable bool m_lastKnown = false;
    mutable QString m_lastSection;       // the section last asked for
    mutable qsizetype m_lastNumber = -1; // its number, or -1 when the file has no such section
};

} // namespace quillby
