#include "app/CommandLine.h"

#include "app/ProgramPages.h"
#include "ini/ProfileAccess.h"
#include "job/Job.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace quillby {

namespace {

// The options QApplication takes for itself; anything else unknown is a mistake.
bool allToolkitOptions(const QStringList& names)
{
    static const QStringList toolkit{QStringLiteral("platform"),
                                     QStringLiteral("platformpluginpath"),
                                     QStringLiteral("platformtheme"),
                                     QStringLiteral("plugin"),
                                     QStringLiteral("qwindowgeometry"),
                                     QStringLiteral("qwindowicon"),
                                     QStringLiteral("qwindowtitle"),
                                     QStringLiteral("reverse"),
                                     QStringLiteral("session"),
                                     QStringLiteral("style"),
                                     QStringLiteral("stylesheet"),
                                     QStringLiteral("widgetcount"),
                                     QStringLiteral("display"),
                                     QStringLiteral("geometry"),
                                     QStringLiteral("title"),
                                     QStringLiteral("name"),
                                     QStringLiteral("visual"),
                                     QStringLiteral("ncols"),
                                     QStringLiteral("cmap"),
                                     QStringLiteral("nograb"),
                                     QStringLiteral("dograb"),
                                     QStringLiteral("sync"),
                                     QStringLiteral("fontengine"),
                                     QStringLiteral("dialogs"),
                                     QStringLiteral("qmljsdebugger")};
    for (const QString& name : names) {
        if (!toolkit.contains(name.section(QLatin1Char('='), 0, 0)))
            return false;
    }
    return !names.isEmpty();
}

CommandLine failure(const QString& text, bool unknownOption = false)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.text = text;
    result.unknownOption = unknownOption;
    return result;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // As the toolkit reads its own options: "-platform" is one word, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Quillby, an editor for translators of programs' language files.\n"
                                                    "Without files it opens the last job."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Keeps the settings in <file> instead of the usual place."),
                                      QStringLiteral("file"));
    parser.addOption(settings);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("The job to open: the original language file, the translated file (made at the first edit "
                       "when it does not exist yet) and, if you like, a reference translation."),
        QStringLiteral("[ORIGINAL TRANSLATED [REFERENCE]]"));

    if (!parser.parse(arguments))
        return failure(parser.errorText(), allToolkitOptions(parser.unknownOptionNames()));

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = Action::ShowHelp;
        // Before the application object exists, the parser does not know the program's name.
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quillby"));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::ShowVersion;
        result.text = ProgramPages::titleWithVersion() + QLatin1Char('\n');
        return result;
    }

    if (parser.isSet(settings)) {
        const QFileInfo file(parser.value(settings));
        if (file.isDir())
            return failure(QStringLiteral("The settings file is a folder: %1").arg(file.filePath()));
        if (!file.absoluteDir().exists())
            return failure(
                QStringLiteral("The folder of the settings file does not exist: %1").arg(file.absolutePath()));
        result.settingsFile = file.absoluteFilePath();
    }

    const QStringList paths = parser.positionalArguments();
    if (paths.size() == 1 || paths.size() > 3)
        return failure(QStringLiteral("A job is the original and the translated file, and an optional reference "
                                      "file: %1 given.")
                           .arg(paths.size()));
    if (paths.isEmpty())
        return result;
    // A typing error should not open an empty job without a word.
    if (!FileExists(paths[0]))
        return failure(QStringLiteral("The original file does not exist: %1").arg(paths[0]));
    for (const QString& path : paths)
        result.job += QFileInfo(path).absoluteFilePath();
    if (result.job.size() == 2)
        result.job += Job::unchosenPath();
    return result;
}

} // namespace quillby
