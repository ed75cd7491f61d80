/*
 * Times three batch commands on the 50,000-key job against the costs they are judged by: purge and
 * extract against one whole load (load50kMs), and replace identicals against one single-key write.
 * The job is read once into a store that purge and extract both run on. Replace runs on a second
 * store, built from a copy of the rows in which a fixed set of key rows were given one shared
 * original. Every timed body calls die on failure, so a figure is only reported when all of its
 * runs succeeded.
 */
#include "BatchBenchmark.h"

#include "BenchFailure.h"

#include "commands/ExtractDifferentKeys.h"
#include "commands/PurgeTranslationFile.h"
#include "commands/ReplaceIdenticals.h"
#include "ini/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"

#include <QDir>
#include <QFileInfo>

namespace quillby::bench {

namespace {

// The number of key rows that get the shared original; every replace run must report exactly this
// count, or the benchmark ends.
constexpr int kReplaced = 1000;

} // namespace

void runBatchBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report)
{
    Job paths;
    paths.OriginalFile = job50k.originalFile;
    paths.TranslationFile = job50k.translationFile;
    const QList<JobRow> rows = JobReader::read(paths, false).rows;
    JobStore store;
    store.reset(paths, rows);

    const double purge = medianMs([&] {
        if (Result purged = PurgeTranslationFile::purge(store); !purged)
            die("the purge failed", purged);
    });
    report("purge_50k_ms", purge, "ms");
    report("purge_vs_load_50k", purge / load50kMs, "ratio");

    // The extract writes Temp.txt beside the translated file and overwrites it on each run.
    const QString output = QFileInfo(job50k.translationFile).dir().filePath(QStringLiteral("Temp.txt"));
    const double extract = medianMs([&] {
        if (Result extracted = ExtractDifferentKeys::extract(store, output); !extracted)
            die("the extract failed", extracted);
    });
    report("extract_50k_ms", extract, "ms");
    report("extract_vs_load_50k", extract / load50kMs, "ratio");

    // 1,000 key rows spread over the job share one original text.
    QList<JobRow> repeating = rows;
    int source = 0;
    int shared = 0;
    // r is a 1-based row number, so source keeps 0 to mean none chosen yet. keys is only counted
    // on key rows (the && stops at non-keys), so key rows 0, 50, 100, … are picked; on 50,000 keys
    // that is 1,000 rows, and the loop stops once shared reaches that.
    for (int r = 1, keys = 0; r <= repeating.size() && shared < kReplaced; ++r) {
        if (repeating[r - 1].isKey() && keys++ % 50 == 0) {
            repeating[r - 1].original = QStringLiteral("The one original text that repeats");
            // Keeps the first picked row as the source of the replace.
            source = source == 0 ? r : source;
            ++shared;
        }
    }
    JobStore repeatingStore;
    repeatingStore.reset(paths, repeating);
    const double replace = medianMs([&] {
        int count = 0;
        if (Result replaced = ReplaceIdenticals::replace(repeatingStore, source, &count); !replaced)
            die("the replace failed", replaced);
        // The count is checked on each run, not only the first, so every timed run must still find
        // all 1,000 rows.
        if (count != kReplaced)
            die("the replace missed rows", Result::failure(QString::number(count)));
    });
    const JobRow& middle = rows[rows.size() / 2];
    int round = 0;
    const double write = medianMs([&] {
        // ++round % 2 alternates between 1 and 0, so each write puts a different value and really
        // changes the file.
        const QString value = QStringLiteral("Written value number %1").arg(++round % 2);
        if (Result written = WriteProfileValue(job50k.translationFile, middle.section, middle.key, value); !written)
            die("the write failed", written);
    });
    report("replace_1000_of_50k_ms", replace, "ms");
    report("replace_vs_write_50k", replace / write, "ratio");
}

} // namespace quillby::bench
