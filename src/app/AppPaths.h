#pragma once

#include <QString>

namespace quillby::AppPaths {

// The executable's folder.
QString AppFolder();

// The settings file: beside the executable, named after it in lower case with ".ini", so
// that a portable copy carries its settings. Where that folder cannot be written (an
// installed copy), the per-user configuration folder holds a file of the same name.
QString defaultSettingsFile();

// The rule above for a given folder and executable name, for tests.
QString settingsFileFor(const QString& appFolder, const QString& executableName, const QString& userConfigFolder);

} // namespace quillby::AppPaths
