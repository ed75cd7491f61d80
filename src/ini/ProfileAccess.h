#pragma once

#include "ini/Result.h"

#include <QString>

#include <functional>

namespace quillby {

class IniDocument;

// Reads a key of a section afresh from the file. A missing file, section or key gives the
// default; a key stored empty gives "". The whole value is returned, without a length cut.
// The file's bytes are read at every call; its parse is kept and reused while they stay
// the same (see DocumentCache).
QString ReadProfileValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue);

// Stores key=value under the section at once, creating the key, the section or the file as
// needed. Fails, leaving the file byte-identical, when the write cannot be done.
Result WriteProfileValue(const QString& file, const QString& section, const QString& key, const QString& value);

// Applies a change to the file's document and writes it in one atomic step, through the
// same kept parse as WriteProfileValue: many keys at once, all or none.
Result ChangeProfileDocument(const QString& file, const std::function<Result(IniDocument&)>& change);

// The program's own settings file, which GetAppSetting and SaveAppSetting use.
void SetSettingsFile(const QString& path);
QString SettingsFile();

// As ReadProfileValue on the settings file, but an empty stored value gives the default,
// and the result is cut to 254 characters.
QString GetAppSetting(const QString& section, const QString& key, const QString& defaultValue);
Result SaveAppSetting(const QString& section, const QString& key, const QString& value);

// True when path names an existing file (not a folder). Never fails.
bool FileExists(const QString& path);

} // namespace quillby
