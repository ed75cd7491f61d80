// The program's start, as main() does it, with a given settings file and lock: prints one
// line at the first paint of the main window after the job is loaded, then ends.

#include "app/AppPaths.h"
#include "app/ProgramIcon.h"
#include "mainwindow/frmTranslator.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(quillby::frmTranslator* window)
        : m_window(window)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && m_window->JobLoaded()) {
            std::puts("painted");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    quillby::frmTranslator* m_window;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillby"));
    QApplication::setOrganizationName(QStringLiteral("Quillby"));
    QApplication::setWindowIcon(quillby::ProgramIcon::icon());

    quillby::frmTranslator window;
    FirstPaint probe(&window);
    window.installEventFilter(&probe);
    if (!window.Load(
            {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), quillby::AppPaths::AppFolder()}))
        return 1;
    window.show();
    return QApplication::exec();
}
