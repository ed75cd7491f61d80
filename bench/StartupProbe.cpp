// The program's start, as main() does it, with a given settings file and lock: prints one
// line once the first frame of the main window with the job loaded is painted, then ends.

#include "FirstFrameProbe.h"
#include "app/AppPaths.h"
#include "app/ProgramStart.h"
#include "mainwindow/frmTranslator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    quillby::ProgramStart::prepare();

    quillby::frmTranslator window;
    FirstFrameProbe probe([&window] { return window.JobLoaded(); });
    window.installEventFilter(&probe);
    if (!window.startUp({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                         quillby::AppPaths::AppFolder(), QString(), QString()}))
        return 1;
    window.show();
    return QApplication::exec();
}
