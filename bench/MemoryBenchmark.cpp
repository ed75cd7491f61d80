#include "MemoryBenchmark.h"

#include "BenchFailure.h"

#include "job/JobReader.h"
#include "memory/TranslationMemory.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace quillby::bench {

namespace {

constexpr int kUnits = 1000000;
constexpr int kLookups = 200;

// The job's translated keys as a load hands them to the memory.
QList<MemoryUnit> unitsOf(const SyntheticJob& job)
{
    Job files;
    files.OriginalFile = job.originalFile;
    files.TranslationFile = job.translationFile;
    const JobReader::Outcome read = JobReader::read(files, false);
    QList<MemoryUnit> units;
    for (const JobRow& row : read.rows) {
        if (row.isKey() && row.isTranslated())
            units.append(
                {row.original, row.translation, QStringLiteral("it"), job.translationFile, row.section, row.key, 0});
    }
    return units;
}

void removeDatabase(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// Interface-like texts of 2 to 9 words from a vocabulary of a few thousand words, some of
// them much more common than others.
class TextMaker
{
public:
    TextMaker()
    {
        QRandomGenerator random(7);
        for (int i = 0; i < 4000; ++i) {
            QString word;
            const int length = 2 + int(random.bounded(9));
            for (int c = 0; c < length; ++c)
                word += QChar(u'a' + char16_t(random.bounded(26)));
            m_words << word;
        }
    }
    QString text(QRandomGenerator& random) const
    {
        const int count = 2 + int(random.bounded(8));
        QStringList words;
        for (int i = 0; i < count; ++i) {
            // Squared: the first words of the list come up far more often.
            const double r = random.generateDouble();
            words << m_words[int(r * r * double(m_words.size()))];
        }
        return words.join(QLatin1Char(' '));
    }
    QString word(QRandomGenerator& random) const { return m_words[int(random.bounded(qsizetype(m_words.size())))]; }

private:
    QStringList m_words;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

void runMemoryBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("memory.sqlite"));
    const QList<MemoryUnit> units = unitsOf(job50k);

    // The first load of the job into an empty memory, open as the window keeps it all the
    // run: the load's own work, without making the database or closing it.
    std::vector<double> imports;
    for (int run = 0; run < 5; ++run) {
        removeDatabase(path);
        TranslationMemory memory(QStringLiteral("bench-import"));
        if (!memory.open(path))
            die("the memory did not open");
        QHash<qsizetype, QString> changed;
        QElapsedTimer timer;
        timer.start();
        if (!memory.recordLoad(units, changed))
            die("the memory could not take the job");
        imports.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double import = percentile(imports, 0.5);
    report("memory_import_50k_ms", import, "ms");
    report("memory_import_vs_load_50k", import / load50kMs, "ratio");

    // A later load, with one original in a hundred changed: the scan finds them.
    QList<MemoryUnit> changedUnits = units;
    for (qsizetype i = 0; i < changedUnits.size(); i += 100)
        changedUnits[i].original += QStringLiteral(" (new)");
    TranslationMemory memory(QStringLiteral("bench-scan"));
    if (!memory.open(path))
        die("the memory did not open");
    const double scan = medianMs([&] {
        QHash<qsizetype, QString> changed;
        if (!memory.recordLoad(changedUnits, changed) || changed.size() != (changedUnits.size() + 99) / 100)
            die("the scan did not find the changed originals");
    });
    memory.close();
    report("changed_scan_50k_ms", scan, "ms");
    report("changed_scan_vs_load_50k", scan / load50kMs, "ratio");

    // A memory of a million units, made as imports of 50,000 units each.
    const QString large = dir.filePath(QStringLiteral("large.sqlite"));
    const TextMaker maker;
    QElapsedTimer timer;
    timer.start();
    {
        TranslationMemory fill(QStringLiteral("bench-fill"));
        if (!fill.open(large))
            die("the large memory did not open");
        QRandomGenerator random(11);
        const QString file = QStringLiteral("/jobs/it.lng");
        const QString section = QStringLiteral("Section");
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QList<MemoryUnit> batch;
        for (int i = 0; i < kUnits; ++i) {
            const QString original = maker.text(random);
            const QString translation = maker.text(random);
            batch.append({original, translation, i % 10 == 0 ? QStringLiteral("de") : QStringLiteral("it"), file,
                          section, QString::number(i), now});
            if (batch.size() == 50000 || i + 1 == kUnits) {
                if (!fill.record(batch))
                    die("the large memory could not be filled");
                batch.clear();
            }
        }
    }
    report("memory_generate_1m_ms", double(timer.nsecsElapsed()) / 1e6, "ms");

    // Lookups for originals the memory has, and for ones with a word changed or added.
    TranslationMemory big(QStringLiteral("bench-suggest"));
    if (!big.open(large))
        die("the large memory did not open");
    QRandomGenerator again(11);
    QRandomGenerator change(13);
    QStringList originals;
    for (int i = 0; i < kLookups; ++i) {
        // The originals of the first units, as the fill drew them (two texts a unit), half of
        // them with one word changed.
        QString original = maker.text(again);
        maker.text(again);
        if (i % 2 == 1) {
            QStringList words = original.split(QLatin1Char(' '));
            words[int(change.bounded(qsizetype(words.size())))] = maker.word(change);
            original = words.join(QLatin1Char(' '));
        }
        originals << original;
    }
    std::vector<double> times;
    int found = 0;
    for (const QString& original : std::as_const(originals)) {
        QList<Suggestion> suggestions;
        timer.restart();
        if (!big.suggest(QStringLiteral("it"), original, suggestions))
            die("a lookup failed");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        found += suggestions.isEmpty() ? 0 : 1;
    }
    report("suggest_p50_ms_1m", percentile(times, 0.5), "ms");
    report("suggest_p95_ms_1m", percentile(times, 0.95), "ms");
    report("suggest_found_1m", 100.0 * found / kLookups, "%");
}

} // namespace quillby::bench
