/*
 * Times a search that never matches over every row of a 200,000-key job (800 sections of 250
 * keys), once in the original column and once in the translation column, and reports the slower
 * one against one whole window load of the same job. The load is timed first through
 * timeOneCoreLoad. The job is then read again into a bare store, and the searches run over that
 * store.
 */
#include "FindBenchmark.h"

#include "BenchFailure.h"

#include "job/JobReader.h"
#include "job/JobStore.h"
#include "job/RowSearch.h"

#include <QTemporaryDir>

#include <algorithm>

namespace quillby::bench {

void runFindBenchmarks(const Timer& medianMs, const Reporter& report)
{
    QTemporaryDir folder;
    const SyntheticJob job = generateJob(folder.path(), 800, 250);
    const double load = medianMs([&] {
        if (!timeOneCoreLoad(job))
            die("the load failed");
    });

    Job paths;
    paths.OriginalFile = job.originalFile;
    paths.TranslationFile = job.translationFile;
    JobStore store;
    store.reset(paths, JobReader::read(paths, false).rows);
    // Mixed-case letters and spaces fill the job, so this is never found and every row is
    // read to its end.
    const QString miss = QStringLiteral("no#such text");
    double slowest = 0;
    for (const auto& [column, name] :
         {std::pair{0, "find_original_200k_ms"}, std::pair{1, "find_translation_200k_ms"}}) {
        const double ms = medianMs([&] {
            // Any result other than 0 means a match was reported, which would make the timing
            // meaningless, so the run ends.
            if (RowSearch::findRow(store, column, miss, 1) != 0)
                die("the search found a text that is not there");
        });
        report(name, ms, "ms");
        // The slower of the two columns stands for find as a whole in the ratio below.
        slowest = std::max(slowest, ms);
    }
    report("find_200k_ms", slowest, "ms");
    report("load_200k_for_find_ms", load, "ms");
    report("find_vs_load_200k", slowest / load, "ratio");
}

} // namespace quillby::bench
