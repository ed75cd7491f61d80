#include "app/AppPaths.h"
#include "app/CheckReport.h"
#include "app/CommandLine.h"
#include "app/ProgramStart.h"
#include "app/TerminationSignals.h"
#include "job/Job.h"
#include "mainwindow/frmTranslator.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

// Prints what the command line asked for; returns the exit status.
int finish(const quillby::CommandLine& command)
{
    if (command.action == quillby::CommandLine::Action::Fail) {
        std::fprintf(stderr, "quillby: %s\nTry 'quillby --help' for more information.\n",
                     command.text.toLocal8Bit().constData());
        return 2;
    }
    std::fputs(command.text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    using quillby::CommandLine;

    // --version, --help and wrong arguments are answered without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    CommandLine command = CommandLine::parse(arguments);
    if (command.action == CommandLine::Action::Check) {
        // No display, no lock, no write: it may run beside an open window, in a pipeline.
        QCoreApplication app(argc, argv);
        const quillby::CheckReport::Output output = quillby::CheckReport::run(command);
        std::fwrite(output.out.constData(), 1, size_t(output.out.size()), stdout);
        std::fwrite(output.err.constData(), 1, size_t(output.err.size()), stderr);
        return output.status;
    }
    if (command.action != CommandLine::Action::Run && !command.unknownOption)
        return finish(command);

    QApplication app(argc, argv);
    quillby::ProgramStart::prepare();
    if (command.unknownOption) {
        // The toolkit has taken its own options out by now.
        command = CommandLine::parse(QApplication::arguments());
        if (command.action != CommandLine::Action::Run)
            return finish(command);
    }

    const QString settings =
        command.settingsFile.isEmpty() ? quillby::AppPaths::defaultSettingsFile() : command.settingsFile;
    command.checkAgainstSettings(settings);
    if (command.action != CommandLine::Action::Run)
        return finish(command);

    quillby::frmTranslator window;
    // Ended from outside (log-out, kill, Ctrl+C), it keeps what was not saved and ends at once:
    // a question left open would hold up the log-out and then be lost with the session.
    quillby::TerminationSignals::onTermination(&window, [&window] {
        window.endAtOnce();
        std::_Exit(0);
    });
    const QString recovery =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
    QStringList files = command.job;
    files.removeAll(quillby::Job::unchosenPath());
    const QString memory =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/memory.sqlite");
    if (!window.startUp({settings, QString(), quillby::AppPaths::AppFolder(), recovery, memory}, files))
        return 0;
    if (command.job.size() == 3)
        window.useJobFiles(command.job[0], command.job[1], command.job[2]);
    window.show();
    if (command.job.size() == 1) // once the window is there to ask from
        QMetaObject::invokeMethod(
            &window, [&window, files] { window.openFiles(files); }, Qt::QueuedConnection);
    return QApplication::exec();
}
