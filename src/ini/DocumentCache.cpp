/*
 * Keeps up to capacity INI files in memory, most recently used first. Each entry holds the bytes
 * last read or written and the document parsed from them. Reads and writes go through refresh,
 * which moves the entry to the front and rereads the file unless FileReader finds it unchanged.
 * Writes apply a change to the cached document, save the result through AtomicFile, and only then
 * keep the new bytes. Any failure either leaves the entry matching what the file holds or drops
 * the entry.
 */
#include "ini/DocumentCache.h"

#include "ini/AtomicFile.h"
#include "ini/FileReader.h"

#include <algorithm>
#include <utility>

namespace quillby {

// A capacity below 1 is raised to 1, so the entry just used always fits.
DocumentCache::DocumentCache(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1))
{}

Result DocumentCache::refresh(const QString& path, Entry*& entry, bool* reread)
{
    entry = nullptr;
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (found == m_entries.end()) {
        // The entry at the back is the least recently used, so it makes room.
        if (qsizetype(m_entries.size()) >= m_capacity)
            m_entries.pop_back();
        // The placeholder document is parsed from the same bytes it holds, so bytes and document
        // agree whatever readUnlessSame decides.
        m_entries.insert(m_entries.begin(), Entry{path, QByteArray(), IniDocument::fromBytes(QByteArray(), path)});
    } else {
        // rotate moves the found entry to the front and shifts those before it back by one,
        // keeping their order.
        std::rotate(m_entries.begin(), found, found + 1);
    }
    Entry& front = m_entries.front();
    QByteArray bytes;
    bool same = false;
    if (Result read = FileReader::readUnlessSame(path, front.bytes, bytes, same); !read) {
        // Nothing is known of the file now; a later success parses it afresh.
        m_entries.erase(m_entries.begin());
        return read;
    }
    if (reread)
        *reread = !same;
    if (!same) {
        front.bytes = std::move(bytes);
        front.document = IniDocument::fromBytes(front.bytes, path);
    }
    entry = &front;
    return Result::success();
}

void DocumentCache::adopt(const QString& path, QByteArray bytes, IniDocument document)
{
    // Any entry for path is removed first, so no path is ever held twice.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; }),
                    m_entries.end());
    if (qsizetype(m_entries.size()) >= m_capacity)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), Entry{path, std::move(bytes), std::move(document)});
}

Result DocumentCache::read(const QString& path, const IniDocument*& document)
{
    Entry* entry = nullptr;
    if (Result refreshed = refresh(path, entry); !refreshed)
        return refreshed;
    document = &entry->document;
    return Result::success();
}

Result DocumentCache::write(const QString& path, const std::function<Result(IniDocument&)>& change, bool* reread)
{
    Entry* entry = nullptr;
    if (Result refreshed = refresh(path, entry, reread); !refreshed)
        return refreshed;
    // On failure the file still holds the bytes kept: the document, which may hold some of the
    // change, is made again from them. Dropping it would make the next write take its own
    // failure for another program's change.
    if (Result changed = change(entry->document); !changed) {
        entry->document = IniDocument::fromBytes(entry->bytes, path);
        return changed;
    }
    entry->document.toBytes(m_spare);
    if (Result written = AtomicFile::write(path, m_spare); !written) {
        entry->document = IniDocument::fromBytes(entry->bytes, path);
        return written;
    }
    // The old bytes' buffer takes the next write.
    std::swap(entry->bytes, m_spare);
    return Result::success();
}

Result DocumentCache::replace(const QString& path, IniDocument document)
{
    document.toBytes(m_spare);
    // m_spare is handed over and left empty, since its bytes now belong to the kept entry.
    return writeAndKeep(path, std::exchange(m_spare, QByteArray()), std::move(document));
}

Result DocumentCache::replaceBytes(const QString& path, QByteArray bytes)
{
    IniDocument document = IniDocument::fromBytes(bytes, path);
    return writeAndKeep(path, std::move(bytes), std::move(document));
}

Result DocumentCache::writeAndKeep(const QString& path, QByteArray bytes, IniDocument document)
{
    // The old entry goes before the write, so after a failed write nothing stale is kept for path
    // and the next read parses the file afresh.
    std::erase_if(m_entries, [&](const Entry& e) { return e.path == path; });
    if (Result written = AtomicFile::write(path, bytes); !written)
        return written;
    if (qsizetype(m_entries.size()) >= m_capacity)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), Entry{path, std::move(bytes), std::move(document)});
    return Result::success();
}

QByteArray DocumentCache::bytesOf(const QString& path) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    // A path with no entry gives an empty array.
    return found == m_entries.end() ? QByteArray() : found->bytes;
}

} // namespace quillby
