/*
 * Backs the profile calls with one DocumentCache, built with 3. Reads return the default when the
 * cache cannot read the file or the key is absent. Writes hand the cache a change to apply to the
 * document. The settings file path is one process-wide value set by SetSettingsFile, which
 * GetAppSetting and SaveAppSetting use.
 */
#include "ini/ProfileAccess.h"

#include "ini/DocumentCache.h"
#include "ini/IniDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillby {

namespace {

constexpr qsizetype kAppSettingLength = 254;

QString& settingsFilePath()
{
    static QString path;
    return path;
}

// The translated file, the reference file and the settings file, read and written in turn.
DocumentCache& documents()
{
    static DocumentCache cache(3);
    return cache;
}

} // namespace

QString ReadProfileValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const IniDocument* document = nullptr;
    // When read() fails, the default is returned without looking further.
    if (!documents().read(file, document))
        return defaultValue;
    return document->value(section, key).value_or(defaultValue);
}

Result WriteProfileValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return documents().write(file, [&](IniDocument& document) { return document.setValue(section, key, value); });
}

Result ChangeProfileDocument(const QString& file, const std::function<Result(IniDocument&)>& change)
{
    return documents().write(file, change);
}

void SetSettingsFile(const QString& path)
{
    settingsFilePath() = path;
}

QString SettingsFile()
{
    return settingsFilePath();
}

QString GetAppSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    // Reads with an empty default so that a missing key and an empty stored value both reach the
    // default below.
    QString value = ReadProfileValue(SettingsFile(), section, key, QString());
    if (value.isEmpty())
        value = defaultValue;
    // A 300-unit value is cut to 254 units. If index 253 holds a high surrogate, the cut falls at
    // 253 instead, so the whole pair is dropped.
    if (value.size() > kAppSettingLength) {
        // Never leave half of a surrogate pair at the cut.
        const bool splitsPair = value[kAppSettingLength - 1].isHighSurrogate();
        value.truncate(splitsPair ? kAppSettingLength - 1 : kAppSettingLength);
    }
    return value;
}

Result SaveAppSetting(const QString& section, const QString& key, const QString& value)
{
    // This is refused before any write is tried, with a message that names the key.
    if (SettingsFile().isEmpty())
        return Result::failure(
            QCoreApplication::translate("ProfileAccess", "Could not save the setting \"%1\": no settings file is set.",
                                        "SettingNotSaved")
                .arg(key));
    return WriteProfileValue(SettingsFile(), section, key, value);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

} // namespace quillby
