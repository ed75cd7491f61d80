/*
 * Tests the spelling side of the program: guessing a translation's target language from its path
 * and LANGUAGE value, finding dictionaries by language code, splitting text into words and
 * flagging misspelled ones, personal and ignored words, the chosen language kept by JobStore and
 * RecentJobs, and RowSpelling's background check of a whole job. Tests that need a dictionary skip
 * when SpellChecker::findDictionary finds none installed. Personal word lists, invented job paths
 * and settings all live in m_words, a temporary folder. MisspelledWords::words is cross-checked
 * against referenceWords, a plain position-by-position splitter, on thousands of random texts.
 */
#include "job/JobStore.h"
#include "job/RecentJobs.h"
#include "review/TranslationCheck.h"
#include "spelling/MisspelledWords.h"
#include "spelling/RowSpelling.h"
#include "spelling/SpellChecker.h"
#include "spelling/TargetLanguage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace quillby;

namespace {

// The words of a text by the plain rule, slowly: each position asks every skipped range.
QList<TextWord> referenceWords(QStringView text)
{
    // Each skipped range is a half-open [start, end) pair of offsets into text; the tokens are
    // views into text, so pointer differences give their offsets.
    QList<std::pair<qsizetype, qsizetype>> skipped;
    for (QStringView token : TranslationCheck::tokens(text))
        skipped.append({token.data() - text.data(), token.data() - text.data() + token.size()});
    static const QRegularExpression address(
        QStringLiteral(R"((?:[a-z][a-z0-9+.-]*://|www\.)\S+|[^\s@]+@[^\s@]+\.[^\s@]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto matches = address.globalMatch(text); matches.hasNext();) {
        const auto match = matches.next();
        skipped.append({match.capturedStart(), match.capturedEnd()});
    }
    // Returns the end of the first appended range holding offset i, or -1 when none does;
    // overlapping ranges are allowed and the first one found wins.
    auto skipEnd = [&](qsizetype i) -> qsizetype {
        for (const auto& [start, end] : skipped) {
            if (i >= start && i < end)
                return end;
        }
        return -1;
    };
    // Surrogate halves count as word characters, so a character outside the Basic Multilingual
    // Plane, such as the emoji piece in randomText, forms or joins a word.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate(); };
    QList<TextWord> found;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype end = skipEnd(i); end > i) {
            i = end;
            continue;
        }
        // A single & directly before a word character, and not itself after another &, starts a
        // word as an accelerator; in "&&x" neither & does.
        const bool accelerator = text[i] == u'&' && i + 1 < n && text[i + 1] != u'&' && isWordChar(text[i + 1]) &&
                                 (i == 0 || text[i - 1] != u'&');
        if (!isWordChar(text[i]) && !accelerator) {
            // A doubled && is stepped over in one go; any other non-word character is passed one
            // at a time.
            i += (text[i] == u'&' && i + 1 < n && text[i + 1] == u'&') ? 2 : 1;
            continue;
        }
        TextWord word;
        word.start = i;
        // Set once the run holds a digit or underscore; such runs are dropped whole, so "x_1",
        // "42" and "v2beta" give no word.
        bool identifier = false;
        // The word stops at the first offset inside a skipped range, even when nothing separates
        // it from that range.
        while (i < n && skipEnd(i) < 0) {
            const QChar c = text[i];
            if (isWordChar(c)) {
                identifier = identifier || c.isDigit() || c == u'_';
                word.word += c;
            } else if (c == u'&' && i + 1 < n && isWordChar(text[i + 1]) && (i == 0 || text[i - 1] != u'&')) {
            } else if ((c == u'\'' || c == u'\u2019') && !word.word.isEmpty() && i + 1 < n && text[i + 1].isLetter()) {
                // An apostrophe, straight or typographic, stays in a word only after at least one
                // word character and before a letter, so "l'x" is one word; an inner single &
                // before a word character is passed over by the empty branch above, counted in the
                // span but left out of the text.
                word.word += c;
            } else {
                break;
            }
            ++i;
        }
        // The length runs from the first character, accelerator & included, so text.mid(start,
        // length) with & removed equals word.
        word.length = i - word.start;
        if (!identifier && !word.word.isEmpty())
            found.append(word);
    }
    return found;
}

// Joins 0 to 12 pieces drawn from a list that mixes words, accented and astral letters,
// ampersands, placeholders, an escape, apostrophes, identifiers, numbers and addresses, so both
// splitters meet these cases and the seams between them.
QString randomText(std::mt19937& random)
{
    static const QStringList pieces = {
        QStringLiteral("word"), QStringLiteral("Wört"),    QStringLiteral(" "),      QStringLiteral("&"),
        QStringLiteral("&&"),   QStringLiteral("%1"),      QStringLiteral("%s"),     QStringLiteral("{name}"),
        QStringLiteral("\\n"),  QStringLiteral("l'"),      QStringLiteral("\u2019"), QStringLiteral("x_1"),
        QStringLiteral("42"),   QStringLiteral("www.a.b"), QStringLiteral("a@b.c"),  QStringLiteral("http://q.r/s"),
        QStringLiteral(":"),    QStringLiteral("."),       QStringLiteral("\u00e9"), QStringLiteral("\U0001F600")};
    QString text;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(random)];
    return text;
}

// Builds a job's rows: a [General] section row, then one Translated key row per pair, named Key1,
// Key2 and so on; with rows numbered from 1 the pairs land on rows 2 onward.
QList<JobRow> rowsOf(const QList<std::pair<QString, QString>>& keys)
{
    QList<JobRow> rows;
    rows.append({RowKind::Section, QStringLiteral("General"), QString(), QStringLiteral("[General]"), QString(),
                 RowState::Section, QString(), QString()});
    int number = 0;
    for (const auto& [original, translation] : keys)
        rows.append({RowKind::Key, QStringLiteral("General"), QStringLiteral("Key%1").arg(++number), original,
                     translation, RowState::Translated, QString(), QString()});
    return rows;
}

} // namespace

class SpellingTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_words;

    // A checker for language, or a skip when its dictionary is not installed.
    bool openChecker(SpellChecker& checker, const QString& language)
    {
        // Returns false both when no dictionary is found and when opening fails; personal words
        // are read from and written to m_words.
        if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), language).isEmpty())
            return false;
        return checker.open(language, m_words.path()).ok();
    }

private slots:
    void guessesTheTargetLanguage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("languageValue");
        QTest::addColumn<QString>("expected");

        auto row = [](const char* path, const char* value, const char* expected) {
            QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(value) << QString::fromUtf8(expected);
        };
        // Language names in the base name, native or English, map to bare codes; a code-like base
        // name is normalized, dash to underscore and country in upper case; names such as strings
        // or ui give an empty guess.
        row("/jobs/Italiano.lng", "", "it");
        row("/jobs/Italian.isl", "", "it");
        row("/jobs/it.ini", "", "it");
        row("/jobs/de_DE.lang", "", "de_DE");
        row("/jobs/pt-br.ini", "", "pt_BR");
        row("/jobs/Deutsch.lng", "", "de");
        row("/jobs/German.ini", "", "de");
        row("/jobs/Français.lng", "", "fr");
        row("/jobs/French.lng", "", "fr");
        row("/jobs/English.lng", "", "en");
        row("/jobs/strings.ini", "", "");
        row("/jobs/ui.ini", "", "");
        // A LANGUAGE value that names a language wins over the path, as "de" does over
        // English.lng; one that names none, as in the Klingon-ish row, leaves the path's guess.
        row("/jobs/translated.lng", "Italiano", "it");
        row("/jobs/English.lng", "de", "de");
        row("/jobs/Italian.lng", "Klingon-ish", "it");
        row("/jobs/Italian.lng", "Volapuk", "vo");
    }
    void guessesTheTargetLanguage()
    {
        QFETCH(QString, path);
        QFETCH(QString, languageValue);
        QFETCH(QString, expected);
        QCOMPARE(TargetLanguage::guess(path, languageValue), expected);
    }

    void findsDictionariesForCodes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expectedName");
        // findDictionary returns a path whose last segment is the dictionary's name; a missing
        // country falls back to the language's own country, and en, which has none, gets en_US.
        QTest::newRow("bare language prefers its own country") << QStringLiteral("it") << QStringLiteral("it_IT");
        QTest::newRow("country as given") << QStringLiteral("it_CH") << QStringLiteral("it_CH");
        QTest::newRow("dash and case") << QStringLiteral("DE-de") << QStringLiteral("de_DE");
        QTest::newRow("bare language without its own country") << QStringLiteral("en") << QStringLiteral("en_US");
        QTest::newRow("missing country falls back") << QStringLiteral("it_SM") << QStringLiteral("it_IT");
        QTest::newRow("no dictionary") << QStringLiteral("tlh") << QString();
    }
    void findsDictionariesForCodes()
    {
        QFETCH(QString, language);
        QFETCH(QString, expectedName);
        const QStringList folders = SpellChecker::dictionaryFolders();
        // A row is only meaningful when its expected dictionary is installed; the no-dictionary
        // row never skips, and the last segment of an empty path is empty.
        if (!expectedName.isEmpty() && SpellChecker::findDictionary(folders, expectedName).isEmpty())
            QSKIP("the dictionary is not installed (scripts/install-deps.sh test)");
        const QString found = SpellChecker::findDictionary(folders, language);
        QCOMPARE(found.section(QLatin1Char('/'), -1), expectedName);
    }

    void findsMisspelledWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("expected");

        auto row = [](const char* name, const char* language, const char16_t* original, const char16_t* translation,
                      QStringList expected) {
            QTest::newRow(name) << QString::fromUtf8(language) << QString::fromUtf16(original)
                                << QString::fromUtf16(translation) << expected;
        };
        row("correct text", "it", u"Open the file", u"Apri il file", {});
        row("misspelled words", "it", u"Open the file", u"Aprri il fille",
            {QStringLiteral("Aprri"), QStringLiteral("fille")});
        row("accented letters", "it", u"Quality", u"Qualità e perché", {});
        row("elision", "it", u"The application", u"L'applicazione e dell'utente", {});
        row("accelerator inside a word", "it", u"&File", u"&Fille e A&pri", {QStringLiteral("Fille")});
        row("double ampersand is no accelerator", "en", u"Save && Close", u"Save && Clsoe", {QStringLiteral("Clsoe")});
        // Placeholders and braces are left out, so the nmae inside braces and the %d absent from
        // the original yield nothing.
        row("placeholders", "en", u"%1 of %s {name} {0}", u"%1 off %s {nmae} {0} %d", {});
        row("escapes", "en", u"Line\\nNext", u"Line\\nNext\\tTab", {});
        // Misspellings inside the URL and the e-mail address are not reported.
        row("addresses", "en", u"Visit", u"Visit https://exmaple.org/pgae or write to bgus@exmaple.org", {});
        row("numbers and identifiers", "en", u"Size", u"Size 1024 MB_xyz v2beta", {});
        // No finding is expected for QUILLBY, whose word appears in the original with other
        // capitals.
        row("words of the original", "it", u"Quillby Settings", u"Impostazioni di QUILLBY", {});
        row("german compound", "de", u"Settings", u"Einstellungen und Eigenschafften",
            {QStringLiteral("Eigenschafften")});
        row("french elision", "fr", u"The file", u"L'ouverture du fichierr", {QStringLiteral("fichierr")});
    }
    void findsMisspelledWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(QStringList, expected);
        SpellChecker checker;
        if (!openChecker(checker, language))
            QSKIP("the dictionary is not installed (scripts/install-deps.sh test)");
        QStringList found;
        for (const TextWord& word : MisspelledWords::find(checker, translation, original)) {
            // Each reported word must equal its span in the translation with accelerator
            // ampersands removed.
            QCOMPARE(translation.mid(word.start, word.length).remove(QLatin1Char('&')), word.word);
            found << word.word;
        }
        QCOMPARE(found, expected);
    }

    void suggestsAddsAndIgnores()
    {
        SpellChecker checker;
        if (!openChecker(checker, QStringLiteral("it")))
            QSKIP("the Italian dictionary is not installed (scripts/install-deps.sh test)");
        QVERIFY(!checker.isCorrect(QStringLiteral("fille")));
        QVERIFY(checker.suggestions(QStringLiteral("fille")).contains(QStringLiteral("file")));
        // Suggestions are capped at five, and they include accent corrections such as perche to
        // perché.
        QVERIFY(checker.suggestions(QStringLiteral("fille")).size() <= 5);
        QVERIFY(checker.suggestions(QStringLiteral("perche")).contains(QStringLiteral("perché")));

        checker.ignore(QStringLiteral("Quillbyzzo"));
        QVERIFY(checker.isCorrect(QStringLiteral("Quillbyzzo")));
        const Result added = checker.addToDictionary(QStringLiteral("Traduttorio"));
        QVERIFY2(added.ok(), qPrintable(added.error()));
        QVERIFY(checker.isCorrect(QStringLiteral("Traduttorio")));

        // A new job keeps the added word and forgets the ignored one.
        SpellChecker next;
        QVERIFY(next.open(QStringLiteral("it"), m_words.path()).ok());
        QVERIFY(next.isCorrect(QStringLiteral("Traduttorio")));
        QVERIFY(!next.isCorrect(QStringLiteral("Quillbyzzo")));
        // The personal list holds one word per line, in a file named after the language passed to
        // open; the ignored word is never written.
        QFile file(m_words.filePath(QStringLiteral("words-it.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Traduttorio\n"));
    }

    void reportsAMissingDictionary()
    {
        SpellChecker checker;
        // An unknown code fails to open with an error naming the code, and an unopened checker
        // flags no word at all.
        const Result opened = checker.open(QStringLiteral("tlh"), m_words.path());
        QVERIFY(!opened.ok());
        QVERIFY(opened.error().contains(QStringLiteral("tlh")));
        QVERIFY(!checker.isOpen());
        QVERIFY(MisspelledWords::find(checker, QStringLiteral("xqzt"), QString()).isEmpty());
    }

    void findsTheWordsThePlainRuleFinds()
    {
        // The fixed seed makes every run test the same 3000 texts, and QVERIFY2 prints the text of
        // the first mismatch.
        std::mt19937 random(28);
        for (int i = 0; i < 3000; ++i) {
            const QString text = randomText(random);
            const QList<TextWord> fast = MisspelledWords::words(text);
            const QList<TextWord> slow = referenceWords(text);
            QCOMPARE(fast.size(), slow.size());
            for (qsizetype w = 0; w < fast.size(); ++w) {
                QVERIFY2(fast[w].start == slow[w].start && fast[w].length == slow[w].length &&
                             fast[w].word == slow[w].word,
                         qPrintable(text));
            }
        }
    }

    void choosingALanguageWinsOverTheGuess_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // An empty choice falls back to guessing from the translation file's name; a non-empty one
        // wins, even over a name that tells.
        QTest::newRow("guessed from the name") << "Italiano.lng"
                                               << ""
                                               << "it";
        QTest::newRow("chosen over the name") << "Italiano.lng"
                                              << "de_DE"
                                              << "de_DE";
        QTest::newRow("chosen where nothing tells") << "strings.ini"
                                                    << "fr"
                                                    << "fr";
        QTest::newRow("nothing tells, nothing chosen") << "strings.ini"
                                                       << ""
                                                       << "";
    }
    void choosingALanguageWinsOverTheGuess()
    {
        QFETCH(QString, file);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        Job job;
        job.TranslationFile = m_words.filePath(file);
        JobStore store;
        // The last argument is the language chosen for the job when it is loaded.
        store.reset(job, rowsOf({{QStringLiteral("Open"), QStringLiteral("Apri")}}), false, chosen);
        QCOMPARE(TargetLanguage::ofJob(store), expected);
        QSignalSpy changed(&store, &JobStore::targetLanguageChanged);
        // Setting a language afterwards replaces both the choice and the guess and emits
        // targetLanguageChanged exactly once.
        store.setTargetLanguage(QStringLiteral("en_US"));
        QCOMPARE(TargetLanguage::ofJob(store), QStringLiteral("en_US"));
        QCOMPARE(changed.size(), 1);
    }

    void recentJobsKeepTheChosenLanguage()
    {
        const QString settings = m_words.filePath(QStringLiteral("settings.ini"));
        const Job italian{m_words.filePath(QStringLiteral("en.lng")), m_words.filePath(QStringLiteral("it.lng")),
                          Job::unchosenPath()};
        const Job german{m_words.filePath(QStringLiteral("en.lng")), m_words.filePath(QStringLiteral("de.lng")),
                         Job::unchosenPath()};
        RecentJobs recent;
        recent.add(italian);
        recent.add(german);
        recent.setLanguage(italian.TranslationFile, QStringLiteral("it_CH"));
        recent.add(italian); // first again, with its language
        // Language keys follow list position, so the Italian job, first after being added again,
        // writes Language1, and the German job, with no choice, writes no key.
        QVERIFY(recent.write(settings));
        const RecentJobs read = RecentJobs::read(settings);
        QCOMPARE(read.jobs().size(), 2);
        QCOMPARE(read.language(italian.TranslationFile), QStringLiteral("it_CH"));
        QCOMPARE(read.language(german.TranslationFile), QString());
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("Language1=it_CH"));
        QVERIFY(!bytes.contains("Language2")); // a job without a choice adds no line

        // The choice outlives the job's place in the list, and "guess again" forgets it.
        RecentJobs later = read;
        // Capacity new jobs push the Italian job off the list, yet its language is still read back
        // by its translation path and kept when the job is added again.
        for (int i = 0; i < RecentJobs::Capacity; ++i)
            later.add(
                {italian.OriginalFile, m_words.filePath(QStringLiteral("other%1.lng").arg(i)), Job::unchosenPath()});
        QVERIFY(later.write(settings));
        RecentJobs again = RecentJobs::read(settings);
        QVERIFY(std::none_of(again.jobs().cbegin(), again.jobs().cend(),
                             [&](const Job& job) { return job.TranslationFile == italian.TranslationFile; }));
        QCOMPARE(again.language(italian.TranslationFile), QStringLiteral("it_CH"));
        again.add(italian);
        QCOMPARE(again.language(italian.TranslationFile), QStringLiteral("it_CH"));
        // An empty language clears the choice, and after a write and read nothing is left for that
        // path.
        again.setLanguage(italian.TranslationFile, QString());
        QVERIFY(again.write(settings));
        QCOMPARE(RecentJobs::read(settings).language(italian.TranslationFile), QString());
    }

    void theWholeJobIsCheckedInTheBackgroundAndEachChangedRowAgain()
    {
        if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), QStringLiteral("it")).isEmpty())
            QSKIP("the Italian dictionary is not installed (scripts/install-deps.sh test)");
        Job job;
        job.TranslationFile = m_words.filePath(QStringLiteral("it.lng"));
        QList<std::pair<QString, QString>> keys;
        // 300 copies of three rows: a correct one, one with Aprri misspelled beside Quillby taken
        // from its original, and one left as its English original.
        for (int i = 0; i < 300; ++i) {
            keys.append({QStringLiteral("Open the file"), QStringLiteral("Apri il file")});
            keys.append({QStringLiteral("Open Quillby"), QStringLiteral("Aprri Quillby")});
            keys.append({QStringLiteral("Save"), QStringLiteral("Save")});
        }
        JobStore store;
        // Personal words go to m_words; the reset below, on the store the checker follows, starts
        // the check of every row.
        RowSpelling spelling(&store, nullptr, m_words.path());
        QSignalSpy changed(&spelling, &RowSpelling::changed);
        QSignalSpy opened(&spelling, &RowSpelling::dictionaryChanged);
        store.reset(job, rowsOf(keys));
        // The dictionary is read on the check's thread: the load does not wait for it.
        QCOMPARE(opened.size(), 1);
        // wait runs the event loop until the background check reports, and fails after
        // QSignalSpy's default timeout.
        QVERIFY(changed.wait());
        QCOMPARE(opened.size(), 2);
        QVERIFY(spelling.checker().isOpen());
        QVERIFY(!spelling.isChecking());
        // Only the 300 Aprri rows count; the other two kinds of row give no span.
        QCOMPARE(spelling.count(), 300);
        // The same as each row's check on its own: the word only, accelerators and the
        // original's words left alone.
        for (int row = 2; row <= store.rowCount(); ++row) {
            QList<RowSpelling::Span> expected;
            for (const TextWord& word :
                 MisspelledWords::find(spelling.checker(), store.row(row).translation, store.row(row).original))
                expected.append({qint32(word.start), qint32(word.length)});
            QCOMPARE(spelling.spans(row), expected);
        }
        // Row 3 is the first Aprri row: its one span starts at 0 and is 5 long.
        QCOMPARE(spelling.spans(3), (QList<RowSpelling::Span>{{0, 5}}));

        // A changed row is checked again at once (here one whose write failed, as it shows),
        // and so is every row with an ignored word.
        QVERIFY(!spelling.has(2));
        // The span shows before keepUnsaved returns: fille begins at offset 8 of "Apri il fille"
        // and is 5 long.
        store.keepUnsaved(2, QStringLiteral("Apri il fille"), QStringLiteral("disk full"));
        QCOMPARE(spelling.spans(2), (QList<RowSpelling::Span>{{8, 5}}));
        // Ignoring Aprri clears all 300 rows that had it, leaving only row 2's fille.
        spelling.ignore(QStringLiteral("Aprri"));
        QCOMPARE(spelling.count(), 1);
        QVERIFY(!spelling.has(3) && spelling.has(2));
    }
};

QTEST_GUILESS_MAIN(SpellingTest)
#include "tst_spelling.moc"
