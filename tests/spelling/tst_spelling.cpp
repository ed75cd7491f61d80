#include "spelling/MisspelledWords.h"
#include "spelling/SpellChecker.h"
#include "spelling/TargetLanguage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

class SpellingTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_words;

    // A checker for language, or a skip when its dictionary is not installed.
    bool openChecker(SpellChecker& checker, const QString& language)
    {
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
        row("placeholders", "en", u"%1 of %s {name} {0}", u"%1 off %s {nmae} {0} %d", {});
        row("escapes", "en", u"Line\\nNext", u"Line\\nNext\\tTab", {});
        row("addresses", "en", u"Visit", u"Visit https://exmaple.org/pgae or write to bgus@exmaple.org", {});
        row("numbers and identifiers", "en", u"Size", u"Size 1024 MB_xyz v2beta", {});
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
        QFile file(m_words.filePath(QStringLiteral("words-it.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Traduttorio\n"));
    }

    void reportsAMissingDictionary()
    {
        SpellChecker checker;
        const Result opened = checker.open(QStringLiteral("tlh"), m_words.path());
        QVERIFY(!opened.ok());
        QVERIFY(opened.error().contains(QStringLiteral("tlh")));
        QVERIFY(!checker.isOpen());
        QVERIFY(MisspelledWords::find(checker, QStringLiteral("xqzt"), QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SpellingTest)
#include "tst_spelling.moc"
