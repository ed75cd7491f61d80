// Measures what the user waits for in the real main window, on the offscreen platform: a
// 200,000-key job loaded into the window against the core load of the same job, the
// process's peak memory with that job shown, one committed grid edit on the 50,000-key job
// against one plain write, the peak with the translation memory open and filled from the job
// too, and the start-up against a bare Qt main window. Prints
// RESULT <name> <value> <unit> lines, as the other benchmark does.

#include "BenchFailure.h"
#include "LoadBenchmark.h"
#include "SyntheticJob.h"

#include "app/MessageBox.h"
#include "grid/Grid.h"
#include "ini/AtomicFile.h"
#include "ini/ProfileAccess.h"
#include "job/JobStore.h"
#include "mainwindow/frmTranslator.h"
#include "memory/MemoryService.h"
#include "models/TranslationTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace quillby;
using namespace quillby::bench;

namespace {

void report(const char* name, double value, const char* unit)
{
    std::printf("RESULT %s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianMs(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// A settings file that opens the job with the tree shown, and the window's lock beside it.
frmTranslator::Environment environmentFor(const QString& folder, const SyntheticJob& job,
                                          const QByteArray& moreSettings = {}, const QString& memory = {})
{
    const QString settings = QDir(folder).filePath(QStringLiteral("settings.ini"));
    const QByteArray text = "[frmTranslator]\r\nOriginal=" + job.originalFile.toUtf8() +
                            "\r\nTrans=" + job.translationFile.toUtf8() + "\r\nTreeView=1\r\n" + moreSettings;
    if (!AtomicFile::write(settings, text))
        die("cannot write the settings");
    return {settings, QDir(folder).filePath(QStringLiteral("instance.lock")), folder, QString(), memory};
}

// Every event the load queued is handled and the whole window painted: it is ready for input.
void settle(QWidget& window)
{
    QCoreApplication::processEvents();
    window.repaint();
    QCoreApplication::processEvents();
}

std::unique_ptr<frmTranslator> openWindow(const frmTranslator::Environment& environment)
{
    auto window = std::make_unique<frmTranslator>();
    if (!window->startUp(environment))
        die("the window did not start");
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitFor([&] { return window->JobLoaded(); }, 60000))
        die("the window did not load the job");
    settle(*window);
    return window;
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The child's side of the peak memory: one fresh window with the job shown, and with the
// translation memory open and filled from the job when one is given.
int printWindowPeakRss(const QString& folder, const QString& original, const QString& translation,
                       const QString& memory)
{
    SyntheticJob job;
    job.originalFile = original;
    job.translationFile = translation;
    const std::unique_ptr<frmTranslator> window = openWindow(environmentFor(folder, job, {}, memory));
    if (MemoryService* service = window->memoryService()) {
        service->waitForIdle();
        settle(*window);
    }
    std::printf("%.1f\n", peakRssMb());
    return 0;
}

double childPeakRssMb(const QString& folder, const SyntheticJob& job, const QString& memory = {})
{
    QProcess child;
    QStringList arguments{QStringLiteral("--window-peak-rss"), folder, job.originalFile, job.translationFile};
    if (!memory.isEmpty())
        arguments << memory;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

void windowLoad(const QString& folder, const SyntheticJob& job, int runs)
{
    const double core = medianMs(
        [&] {
            if (!timeOneCoreLoad(job))
                die("the core load failed");
        },
        runs);
    const std::unique_ptr<frmTranslator> window = openWindow(environmentFor(folder, job));
    const double load = medianMs(
        [&] {
            window->reloadJob();
            settle(*window);
        },
        runs);
    if (window->grid()->table()->Rows() <= qsizetype(job.keys.size()))
        die("the window lost rows");
    report("core_load_200k_ms", core, "ms");
    report("window_load_200k_ms", load, "ms");
    report("window_load_vs_core_200k", load / core, "ratio");
}

// Types text into the cell of a row as a user does: the first key opens the editor.
QLineEdit* typeIntoCell(Grid* grid, int row, const QString& text)
{
    if (!grid->SetRow(row))
        die("no such row");
    grid->SetFocus();
    QTest::keyClicks(grid, text.left(1));
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    if (!editor)
        die("the grid did not open its editor");
    QTest::keyClicks(editor, text.mid(1));
    return editor;
}

void editCommit(const QString& folder, const SyntheticJob& job, int runs)
{
    // The commit alone: a move to the next row after it is a row change, measured on its own.
    const std::unique_ptr<frmTranslator> window = openWindow(environmentFor(folder, job, "MoveDown=0\r\n"));
    Grid* grid = window->grid();
    const int row = int(job.keys.size() / 2);
    if (!window->jobStore()->isKeyRow(row))
        die("the edited row is no key row");
    const QString section = window->jobStore()->row(row).section;
    const QString key = window->jobStore()->row(row).key;
    // The writes outside the window go to a copy of the file beside it: in the job's own file
    // they would be changes by another program, which the window rightly looks into.
    const auto& [otherSection, otherKey] = job.keys[job.keys.size() / 3];
    const QString copy = job.translationFile + QStringLiteral(".copy");
    if (!QFile::copy(job.translationFile, copy))
        die("cannot copy the translated file");
    int round = 0;
    std::vector<double> times;
    std::vector<double> writes;
    for (int i = 0; i < runs; ++i) {
        const QString text = QStringLiteral("Edited text number %1").arg(++round);
        QLineEdit* editor = typeIntoCell(grid, row, text);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, Qt::Key_Return);
        // The repaint of what changed, as the user sees it: the cell, the box, the progress.
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The write itself follows on the writer's thread.
        window->jobStore()->finishWrites();
        if (grid->table()->TextMatrix(row, TranslationTable::TranslationColumn) != text ||
            ReadProfileValue(job.translationFile, section, key, QString()) != text)
            die("the edit did not reach the file");
        // The closed editor goes away later; the next round must find its own.
        if (!QTest::qWaitFor([&] { return !grid->findChild<QLineEdit*>(); }))
            die("the editor stayed open");

        // The same write outside the window, in turn with the edits, so that both meet the
        // same state of the disk and of the machine.
        timer.restart();
        if (!WriteProfileValue(copy, otherSection, otherKey, QStringLiteral("Written value number %1").arg(round)))
            die("the write failed");
        writes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double commit = median(times);
    const double write = median(writes);
    report("edit_commit_ms_50k", commit, "ms");
    report("window_write_profile_value_ms_50k", write, "ms");
    report("edit_commit_vs_write_50k", commit / write, "ratio");
}

// Enter in the grid with Move After Enter on, on the 200,000-key job: until the next row is
// current and painted (the first commit after the load on its own), until the file holds the
// commit, and a burst of commits typed as fast as keys come.
void commitNext(const QString& folder, const SyntheticJob& job, int runs)
{
    const std::unique_ptr<frmTranslator> window = openWindow(environmentFor(folder, job, "MoveDown=1\r\n"));
    Grid* grid = window->grid();
    JobStore* store = window->jobStore();
    int writes = 0;
    QObject::connect(store, &JobStore::fileWritten, [&writes] { ++writes; });
    std::vector<double> next;
    std::vector<double> disk;
    const int first = int(job.keys.size() / 2);
    // A key row followed by a key row, from row on.
    const auto keyRowFrom = [store](int row) {
        while (!store->isKeyRow(row) || !store->isKeyRow(row + 1))
            ++row;
        return row;
    };
    for (int i = 0; i < runs; ++i) {
        const int row = keyRowFrom(first + 2 * i);
        const QString text = QStringLiteral("Committed text %1").arg(i);
        QLineEdit* editor = typeIntoCell(grid, row, text);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, Qt::Key_Return);
        while (grid->Row() != row + 1)
            QCoreApplication::processEvents();
        window->repaint();
        next.push_back(double(timer.nsecsElapsed()) / 1e6);
        store->finishWrites();
        disk.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (ReadProfileValue(job.translationFile, store->row(row).section, store->row(row).key, QString()) != text)
            die("the commit did not reach the file");
        if (!QTest::qWaitFor([&] { return !grid->findChild<QLineEdit*>(); }))
            die("the editor stayed open");
    }
    report("commit_next_first_ms_200k", next.front(), "ms");
    report("commit_next_ms_200k", median(next), "ms");
    report("commit_next_first_vs_median_200k", next.front() / median(next), "ratio");
    report("commit_to_disk_ms_200k", median(disk), "ms");

    // The burst: each commit as soon as the window takes keys again.
    constexpr int Burst = 50;
    int burstFirst = first + 2 * runs + 10;
    while (!store->isKeyRow(burstFirst) || store->row(burstFirst).section != store->row(burstFirst + Burst).section)
        ++burstFirst;
    writes = 0;
    QElapsedTimer burst;
    for (int i = 0; i < Burst; ++i) {
        QLineEdit* editor = typeIntoCell(grid, burstFirst + i, QStringLiteral("Burst %1").arg(i));
        if (i == 0)
            burst.start();
        QTest::keyClick(editor, Qt::Key_Return);
        // The closed editor goes away at the next turn of the event loop, before a real next key.
        if (!QTest::qWaitFor([&] { return !grid->findChild<QLineEdit*>(); }))
            die("the editor stayed open");
    }
    store->finishWrites();
    const double burstMs = double(burst.nsecsElapsed()) / 1e6;
    for (int i = 0; i < Burst; ++i) {
        const JobRow& row = store->row(burstFirst + i);
        if (ReadProfileValue(job.translationFile, row.section, row.key, QString()) != QStringLiteral("Burst %1").arg(i))
            die("a commit of the burst is not in the file");
    }
    report("commit_burst_writes_200k", writes, "writes");
    report("commit_burst_ms_200k", burstMs, "ms");
}

// Process start to the first whole frame with the job loaded, as a child prints it: the median
// over runs, the programs taking turns. The window of Qt's own widgets shows what a window like
// this one costs Qt alone.
void startup(const QString& folder, int runs)
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString sample = QDir(folder).filePath(QStringLiteral("sample-job"));
    QDir().mkpath(sample);
    for (const char* name : {"English.lng", "Italiano.lng", "Deutsch.lng"}) {
        const QString from = QStringLiteral(QUILLBY_SAMPLE_JOB "/") + QLatin1String(name);
        if (!QFile::copy(from, QDir(sample).filePath(QLatin1String(name))))
            die("cannot copy the sample job");
    }
    const QString original = QDir(sample).filePath(QStringLiteral("English.lng"));
    const QString translation = QDir(sample).filePath(QStringLiteral("Italiano.lng"));
    const QString settings = QDir(folder).filePath(QStringLiteral("startup.ini"));
    const QByteArray text = "[frmTranslator]\r\nOriginal=" + original.toUtf8() + "\r\nTrans=" + translation.toUtf8() +
                            "\r\nAlt=" + QDir(sample).filePath(QStringLiteral("Deutsch.lng")).toUtf8() + "\r\n";
    if (!AtomicFile::write(settings, text))
        die("cannot write the settings");

    auto timeChild = [&](const QString& program, const QStringList& arguments) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(here + QLatin1Char('/') + program, arguments);
        if (!child.waitForReadyRead(30000))
            die("a start-up probe did not paint");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        child.waitForFinished(30000);
        return ms;
    };
    std::vector<double> program;
    std::vector<double> bare;
    std::vector<double> plain;
    for (int i = 0; i < runs; ++i) {
        program.push_back(timeChild(QStringLiteral("quillby_startup_probe"),
                                    {settings, QDir(folder).filePath(QStringLiteral("startup.lock"))}));
        bare.push_back(timeChild(QStringLiteral("quillby_bare_qt"), {}));
        plain.push_back(timeChild(QStringLiteral("quillby_plain_widgets"), {original, translation}));
    }
    report("startup_ms", median(program), "ms");
    report("startup_bare_qt_ms", median(bare), "ms");
    report("startup_vs_bare_qt", median(program) / median(bare), "ratio");
    report("startup_plain_widgets_ms", median(plain), "ms");
    report("startup_plain_widgets_vs_bare_qt", median(plain) / median(bare), "ratio");
    report("startup_vs_plain_widgets", median(program) / median(plain), "ratio");
}

} // namespace

int main(int argc, char* argv[])
{
    // The window is measured without a screen; children inherit the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    // A message would wait for a click that never comes.
    MessageBox::setAnswerer([](const MessageBox::Message& message) {
        std::fprintf(stderr, "window bench: message: %s\n", qPrintable(message.text));
        return message.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : message.defaultButton;
    });
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--window-peak-rss") == 0)
        return printWindowPeakRss(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QString::fromLocal8Bit(argv[4]),
                                  argc == 6 ? QString::fromLocal8Bit(argv[5]) : QString());

    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    const QString large = QDir(dir.path()).filePath(QStringLiteral("200k"));
    const QString medium = QDir(dir.path()).filePath(QStringLiteral("50k"));
    QDir().mkpath(large);
    QDir().mkpath(medium);
    const SyntheticJob job200k = generateJob(large, 800, 250);
    const SyntheticJob job50k = generateJob(medium, 200, 250);
    if (argc == 2 && std::strcmp(argv[1], "--commit") == 0) {
        commitNext(large, job200k, 20);
        return 0;
    }

    // The window's peak with and without the translation memory, alone.
    if (argc == 2 && std::strcmp(argv[1], "--memory-peak") == 0) {
        report("window_peak_rss_200k", childPeakRssMb(large, job200k), "MB");
        report("window_peak_rss_200k_memory",
               childPeakRssMb(large, job200k, QDir(dir.path()).filePath(QStringLiteral("memory.sqlite"))), "MB");
        return 0;
    }
    startup(dir.path(), 15);
    windowLoad(large, job200k, 5);
    report("window_peak_rss_200k", childPeakRssMb(large, job200k), "MB");
    report("window_peak_rss_200k_memory",
           childPeakRssMb(large, job200k, QDir(dir.path()).filePath(QStringLiteral("memory.sqlite"))), "MB");
    editCommit(medium, job50k, 9);
    commitNext(large, job200k, 20);
    return 0;
}
