/*
 * Checks RowFindings, which turns one row of a JobSession into findings and lines of text, and
 * TargetLanguage's naming of a reference file's language. Each test reads a small job written to a
 * temporary folder through a fresh JobSession: an original, a translation, and optionally a
 * reference. Spelling findings come only from a SpellChecker opened on an installed en_US
 * dictionary; a default-built checker adds none.
 */
#include "TestFiles.h"

#include "job/JobStore.h"
#include "session/JobSession.h"
#include "session/RowFindings.h"
#include "spelling/SpellChecker.h"
#include "spelling/TargetLanguage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// Builds a QString from UTF-8 text, so the typographic quotes and accented names in the expected
// strings keep their characters.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Rows: 1 [General], 2 Clean, 3 Lost, 4 Spelt, 5 Both, 6 Same, 7 ;Commented
const QByteArray Original = "[General]\nClean=Open the file\nLost=Open %1 files:\nSpelt=Open the file\n"
                            "Both=Save %s\nSame=Save the file\n;Commented=Save it\n";
// Against the original, row 3 drops %1 and the trailing colon, rows 4 and 5 carry misspellings,
// row 5 also drops %s, row 6 repeats its original word for word, and there is no row 7 key at all.
const QByteArray Translation = "[General]\nClean=Open the document\nLost=Open files\nSpelt=Opne teh file\n"
                               "Both=Svae it\nSame=Save the file\n";

} // namespace

class RowFindingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_words;
    std::unique_ptr<JobSession> m_session;

    // Writes the original and translation, plus the reference when one is given, into m_dir, then
    // replaces m_session with a new session that reads them. A null reference leaves
    // Job::unchosenPath() as the reference. Returns false as soon as a write or the read fails.
    bool readJob(const QByteArray& reference = QByteArray(), const QString& referenceName = QString(),
                 const QByteArray& original = Original)
    {
        Job job;
        job.OriginalFile = m_dir.filePath(s("en.lng"));
        job.TranslationFile = m_dir.filePath(s("en_GB.lng"));
        job.ReferenceFile = Job::unchosenPath();
        if (!test::writeBytes(job.OriginalFile, original) || !test::writeBytes(job.TranslationFile, Translation))
            return false;
        if (!reference.isNull()) {
            job.ReferenceFile = m_dir.filePath(referenceName);
            if (!test::writeBytes(job.ReferenceFile, reference))
                return false;
        }
        m_session = std::make_unique<JobSession>();
        return m_session->read(job);
    }

private slots:
    // Qt calls init before every test function, so each one starts from the default job with no
    // reference.
    void init() { QVERIFY(readJob()); }

    // Each finding in words, in a fixed order: the failed write, the checks, the spelling.
    void saysWhatIsWrongWithARow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("spelling"); // with a dictionary open
        QTest::addColumn<QStringList>("lines");
        const QString lost = s("Placeholders differ: missing %1.");
        const QString colon = s("The original ends with a colon and the translation does not.");
        const QString dictionary = s("Not in the dictionary: \u201COpne\u201D, \u201Cteh\u201D.");
        QTest::newRow("section") << 1 << true << QStringList();
        QTest::newRow("clean") << 2 << true << QStringList();
        QTest::newRow("two warnings") << 3 << true << QStringList{lost, colon};
        QTest::newRow("misspelled words, each once") << 4 << true << QStringList{dictionary};
        QTest::newRow("no dictionary: no spelling") << 4 << false << QStringList();
        QTest::newRow("a warning, then the spelling")
            << 5 << true
            << QStringList{s("Placeholders differ: missing %s."), s("Not in the dictionary: \u201CSvae\u201D.")};
        QTest::newRow("untranslated: the original's words") << 6 << true << QStringList();
        QTest::newRow("a key commented out") << 7 << true << QStringList();
    }

    void saysWhatIsWrongWithARow()
    {
        QFETCH(int, row);
        QFETCH(bool, spelling);
        QFETCH(QStringList, lines);
        SpellChecker checker;
        if (spelling) {
            if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), s("en_US")).isEmpty())
                QSKIP("the English dictionary is not installed (scripts/install-deps.sh test)");
            // Personal words are kept in m_words, a fresh temporary folder, so the checker starts
            // with no words of its own.
            QVERIFY(checker.open(s("en_US"), m_words.path()).ok());
        }
        const QList<RowFinding> findings = RowFindings::of(*m_session, row, checker);
        QCOMPARE(RowFindings::lines(findings), lines);
    }

    void aFailedWriteComesFirst()
    {
        // The kept text equals row 3's original, placeholder and colon included, so its checks
        // find nothing and the failed write is the only finding.
        m_session->store().keepUnsaved(3, s("Open %1 files:"), s("No space left on device"));
        const QList<RowFinding> findings = RowFindings::of(*m_session, 3, SpellChecker());
        QCOMPARE(findings.size(), 1); // what was typed has no warnings
        QCOMPARE(findings[0].kind, RowFinding::Kind::NotSaved);
        QCOMPARE(findings[0].text, s("Not saved: No space left on device"));
    }

    void namesTheReferenceLanguage_data()
    {
        QTest::addColumn<QByteArray>("reference"); // null: none
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << QByteArray() << s("de.lng") << QString();
        QTest::newRow("by its file's code") << QByteArray("[General]\n") << s("de.lng") << s("Deutsch");
        QTest::newRow("by its file's name") << QByteArray("[General]\n") << s("Italiano.lng") << s("Italiano");
        QTest::newRow("by its LANGUAGE key")
            << QByteArray("[General]\nLANGUAGE=Français\n") << s("ref.lng") << s("Français");
        QTest::newRow("not known") << QByteArray("[General]\n") << s("reference.lng") << QString();
    }

    void namesTheReferenceLanguage()
    {
        QFETCH(QByteArray, reference);
        QFETCH(QString, file);
        QByteArray original = Original;
        // Puts LANGUAGE=English right after the [General] line, so the original names its own
        // language and the expected name must come from the reference.
        original.insert(original.indexOf('\n') + 1, "LANGUAGE=English\n");
        QVERIFY(readJob(reference, file, original));
        QTEST(TargetLanguage::displayName(TargetLanguage::ofReference(m_session->store())), "name");
    }
};

QTEST_GUILESS_MAIN(RowFindingsTest)
#include "tst_rowfindings.moc"
