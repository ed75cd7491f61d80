/*
 * Times the spelling check of the 50,000-key job, using the first of it_IT and en_US whose
 * dictionary is found in the dictionary folders. It loads the job into a JobSession with that
 * language and waits for the session's own check before timing. It ends the run through die() when
 * the dictionary did not open or the check counted nothing. It then times a fresh dictionary open
 * and a check that follows setting the store's target language to empty and back.
 */
#include "SpellingBenchmark.h"

#include "BenchFailure.h"

#include "session/JobSession.h"
#include "spelling/RowSpelling.h"
#include "spelling/SpellChecker.h"

#include <QElapsedTimer>

namespace quillby::bench {

void runSpellingBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report)
{
    QString language;
    // Italian is tried first; American English is used only when no Italian dictionary is found.
    for (const QString& candidate : {QStringLiteral("it_IT"), QStringLiteral("en_US")}) {
        if (!SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), candidate).isEmpty()) {
            language = candidate;
            break;
        }
    }
    if (language.isEmpty()) {
        std::printf("# spelling: no it_IT or en_US dictionary is installed\n");
        return;
    }
    Job job;
    job.OriginalFile = job50k.originalFile;
    job.TranslationFile = job50k.translationFile;
    JobSession session;
    if (!session.read(job, nullptr, language))
        die("the 50k job did not load");
    RowSpelling& spelling = session.spelling();
    spelling.finishCheck();
    if (!spelling.checker().isOpen())
        die("the dictionary did not open");
    // Generated values are random letters, so a count of zero means the check did not run.
    if (spelling.count() == 0)
        die("the check found no mistake in random words");

    // Each run starts from an empty cache of verdicts, as the first check after a load does.
    const double open = medianMs([&] {
        SpellChecker checker;
        if (!checker.open(language))
            die("the dictionary did not open");
    });
    const double check = medianMs([&] {
        session.store().setTargetLanguage(QString());
        session.store().setTargetLanguage(language);
        spelling.finishCheck();
    });
    report("spell_open_dictionary_ms", open, "ms");
    // The open median is taken off the check: a check of 900 ms with an open of 150 ms reports 750
    // ms.
    report("spell_check_50k_ms", check - open, "ms");
    report("spell_vs_load_50k", (check - open) / load50kMs, "ratio");
    report("spell_with_open_vs_load_50k", check / load50kMs, "ratio");
}

} // namespace quillby::bench
