// Measures the INI engine against the floor of reading a file and against inih, on a
// generated job. Prints one line per figure: RESULT <name> <value> <unit>.

#include "BatchBenchmark.h"
#include "BenchFailure.h"
#include "FindBenchmark.h"
#include "LoadBenchmark.h"
#include "MemoryBenchmark.h"
#include "RowMoveBenchmark.h"
#include "SpellingBenchmark.h"
#include "SyntheticJob.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"

#include <INIReader.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace quillby;
using namespace quillby::bench;

namespace {

constexpr int kRuns = 9;
constexpr int kKeysPerSection = 250;

double medianMs(const std::function<void()>& work, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* name, double value, const char* unit)
{
    std::printf("RESULT %s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

void report(const std::string& name, double value, const char* unit)
{
    report(name.c_str(), value, unit);
}

// Keeps the compiler from dropping work whose result is never used.
volatile qsizetype g_sink = 0;

// (a) the floor: read the file and split it into lines.
double readAndSplit(const QString& path)
{
    return medianMs([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            die("cannot read the job");
        const QByteArray bytes = file.readAll();
        std::vector<QByteArrayView> lines;
        lines.reserve(size_t(bytes.size() / 32));
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = eol ? eol : end;
            lines.emplace_back(p, stop - p - (stop > p && stop[-1] == '\r' ? 1 : 0));
            p = stop + 1;
        }
        g_sink = g_sink + qsizetype(lines.size());
    });
}

// (b) inih's reader parses the file, then every key is looked up.
double inihParseAndLookUp(const SyntheticJob& job)
{
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(job.keys.size());
    for (const auto& [section, key] : job.keys)
        keys.emplace_back(section.toStdString(), key.toStdString());
    const std::string path = job.translationFile.toStdString();
    const std::string missing;
    return medianMs([&] {
        const INIReader reader(path);
        if (reader.ParseError() != 0)
            die("inih could not parse the job");
        qsizetype found = 0;
        for (const auto& [section, key] : keys)
            found += qsizetype(reader.Get(section, key, missing).size());
        g_sink = g_sink + found;
    });
}

// (c) the engine loads a snapshot, then every key is looked up.
double engineParseAndLookUp(const SyntheticJob& job)
{
    return medianMs([&] {
        IniDocument document;
        if (!IniDocument::load(job.translationFile, document))
            die("the engine could not load the job");
        qsizetype found = 0;
        for (const auto& [section, key] : job.keys) {
            const std::optional<QString> value = document.value(section, key);
            if (!value)
                die("the engine missed a key");
            found += value->size();
        }
        g_sink = g_sink + found;
    });
}

// Returns the engine's cost per key, in nanoseconds.
double compareWithInih(const QString& folder, int sections, const char* label)
{
    const SyntheticJob job = generateJob(folder, sections, kKeysPerSection);
    const double inih = inihParseAndLookUp(job);
    const double engine = engineParseAndLookUp(job);
    const std::string suffix = std::string("_") + label;
    report("inih" + suffix + "_ms", inih, "ms");
    report("engine" + suffix + "_ms", engine, "ms");
    report("engine_vs_inih" + suffix, engine / inih, "ratio");
    report("engine_per_key" + suffix + "_ns", engine * 1e6 / double(job.keys.size()), "ns");
    report("inih_per_key" + suffix + "_ns", inih * 1e6 / double(job.keys.size()), "ns");
    return engine * 1e6 / double(job.keys.size());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--load-peak-rss") == 0)
        return loadAndPrintPeakRss(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const Timer timeMedian = [](const std::function<void()>& work) { return medianMs(work); };
    const Reporter reporter = [](const char* name, double value, const char* unit) { report(name, value, unit); };
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) {
        QTemporaryDir folder;
        const SyntheticJob job = generateJob(folder.path(), 200, kKeysPerSection);
        const double load = medianMs([&] {
            if (!timeOneCoreLoad(job))
                die("the load failed");
        });
        report("load_50k_ms", load, "ms");
        runMemoryBenchmarks(
            job, load, [](const std::function<void()>& work) { return medianMs(work, 5); }, reporter);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--find") == 0) {
        runFindBenchmarks(timeMedian, reporter);
        return 0;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    // Only the row changes, many of them: for a profiler.
    if (argc == 3 && std::strcmp(argv[1], "--row-move") == 0) {
        const int runs = std::atoi(argv[2]);
        runRowMoveBenchmarks(
            generateJob(dir.path(), 200, kKeysPerSection),
            [runs](const std::function<void()>& work) { return medianMs(work, runs); }, reporter);
        return 0;
    }

    // Only the spelling check against the load.
    if (argc == 2 && std::strcmp(argv[1], "--spelling") == 0) {
        const SyntheticJob job = generateJob(dir.path(), 200, kKeysPerSection);
        const double load = medianMs([&] {
            if (!timeOneCoreLoad(job))
                die("the load failed");
        });
        report("load_50k_ms", load, "ms");
        runSpellingBenchmarks(job, load, timeMedian, reporter);
        return 0;
    }

    // The 50,000-key job: the floor, inih against the engine, and one write.
    const SyntheticJob job = generateJob(dir.path(), 200, kKeysPerSection);
    report("job_keys_50k", double(job.keys.size()), "keys");
    report("job_size_50k", double(job.translationBytes) / (1024.0 * 1024.0), "MiB");
    report("read_split_50k_ms", readAndSplit(job.translationFile), "ms");
    const double inih50 = inihParseAndLookUp(job);
    const double engine50 = engineParseAndLookUp(job);
    report("inih_50k_ms", inih50, "ms");
    report("engine_50k_ms", engine50, "ms");
    report("engine_vs_inih_50k", engine50 / inih50, "ratio");

    // The whole job load into the table and the tree, against the same inih figure. The peak
    // memory is measured in a fresh run of this program.
    const QString resolved = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QByteArray self = resolved.isEmpty() ? QByteArray(argv[0]) : resolved.toLocal8Bit();
    const double load50 = runLoadBenchmarks(
        job, inih50, self.constData(), [](const std::function<void()>& work) { return medianMs(work); },
        [](const char* name, double value, const char* unit) { report(name, value, unit); });

    runSpellingBenchmarks(job, load50, timeMedian, reporter);

    runRowMoveBenchmarks(
        job, [](const std::function<void()>& work) { return medianMs(work, 31); },
        [](const char* name, double value, const char* unit) { report(name, value, unit); });

    // (d) one write into the file against (e) a plain atomic rewrite of the same bytes. A
    // key in the middle; the value alternates, so every write changes the file. The two take
    // turns, so that both meet the same state of the disk and of the machine, and the
    // rewrite goes to a file of its own beside the job, so that it leaves the job's file to
    // the writes.
    const auto& [section, key] = job.keys[job.keys.size() / 2];
    const QString rewritten = job.translationFile + QStringLiteral(".rewrite");
    std::vector<double> writes;
    std::vector<double> rewrites;
    for (int round = 0; round < 3 * kRuns; ++round) {
        const QString value = QStringLiteral("Written value number %1").arg(round % 2);
        QElapsedTimer timer;
        timer.start();
        if (!WriteProfileValue(job.translationFile, section, key, value))
            die("the write failed");
        writes.push_back(double(timer.nsecsElapsed()) / 1e6);

        QFile current(job.translationFile);
        if (!current.open(QIODevice::ReadOnly))
            die("cannot read the job");
        const QByteArray bytes = current.readAll();
        current.close();
        timer.restart();
        QSaveFile file(rewritten);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            die("the rewrite failed");
        rewrites.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double write = median(writes);
    const double rewrite = median(rewrites);
    report("write_profile_value_ms", write, "ms");
    report("savefile_rewrite_ms", rewrite, "ms");
    report("write_vs_savefile", write / rewrite, "ratio");

    // A write after another program changed the file: it is parsed again.
    std::vector<double> coldWrites;
    for (int round = 0; round < kRuns; ++round) {
        QFile current(job.translationFile);
        if (!current.open(QIODevice::ReadOnly))
            die("cannot read the job");
        QByteArray bytes = current.readAll();
        current.close();
        bytes.append("\r\n");
        QSaveFile outside(job.translationFile);
        if (!outside.open(QIODevice::WriteOnly) || outside.write(bytes) != bytes.size() || !outside.commit())
            die("the outside change failed");
        QElapsedTimer timer;
        timer.start();
        if (!WriteProfileValue(job.translationFile, section, key, QStringLiteral("Cold value %1").arg(round)))
            die("the write failed");
        coldWrites.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report("write_profile_value_cold_ms", median(coldWrites), "ms");

    // Growth: the same comparison at 10,000 and 200,000 keys.
    QTemporaryDir small;
    QTemporaryDir large;
    const double perKey10k = compareWithInih(small.path(), 40, "10k");
    const double perKey200k = compareWithInih(large.path(), 800, "200k");
    report("engine_per_key_50k_ns", engine50 * 1e6 / double(job.keys.size()), "ns");
    // Linear growth keeps the cost per key flat: a ratio near 1.
    report("engine_per_key_200k_vs_10k", perKey200k / perKey10k, "ratio");

    runBatchBenchmarks(
        job, load50, [](const std::function<void()>& work) { return medianMs(work); },
        [](const char* name, double value, const char* unit) { report(name, value, unit); });
    runFindBenchmarks(timeMedian, reporter);
    runMemoryBenchmarks(
        job, load50, [](const std::function<void()>& work) { return medianMs(work, 5); }, reporter);
    return 0;
}
