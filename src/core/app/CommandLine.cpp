/*
 * Turns the arguments into a CommandLine that tells main what to do: show help or the version, run
 * the checks, fail with a message, or run the window with an optional settings file and job.
 * Single-dash words are read as long options. A parse error caused only by toolkit options sets
 * unknownOption. A run with a three-path job is then tested against the settings file by
 * checkAgainstSettings.
 */
#include "app/CommandLine.h"

#include "app/ProgramPages.h"
#include "ini/ProfileAccess.h"
#include "job/Job.h"
#include "job/JobOverlap.h"
#include "job/StoredPath.h"
#include "session/JobFindings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace quillby {

namespace {

// The options QApplication takes for itself; anything else unknown is a mistake.
bool allToolkitOptions(const QStringList& names)
{
    // Names are held without dashes. Only the part before '=' is compared, so "style=fusion"
    // counts as "style".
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
    // An empty list gives false, so a parse error that involves no unknown option is never
    // flagged.
    return !names.isEmpty();
}

// unknownOption defaults to false, since most failures are not about options.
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
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Runs the window's checks on ORIGINAL and TRANSLATED without a window and prints each finding "
                       "as FILE:LINE: warning: [check] text, then a summary. Writes nothing. Exit status: 0 clean, 1 "
                       "findings, 2 the files could not be read."));
    parser.addOption(check);
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("With --check: text (the default) or json."),
                                    QStringLiteral("format"), QStringLiteral("text"));
    parser.addOption(format);
    const QCommandLineOption failOn(
        QStringLiteral("fail-on"),
        QStringLiteral("With --check: the checks whose findings give status 1, separated by commas (default: all): "
                       "%1.")
            .arg(JobFindings::checkNames().join(QStringLiteral(", "))),
        QStringLiteral("checks"), QStringLiteral("all"));
    parser.addOption(failOn);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("The job to open: the original language file, the translated file (made at the first edit "
                       "when it does not exist yet) and, if you like, a reference translation. A single file "
                       "opens Select Job, after asking which of the three it is. With Quillby already open, the "
                       "files go to its window."),
        QStringLiteral("[FILE | ORIGINAL TRANSLATED [REFERENCE]]"));

    // Parsing only, not process(), so help, version and errors come back here as data instead of
    // ending the process.
    if (!parser.parse(arguments))
        return failure(parser.errorText(), allToolkitOptions(parser.unknownOptionNames()));

    CommandLine result;
    // Help and version are answered before any other option is checked.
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

    // The folder must exist, but the file need not. The path is stored absolute, like the job's
    // paths.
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
    // --check needs exactly two paths and does not check that they exist here; unreadable files
    // give status 2 in CheckReport.
    if (parser.isSet(check)) {
        if (paths.size() != 2)
            return failure(
                QStringLiteral("--check needs the original and the translated file: %1 given.").arg(paths.size()));
        result.action = Action::Check;
        result.format = parser.value(format);
        if (result.format != QLatin1String("text") && result.format != QLatin1String("json"))
            return failure(QStringLiteral("--format is text or json, not %1.").arg(result.format));
        const QStringList names = JobFindings::checkNames();
        const QString wanted = parser.value(failOn);
        // "all" expands to every check. Otherwise empty pieces are dropped, so "a,,b" names two
        // checks, and "," names none, which keeps the status at 0 whatever is found.
        result.failOn = wanted == QLatin1String("all") ? names : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : std::as_const(result.failOn)) {
            if (!names.contains(name))
                return failure(QStringLiteral("--fail-on: there is no check named %1. The checks are: %2.")
                                   .arg(name, names.join(QStringLiteral(", "))));
        }
        for (const QString& path : paths)
            result.job += QFileInfo(path).absoluteFilePath();
        return result;
    }
    // isSet is true only for options actually given, so the defaults of --format and --fail-on do
    // not trip this.
    if (parser.isSet(format) || parser.isSet(failOn))
        return failure(QStringLiteral("--format and --fail-on go with --check."));
    if (paths.size() > 3)
        return failure(QStringLiteral("A job is the original and the translated file, and an optional reference "
                                      "file: %1 given.")
                           .arg(paths.size()));
    // With no files, only a settings file, if any, is passed on.
    if (paths.isEmpty())
        return result;
    if (paths.size() == 1) {
        // One file, as a file manager's "Open with" gives it: the window asks which it is.
        if (!FileExists(paths[0]))
            return failure(QStringLiteral("The file does not exist: %1").arg(paths[0]));
        // A single path is not tested against the settings file, since job then has fewer than
        // three entries.
        result.job += QFileInfo(paths[0]).absoluteFilePath();
        return result;
    }
    // A typing error should not open an empty job without a word.
    if (!FileExists(paths[0]))
        return failure(QStringLiteral("The original file does not exist: %1").arg(paths[0]));
    for (const QString& path : paths)
        result.job += QFileInfo(path).absoluteFilePath();
    // Two paths get the unchosen reference as the third, so a job given on the command line always
    // has three entries.
    if (result.job.size() == 2)
        result.job += Job::unchosenPath();
    result.checkAgainstSettings(result.settingsFile);
    return result;
}

void CommandLine::checkAgainstSettings(const QString& settings)
{
    // Only a run with a full three-path job is tested. Checks, help, failures and single files
    // pass through unchanged.
    if (action != Action::Run || job.size() != 3)
        return;
    Job files;
    files.OriginalFile = job[0];
    files.TranslationFile = job[1];
    files.ReferenceFile = job[2];
    // A conflict with the settings file replaces the whole result with a failure and adds a hint.
    if (const QString problem = JobOverlap::settingsProblem(files, settings); !problem.isEmpty()) {
        *this = failure(problem + QStringLiteral(" Keep the settings in another file with --settings FILE."));
        return;
    }
    // The three paths are kept together or not at all.
    const QStringList paths = job;
    // The loop walks a copy, because assigning a failure to *this replaces job while it is being
    // walked. The first path with a problem ends the loop.
    for (const QString& path : paths) {
        if (const QString problem = StoredPath::problem(path, settings); !problem.isEmpty()) {
            *this = failure(problem);
            return;
        }
    }
}

} // namespace quillby
