#pragma once

#include "ini/IniDocument.h"
#include "ini/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace quillby {

// Reads and writes files by section and key, keeping the parsed documents of the last few
// files read or written. Every call reads the file anew, as another program may have changed
// it; the kept document is used only when the file's bytes are exactly those it was parsed
// from (or written as), and the file is parsed again otherwise. Reading and comparing costs
// far less than parsing, so a run of writes into one large file costs little more than
// writing its bytes.
class DocumentCache
{
public:
    explicit DocumentCache(qsizetype capacity = 2);

    // The file's document as it is on disk now; a missing file gives an empty document.
    // The reference holds until the next call.
    Result read(const QString& path, const IniDocument*& document);

    // Reads the document as above, applies the change to it and writes the file atomically.
    // When the change or the write fails, the file is as it was and so is the kept document.
    // reread: set to whether the file's bytes were not those kept, so that it was parsed anew.
    Result write(const QString& path, const std::function<Result(IniDocument&)>& change, bool* reread = nullptr);

    // Writes a whole new document as the file, atomically, and keeps it as the file's parse:
    // the old file is neither read nor parsed. On failure the file is as it was and nothing
    // of it is kept.
    Result replace(const QString& path, IniDocument document);

    // Writes bytes as the file, atomically, and keeps their parse. On failure the file is as
    // it was and nothing of it is kept.
    Result replaceBytes(const QString& path, QByteArray bytes);

    // Keeps a parse made elsewhere of bytes read from the file, for the next call to use
    // while the file still holds them.
    void adopt(const QString& path, QByteArray bytes, IniDocument document);

    // The bytes of the file's kept document: what was last read or written there; none when
    // nothing of it is kept.
    QByteArray bytesOf(const QString& path) const;

    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QString path;
        QByteArray bytes; // the file's bytes the document stands for
        IniDocument document;
    };

    // The entry for path, moved to the front and brought up to the file on disk.
    Result refresh(const QString& path, Entry*& entry, bool* reread = nullptr);
    Result writeAndKeep(const QString& path, QByteArray bytes, IniDocument document);

    qsizetype m_capacity;
    std::vector<Entry> m_entries; // the most recently used first
    QByteArray m_spare;           // a buffer for the next write's bytes
};

} // namespace quillby
