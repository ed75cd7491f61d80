// A bare Qt main window, built like the program: prints one line once its first frame is
// painted, then ends.

#include "FirstFrameProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    FirstFrameProbe probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
