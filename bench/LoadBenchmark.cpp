#include "LoadBenchmark.h"

#include "job/JobLoader.h"
#include "job/LoadWindow.h"
#include "job/SectionTree.h"
#include "job/TranslationTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quillby::bench {

namespace {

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

bool load(const QString& original, const QString& translation, bool safeMode, TranslationTable& table,
          SectionTree& tree)
{
    Job job;
    job.OriginalFile = original;
    job.TranslationFile = translation;
    NullWindow window;
    return JobLoader::LoadFile(job, {safeMode, QString()}, table, tree, window);
}

double timeLoad(const SyntheticJob& job, bool safeMode, const Timer& medianMs)
{
    // Fresh models each run, as the first load of a session sees them.
    return medianMs([&] {
        TranslationTable table;
        SectionTree tree;
        if (!load(job.originalFile, job.translationFile, safeMode, table, tree) ||
            tree.Count() < qsizetype(job.keys.size())) {
            std::fprintf(stderr, "bench: the load failed\n");
            std::exit(1);
        }
    });
}

double peakRssMb(const char* program, const SyntheticJob& job)
{
    const std::string command = std::string("'") + program + "' --load-peak-rss '" + job.originalFile.toStdString() +
                                "' '" + job.translationFile.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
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
    const double normal = timeLoad(job50k, false, medianMs);
    const double safe = timeLoad(job50k, true, medianMs);
    report("load_50k_ms", normal, "ms");
    report("load_safe_50k_ms", safe, "ms");
    report("load_vs_inih_50k", normal / inih50kMs, "ratio");
    report("safe_vs_normal_50k", safe / normal, "ratio");
    report("load_peak_rss_50k", peakRssMb(program, job50k), "MB");

    QTemporaryDir small;
    QTemporaryDir large;
    const SyntheticJob job10k = generateJob(small.path(), 40, 250);
    const double load10k = timeLoad(job10k, false, medianMs);
    const SyntheticJob job200k = generateJob(large.path(), 800, 250);
    const double load200k = timeLoad(job200k, false, medianMs);
    report("load_10k_ms", load10k, "ms");
    report("load_200k_ms", load200k, "ms");
    report("load_per_key_10k_ns", load10k * 1e6 / double(job10k.keys.size()), "ns");
    report("load_per_key_50k_ns", normal * 1e6 / double(job50k.keys.size()), "ns");
    report("load_per_key_200k_ns", load200k * 1e6 / double(job200k.keys.size()), "ns");
    // Linear growth keeps the cost per key flat: a ratio near 1.
    report("load_per_key_200k_vs_10k",
           (load200k / double(job200k.keys.size())) / (load10k / double(job10k.keys.size())), "ratio");
    return normal;
}

int loadAndPrintPeakRss(const QString& originalFile, const QString& translationFile)
{
    TranslationTable table;
    SectionTree tree;
    if (!load(originalFile, translationFile, false, table, tree))
        return 1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            const double kilobytes = line.mid(6).trimmed().split(' ').value(0).toDouble();
            std::printf("%.1f\n", kilobytes / 1024.0);
            return 0;
        }
    }
    return 1;
}

} // namespace quillby::bench
