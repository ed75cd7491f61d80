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
// Lookups follow the profile rules: section and key names match without regard to case
// or to the spaces around them; the first section of a name and the first key in it win;
// a value comes back without the spaces around it. A line under a section that holds "="
// is a key line whatever its first character; quotes are kept.
//
// Batches: load once, call value() or setValue() many times, then save() once. The bytes
// are the same as writing key by key through the profile functions.
class IniDocument
{
public:
    IniDocument(); // empty, as for a file that does not exist yet (UTF-8, CR LF)
    IniDocument(const IniDocument& other);
    IniDocument(IniDocument&& other) noexcept;
    IniDocument& operator=(const IniDocument& other);
    IniDocument& operator=(IniDocument&& other) noexcept;
    ~IniDocument();

    static IniDocument fromBytes(const QByteArray& bytes);

    // Reads and parses a file. A missing file gives an empty document and success, with
    // *existed set false; an unreadable file gives a failure.
    static Result load(const QString& path, IniDocument& document, bool* existed = nullptr);

    TextEncoding encoding() const;
    QByteArray toBytes() const;

    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value in place, or adds the key after the last key line of its
    // section, or adds the section at the end. Refuses, changing nothing, a name or value
    // that would not read back the same (a line break in it, for instance) and text the
    // document's encoding cannot hold.
    Result setValue(const QString& section, const QString& key, const QString& value);

    // Writes the document atomically; on failure the file on disk is unchanged.
    Result save(const QString& path) const;

private:
    std::unique_ptr<IniDocumentPrivate> d;
};

} // namespace quillby
