/*
 * Checks whether a path survives a round trip through the settings file. A line break or NUL is
 * refused at once. Otherwise the path is set under frmTranslator/Trans in a document loaded from
 * the settings file, turned into bytes, parsed again and compared. A failed check becomes a
 * translated sentence that quotes the path with its control characters replaced.
 */
#include "job/StoredPath.h"

#include "ini/IniDocument.h"

#include <QCoreApplication>
#include <QDir>

namespace quillby::StoredPath {

namespace {

// The path as a message can show it: a line break would split the sentence.
QString shown(const QString& path)
{
    QString text = QDir::toNativeSeparators(path);
    for (QChar& c : text) {
        // Control characters become U+FFFD, so the quoted path stays on one line of the message.
        if (c.category() == QChar::Other_Control)
            c = QChar(0xFFFD);
    }
    return text;
}

} // namespace

QString problem(const QString& path, const QString& settingsFile)
{
    const QString fix =
        QCoreApplication::translate("StoredPath", "Rename the file, or choose one with a plain name.", "StoredPathFix");
    for (const QChar c : path) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull())
            return QCoreApplication::translate(
                       "StoredPath",
                       "The path \"%1\" holds a line break or a NUL character, which the settings file "
                       "cannot keep. %2",
                       "StoredPathLineBreak")
                .arg(shown(path), fix);
    }
    // The settings file's own encoding decides, as it would for the write at exit.
    IniDocument settings;
    // The load's result is ignored, so the check runs whether or not the file could be read.
    if (!settingsFile.isEmpty())
        static_cast<void>(IniDocument::load(settingsFile, settings));
    const QString section = QStringLiteral("frmTranslator");
    const QString key = QStringLiteral("Trans");
    if (settings.setValue(section, key, path)) {
        // Writing to bytes and parsing them again catches values that setValue accepts but a read
        // would change, such as spaces at either end or characters the encoding lacks.
        const IniDocument again = IniDocument::fromBytes(settings.toBytes());
        if (again.value(section, key) == path)
            return QString();
    }
    const QString file =
        settingsFile.isEmpty()
            ? QCoreApplication::translate("StoredPath", "The settings file", "StoredPathSettingsFile")
            : QCoreApplication::translate("StoredPath", "The settings file \"%1\"", "StoredPathSettingsFileNamed")
                  .arg(QDir::toNativeSeparators(settingsFile));
    return QCoreApplication::translate(
               "StoredPath", "%1 cannot keep the path \"%2\" exactly, so the next start would open another file. %3",
               "StoredPathNotKept")
        .arg(file, shown(path), fix);
}

} // namespace quillby::StoredPath
