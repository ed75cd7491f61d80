#include "RowMoveBenchmark.h"

#include "BenchFailure.h"

#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "mainwindow/frmTranslator.h"
#include "memory/MemoryService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace quillby::bench {

void runRowMoveBenchmarks(const SyntheticJob& job50k, const Timer& medianMs, const Reporter& report)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quillby_bench";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    // Another language's file of the same job, about 3 MB, as the reference.
    QTemporaryDir folder;
    const SyntheticJob other = generateJob(folder.path(), 200, 250, 2);
    const QString settings = QDir(folder.path()).filePath(QStringLiteral("quillby.ini"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        die("cannot write the settings");
    file.write("[frmTranslator]\r\nOriginal=" + job50k.originalFile.toUtf8() + "\r\nTrans=" +
               job50k.translationFile.toUtf8() + "\r\nAlt=" + other.translationFile.toUtf8() + "\r\nBookmark=2\r\n");
    file.close();
    report("reference_size_50k", double(QFile(other.translationFile).size()) / (1024.0 * 1024.0), "MiB");

    // With the translation memory open, as a translator's window has it; then without the
    // memory and its pane, as the window was before it, for the difference.
    auto measure = [&](const QString& memory, const char* suffix) {
        frmTranslator window;
        if (!window.startUp({settings, QDir(folder.path()).filePath(QStringLiteral("instance.lock")), folder.path(),
                             QString(), memory}))
            die("the window did not start");
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!window.JobLoaded() && waited.elapsed() < 60000)
            QCoreApplication::processEvents();
        if (!window.JobLoaded() || window.grid()->Rows() < int(job50k.keys.size()))
            die("the job did not load");

        const double load = medianMs([&] {
            window.reloadJob();
            QCoreApplication::processEvents();
        });

        // Rows far apart, so that no move finds the view where the last one left it. The row
        // change is the program's own work: the panes, the tree and the reference text. The
        // repaint that follows is Qt's, the same for a job of any size; it is measured apart.
        Grid* grid = window.grid();
        const int rows = grid->Rows() - 1;
        int step = 0;
        // The loads above left the memory recording and scanning on its thread; moves are
        // timed once it is done, as a translator's are, and not against a second core's work.
        if (MemoryService* service = window.memoryService())
            service->waitForIdle();
        QCoreApplication::processEvents();
        const double move = medianMs([&] {
            step = (step + 7919) % rows;
            grid->SetRow(step + 1);
        });
        const double moveAndPaint = medianMs([&] {
            step = (step + 7919) % rows;
            grid->SetRow(step + 1);
            QCoreApplication::processEvents();
        });
        // Down to the next row, as a translator goes through a job.
        const double nextAndPaint = medianMs([&] {
            step = (step + 1) % rows;
            grid->SetRow(step + 1);
            QCoreApplication::processEvents();
        });
        report((std::string("load_window_50k_ms") + suffix).c_str(), load, "ms");
        report((std::string("row_move_ms_50k") + suffix).c_str(), move, "ms");
        report((std::string("row_move_vs_load_50k") + suffix).c_str(), move / load, "ratio");
        report((std::string("row_move_repainted_ms_50k") + suffix).c_str(), moveAndPaint, "ms");
        report((std::string("row_next_repainted_ms_50k") + suffix).c_str(), nextAndPaint, "ms");
        window.close();
    };
    measure(QDir(folder.path()).filePath(QStringLiteral("memory.sqlite")), "");
    if (!WriteProfileValue(settings, QStringLiteral("frmTranslator"), QStringLiteral("Suggestions"),
                           QStringLiteral("0")))
        die("cannot write the settings");
    measure(QString(), "_without_memory");
}

} // namespace quillby::bench
