/*
 * Reads and writes single INI values by loading the whole file into an IniDocument on each call.
 * It also keeps one settings path for the whole process, which GetAppSetting and SaveAppSetting
 * use. SetSettingsFile must have been called for those two to reach a file.
 */
#include "app/ProfileAccess.h"

#include "ini/IniDocument.h"

#include <QFileInfo>

namespace quillby {

namespace {

constexpr qsizetype kAppSettingLength = 254;

QString& settingsFilePath()
{
    // A function-local static: one path for the process, empty until SetSettingsFile is called.
    static QString path;
    return path;
}

} // namespace

QString ReadProfileValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    IniDocument document;
    // A file that cannot be loaded reads as the default for every key.
    if (!IniDocument::load(file, document))
        return defaultValue;
    return document.value(section, key).value_or(defaultValue);
}

Result WriteProfileValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    IniDocument document;
    // Loading first keeps the file's other sections and keys when one value is written. A failed
    // load returns before anything is saved.
    if (Result loaded = IniDocument::load(file, document); !loaded)
        return loaded;
    if (Result set = document.setValue(section, key, value); !set)
        return set;
    return document.save(file);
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
    // Reads with an empty default, so that a stored empty value and a missing one both give
    // defaultValue.
    QString value = ReadProfileValue(SettingsFile(), section, key, QString());
    if (value.isEmpty())
        value = defaultValue;
    // Longer values are cut to 254 UTF-16 units. For example, a 300-unit value whose 254th unit is
    // a high surrogate is cut to 253.
    if (value.size() > kAppSettingLength) {
        // Never leave half of a surrogate pair at the cut.
        const bool splitsPair = value[kAppSettingLength - 1].isHighSurrogate();
        value.truncate(splitsPair ? kAppSettingLength - 1 : kAppSettingLength);
    }
    return value;
}

Result SaveAppSetting(const QString& section, const QString& key, const QString& value)
{
    if (SettingsFile().isEmpty())
        return Result::failure(QStringLiteral("Could not save the setting \"%1\": no settings file is set.").arg(key));
    return WriteProfileValue(SettingsFile(), section, key, value);
}

bool FileExists(const QString& path)
{
    // An empty path is never taken for a file. QFileInfo::isFile also rejects folders.
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

} // namespace quillby
