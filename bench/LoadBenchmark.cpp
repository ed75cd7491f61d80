/*
 * Times loading a generated job the way the window loads it: the session with its progress counts
 * and row checks, plus the table and tree over it, driven through a window whose calls do nothing
 * except keep the caption. The same loads are also timed into a bare store, and then set against
 * inih, against job size, against the command-line check, and against the first commit after a
 * load. Peak resident memory is measured by running this same program again as a child with
 * --load-peak-rss. The child loads once and prints VmHWM from /proc/self/status in MB, and the
 * parent reads that number from a pipe.
 */
#include "LoadBenchmark.h"

#include "BenchFailure.h"

#include "app/CheckReport.h"
#include "app/CommandLine.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "models/SectionTree.h"
#include "models/TranslationTable.h"
#include "review/RowWarnings.h"
#include "session/JobLoader.h"
#include "session/JobSession.h"
#include "session/LoadWindow.h"
#include "session/SessionOptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quillby::bench {

namespace {

// Gives the loader a window to drive without any widgets. Only the caption is stored, so a caption
// set during the load reads back unchanged.
class NullWindow : public LoadWindow
{
public:
    void setBusyPointer(bool) override {}
    void freezeDrawing() override {}
    void unfreezeDrawing() override {}
    void setPanesVisible(bool) override {}
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    void setCurrentRow(int) override {}
    void showCell(int, int) override {}
    void selectNode(int) override {}
    void nodeClick(int) override {}
    void focusTable() override {}

private:
    QString m_caption;
};

// What the window loads into: the session, with its progress counts and the checks of every
// row, and the table and the tree over it.
struct WindowModels
{
    // Members are built in declaration order and destroyed in reverse, so the session exists
    // before the table and tree take its address and outlives both.
    JobSession session;
    TranslationTable table;
    SectionTree tree;

    WindowModels()
    {
        table.setSession(&session);
        tree.setSession(&session);
    }
};

// Only the two file paths are set; every other field of the job keeps its default.
Job jobOf(const QString& original, const QString& translation)
{
    Job job;
    job.OriginalFile = original;
    job.TranslationFile = translation;
    return job;
}

bool loadWindowModels(const QString& original, const QString& translation, bool safeMode, WindowModels& models)
{
    NullWindow window;
    // Safe mode has to be set on the session's options before the load so that the load runs in
    // that mode.
    models.session.options().set(SessionOptions::SafeMode, safeMode);
    // Besides the loader's own result, the tree must count exactly as many rows as the store
    // holds, so a tree that fell out of step fails the load.
    return JobLoader::load(jobOf(original, translation), {}, models.session, window) &&
           models.tree.Count() == models.session.store().rowCount();
}

// The rows alone, as the store takes them: no counts, no checks, no views.
bool loadStore(const QString& original, const QString& translation, JobStore& store)
{
    const Job job = jobOf(original, translation);
    JobReader::Outcome outcome = JobReader::read(job, false);
    // Only a missing original fails here; the rows read are moved into the store, not copied.
    if (!outcome.originalFound)
        return false;
    store.reset(job, std::move(outcome.rows));
    return true;
}

double timeLoad(const SyntheticJob& job, bool safeMode, bool review, const Timer& medianMs)
{
    // Fresh models each run, as the first load of a session sees them.
    return medianMs([&] {
        bool loaded = false;
        qsizetype rows = 0;
        // review picks the full window load (models, counts, checks); otherwise only the store is
        // filled.
        if (review) {
            WindowModels models;
            loaded = loadWindowModels(job.originalFile, job.translationFile, safeMode, models);
            rows = models.session.store().rowCount();
        } else {
            JobStore store;
            loaded = loadStore(job.originalFile, job.translationFile, store);
            rows = store.rowCount();
        }
        // A store also holds rows that are not keys, so it may have more rows than generated keys;
        // only fewer rows counts as a failed load.
        if (!loaded || rows < qsizetype(job.keys.size()))
            die("the load failed");
    });
}

// Checking every row of a loaded job, against the load without checks.
void checksAgainstLoad(const SyntheticJob& job, const char* label, const Timer& medianMs, const Reporter& report)
{
    // The baseline is the store-only load, so the ratio reports the checks' cost relative to just
    // reading the rows.
    const double loadOnly = timeLoad(job, false, false, medianMs);
    JobStore store;
    if (!loadStore(job.originalFile, job.translationFile, store))
        die("the load failed");
    RowWarnings warnings(&store);
    // Each run checks all rows of the same store again.
    const double checks = medianMs([&] { warnings.checkAll(); });
    const std::string suffix = std::string("_") + label;
    report(("checks" + suffix + "_ms").c_str(), checks, "ms");
    report(("rows_with_warnings" + suffix).c_str(), warnings.count(), "rows");
    report(("checks_vs_load" + suffix).c_str(), checks / loadOnly, "ratio");
}

double peakRssMb(const char* program, const SyntheticJob& job)
{
    // The program and both paths are wrapped in single quotes so the shell passes each one as a
    // single argument.
    const std::string command = std::string("'") + program + "' --load-peak-rss '" + job.originalFile.toStdString() +
                                "' '" + job.translationFile.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    // -1 stands for no figure: popen failed, or the child printed nothing that parses as a number.
    double megabytes = -1;
    if (std::fscanf(child, "%lf", &megabytes) != 1)
        megabytes = -1;
    pclose(child);
    return megabytes;
}

} // namespace

double runLoadBenchmarks(const SyntheticJob& job50k, double inih50kMs, const char* program, const Timer& medianMs,
                         const Reporter& report)
{
    // Loads are timed as the window loads: with the store, the progress counts and the checks.
    const double normal = timeLoad(job50k, false, true, medianMs);
    // Normal and safe loads are both full window loads, so safe_vs_normal isolates the cost of
    // safe mode.
    const double safe = timeLoad(job50k, true, true, medianMs);
    report("load_without_checks_50k_ms", timeLoad(job50k, false, false, medianMs), "ms");
    report("load_50k_ms", normal, "ms");
    report("load_safe_50k_ms", safe, "ms");
    report("load_vs_inih_50k", normal / inih50kMs, "ratio");
    report("safe_vs_normal_50k", safe / normal, "ratio");
    report("load_peak_rss_50k", peakRssMb(program, job50k), "MB");

    QTemporaryDir small;
    QTemporaryDir large;
    // 40 × 250 = 10,000 keys and 800 × 250 = 200,000 keys, giving the growth points around the
    // 50,000-key job.
    const SyntheticJob job10k = generateJob(small.path(), 40, 250);
    const double load10k = timeLoad(job10k, false, true, medianMs);
    const SyntheticJob job200k = generateJob(large.path(), 800, 250);
    const double load200k = timeLoad(job200k, false, true, medianMs);
    report("load_10k_ms", load10k, "ms");
    report("load_200k_ms", load200k, "ms");
    // ms × 1e6 / keys gives nanoseconds per key; for example, 10 ms over 10,000 keys is 1,000 ns.
    report("load_per_key_10k_ns", load10k * 1e6 / double(job10k.keys.size()), "ns");
    report("load_per_key_50k_ns", normal * 1e6 / double(job50k.keys.size()), "ns");
    report("load_per_key_200k_ns", load200k * 1e6 / double(job200k.keys.size()), "ns");
    // Linear growth keeps the cost per key flat: a ratio near 1.
    report("load_per_key_200k_vs_10k",
           (load200k / double(job200k.keys.size())) / (load10k / double(job10k.keys.size())), "ratio");

    // The command-line checks of the same job, printing every finding, against its load.
    CommandLine check = CommandLine::parse(
        {QStringLiteral("quillby"), QStringLiteral("--check"), job200k.originalFile, job200k.translationFile});
    // The check must parse as the Check action and print at least one finding; otherwise the
    // timing measured nothing.
    qsizetype printed = 0;
    const double checkCli = medianMs([&] { printed = CheckReport::run(check).out.size(); });
    if (check.action != CommandLine::Action::Check || printed == 0)
        die("the check failed");
    report("check_cli_200k_ms", checkCli, "ms");
    report("check_cli_vs_load_200k", checkCli / load200k, "ratio");
    // The same with spelling: a translated file whose name tells its language, where its
    // dictionary is installed.
    const QString italian = QDir(large.path()).filePath(QStringLiteral("it.lng"));
    // The spelling figures are only reported when the copy succeeds.
    if (QFile::copy(job200k.translationFile, italian)) {
        const CommandLine spelled =
            CommandLine::parse({QStringLiteral("quillby"), QStringLiteral("--check"), job200k.originalFile, italian});
        const double checkSpelled = medianMs([&] { printed = CheckReport::run(spelled).out.size(); });
        report("check_cli_spelling_200k_ms", checkSpelled, "ms");
        report("check_cli_spelling_vs_load_200k", checkSpelled / load200k, "ratio");
    }

    // The first write after a load against the ones after it: the load's parse of the
    // translated file serves the first, so that it costs no more than the rest.
    {
        JobSession session;
        if (!session.read({job200k.originalFile, job200k.translationFile, Job::unchosenPath()}))
            die("the 200k job did not load");
        QList<double> times;
        for (int i = 0; i < 11; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Rows 2, 4, …, 22: each of the 11 commits writes a different row.
            const int row = 2 + 2 * i;
            if (!session.store().setTranslation(row, QStringLiteral("Commit %1").arg(i)))
                die("a commit failed");
            times << double(timer.nsecsElapsed()) / 1e6;
        }
        // The first commit is kept apart, and the median is taken over the other 10, at sorted
        // index 5.
        const double first = times.takeFirst();
        std::sort(times.begin(), times.end());
        const double later = times[times.size() / 2];
        report("first_commit_200k_ms", first, "ms");
        report("later_commit_200k_ms", later, "ms");
        report("first_commit_vs_later_200k", first / later, "ratio");
    }

    // Memory against the size of a 100 MB original (with its translated file).
    {
        QTemporaryDir huge;
        // 6,400 × 250 = 1,600,000 keys, which the comment above puts at an original of about 100
        // MB.
        const SyntheticJob job100m = generateJob(huge.path(), 6400, 250);
        const double originalMb = double(QFileInfo(job100m.originalFile).size()) / (1024.0 * 1024.0);
        const double peak = peakRssMb(program, job100m);
        report("load_original_size_100m", originalMb, "MiB");
        report("load_peak_rss_100m", peak, "MB");
        // When the child gave no figure, peak is -1 and this ratio comes out negative.
        report("load_peak_rss_vs_file_100m", peak / originalMb, "ratio");
    }

    // The checks, on texts with accelerators, placeholders and final punctuation.
    QTemporaryDir marked;
    // The checks are timed on a separate 200,000-key job generated with marked texts, so that the
    // checks find something to flag.
    checksAgainstLoad(generateJob(marked.path(), 800, 250, 1, true), "200k", medianMs, report);
    return normal;
}

// loadWindowModels already requires the tree to match the store; this also requires at least one
// tree row per generated key.
bool timeOneCoreLoad(const SyntheticJob& job)
{
    WindowModels models;
    return loadWindowModels(job.originalFile, job.translationFile, false, models) &&
           models.tree.Count() >= qsizetype(job.keys.size());
}

int loadAndPrintPeakRss(const QString& originalFile, const QString& translationFile)
{
    WindowModels models;
    if (!loadWindowModels(originalFile, translationFile, false, models))
        return 1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    // VmHWM is the process's peak resident memory in kB; mid(6) skips "VmHWM:", so "VmHWM:
    // 422400 kB" yields 422400, printed as 412.5.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            const double kilobytes = line.mid(6).trimmed().split(' ').value(0).toDouble();
            std::printf("%.1f\n", kilobytes / 1024.0);
            return 0;
        }
    }
    // No VmHWM line was found, so the parent's fscanf gets no number and records -1.
    return 1;
}

} // namespace quillby::bench
