#pragma once

#include "ini/Result.h"
#include "ini/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace quillby {

class IniDocumentPrivate;

// A lossless, indexed model of one INI file.
//
// Parsing keeps every byte: writes change only the line of the key written (or add one
// line for a new key, two for a new section), and toBytes() gives back the rest of the
// file exactly, including comments, unknown lines, spacing, BOM, line endings and a
// missing final newline.
//
// Lines end at CR LF, a lone LF or a lone CR. A line whose first character is "[" is a
// section line, named by the line without its first and last character, once any blanks
// (spaces, tabs) after a closing "]" are dropped. After the first
// section line, any other line that holds "=" is a key line, whatever its first character:
// the key is the text before the first "=", the value the text after it; quotes are kept
// and there is no comment syntax. Lines before the first section line are no keys.
//
// Lookups: section and key names match without regard to case (equal upper case, with the
// full mappings: "Straße" matches "STRASSE") or to the spaces around them; the first
// section of a name and the first key in it win, for reads and writes alike; a value comes
// back whole, without the spaces around it. Only spaces are trimmed, not tabs.
//
// Writes:
// - An existing key gets its new value in place of the old one; the key, the "=" and the
//   spaces on either side of the old value stay as they were.
// - A missing key is added after the last key line of its section (after the section line
//   when it has none), with the line end of the line it follows.
// - A missing section is added at the end with its key, as "[section]" and "key=value".
// - When the file's last line has no line end, it gets one in the file's most common style
//   (CR LF when there is none), and the file still ends without one. This is the only
//   byte a write changes outside the lines it writes.
// - New text is encoded in the file's own encoding; a new document is UTF-8 without BOM
//   with CR LF line ends.
// - A value is written as given, spaces around it included: programs that read their
//   language files literally see them, while reads here trim them.
// - A write is refused, changing nothing, when what it writes would not read back the
//   same: a line break anywhere, a new key name that holds "=" or starts with "[", text
//   the encoding cannot hold (a NUL in an 8-bit file included), or a change that would turn
//   a Windows-1252 file into valid UTF-8 while it holds other non-ASCII bytes.
// - An 8-bit file that holds NUL bytes (not recognised as UTF-16) reads, but every write to
//   it is refused: it is no text file that can be changed without loss.
//
// Batches: load once, call value() or setValue() many times, then save() once. The bytes
// are the same as writing key by key through the profile functions. Keys are indexed per
// section on first use, so even a const document changes inside: it is not for sharing
// between threads.
class IniDocument
{
public:
    IniDocument(); // empty, as for a file that does not exist yet (UTF-8, CR LF)
    IniDocument(const IniDocument& other);
    IniDocument(IniDocument&& other) noexcept;
    IniDocument& operator=(const IniDocument& other);
    IniDocument& operator=(IniDocument&& other) noexcept;
    ~IniDocument();

    // Parses a file's bytes; the path, when given, names the file in messages.
    static IniDocument fromBytes(const QByteArray& bytes, const QString& path = QString());

    // An empty document that writes as model does: the same encoding and BOM, and model's
    // line end for its new lines. Rebuilding a file into it keeps a Windows-1252 file in
    // Windows-1252 even while the text written so far is ASCII, which a file reloaded
    // after every write could not.
    static IniDocument emptyLike(const IniDocument& model);

    // Reads and parses a file. A missing file gives an empty document and success, with
    // *existed set false; an unreadable file, a folder or a file over 1 GiB gives a failure.
    static Result load(const QString& path, IniDocument& document, bool* existed = nullptr);

    TextEncoding encoding() const;
    QByteArray toBytes() const;
    // The same into bytes, reusing its buffer where it can: a run of writes into one large
    // file then allocates no new buffer each time.
    void toBytes(QByteArray& bytes) const;

    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value in place, or adds the key after the last key line of its
    // section, or adds the section at the end. Refuses, changing nothing, a name or value
    // that would not read back the same (a line break in it, for instance) and text the
    // document's encoding cannot hold.
    Result setValue(const QString& section, const QString& key, const QString& value);

    // The write for a file read the literal way (names upper-cased, not trimmed; the first
    // section line of a name and, below it up to the next section line, the first key line
    // of a name). It changes the line that way of reading finds, putting the value in place
    // of all the text after its "=", so that the same reading gives the value back; else it
    // adds the key after the last key line of that section, or adds the section and the key
    // at the end. Use one document for literal writes only: they keep no name index.
    Result setLiteralValue(const QString& section, const QString& key, const QString& value);

    // Writes the document atomically; on failure the file on disk is unchanged.
    Result save(const QString& path) const;

private:
    Result write(const QString& section, const QString& key, const QString& value, bool literal);

    std::unique_ptr<IniDocumentPrivate> d;
};

} // namespace quillby
