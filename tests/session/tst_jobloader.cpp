/*
 * Tests JobLoader::load, which reads a job's original and translated files into a JobSession and,
 * through it, fills a TranslationTable grid and a SectionTree. A fake window records each call
 * load makes as a string. Each test writes the files, and sometimes a settings file with a
 * bookmark, into a temporary folder, then calls load and checks the rows, nodes, cell colours and
 * window calls. init gives the table and the tree a new session and cleanup deletes all three, so
 * every test starts with empty models.
 */
#include "FakeLoadWindow.h"
#include "TestFiles.h"

#include "models/SectionTree.h"
#include "models/TranslationTable.h"
#include "session/JobLoader.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;
using quillby::test::FakeLoadWindow;

namespace {
// Short names for the two text colours the checks compare against.
constexpr int Red = RowColours::UntranslatedColour;
constexpr int Default = RowColours::DefaultColour;
} // namespace

class JobLoaderTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Job m_job;
    // Created in init with this as parent, but deleted in cleanup, so each test gets new ones.
    JobSession* m_session = nullptr;
    TranslationTable* m_table = nullptr;
    SectionTree* m_tree = nullptr;
    FakeLoadWindow m_window;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A null array means there is no translated file, so an earlier one is removed. Tests pass
    // QByteArray() for that.
    void writeJob(const QByteArray& original, const QByteArray& translation)
    {
        QVERIFY(test::writeBytes(m_job.OriginalFile, original));
        if (translation.isNull())
            QFile::remove(m_job.TranslationFile);
        else
            QVERIFY(test::writeBytes(m_job.TranslationFile, translation));
    }

    // Writes settings.ini with one Bookmark value under the frmTranslator section.
    void setBookmark(const QByteArray& value)
    {
        QVERIFY(
            test::writeBytes(path(QStringLiteral("settings.ini")), "[frmTranslator]\r\nBookmark=" + value + "\r\n"));
    }

    // Clears the recorded calls so that each load's calls are checked on their own. SafeMode is
    // set before reading because it changes how translations are looked up.
    bool load(bool safeMode = false)
    {
        m_window.calls.clear();
        m_session->options().set(SessionOptions::SafeMode, safeMode);
        return JobLoader::load(m_job, {path(QStringLiteral("settings.ini"))}, *m_session, m_window);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_job.OriginalFile = path(QStringLiteral("en.lng"));
        m_job.TranslationFile = path(QStringLiteral("it.lng"));
        m_job.ReferenceFile = Job::unchosenPath();
        // Removed so that a bookmark written by an earlier test does not reach this one.
        QFile::remove(path(QStringLiteral("settings.ini")));
        m_session = new JobSession(this);
        m_table = new TranslationTable(this);
        m_table->setSession(m_session);
        m_tree = new SectionTree(this);
        m_tree->setSession(m_session);
        m_window = FakeLoadWindow();
        m_window.table = m_table;
    }

    void cleanup()
    {
        // The table and the tree are deleted before the session they were given.
        delete m_table;
        delete m_tree;
        delete m_session;
    }

    void buildsRowsAndNodesFromTheOriginal()
    {
        // The testers check each model's consistency while it changes during the load; each is
        // parented to its model and goes with it.
        new QAbstractItemModelTester(m_table, QAbstractItemModelTester::FailureReportingMode::QtTest, m_table);
        new QAbstractItemModelTester(m_tree, QAbstractItemModelTester::FailureReportingMode::QtTest, m_tree);
        // The line before the first section makes no row, and neither do the blank line and the
        // line without an equals sign. A=B=C splits at the first equals sign. =x has an empty key,
        // and "; note=x" is read as a key, not a comment. The second General line becomes a root
        // node of its own, and [Empty] is a root with no keys.
        writeJob("Before=skipped\r\n"
                 "[General]\r\n"
                 "Title = Main window \r\n"
                 "\r\n"
                 "no equals sign here\r\n"
                 "A=B=C\r\n"
                 "=x\r\n"
                 "; note=x\r\n"
                 "[General] ;x\r\n"
                 "[Empty]\r\n",
                 QByteArray());
        QVERIFY(load());

        const QStringList nodes = {
            QStringLiteral("General"), QStringLiteral("Title "),     QStringLiteral("A"),    QString(),
            QStringLiteral("; note"),  QStringLiteral("General] ;"), QStringLiteral("Empty")};
        QCOMPARE(m_tree->Count(), nodes.size());
        // Row 0 is the header, so the table has one row more than the tree has nodes.
        QCOMPARE(m_table->Rows(), nodes.size() + 1);
        for (int i = 1; i <= m_tree->Count(); ++i)
            QCOMPARE(m_tree->Text(i), nodes[i - 1]);
        QCOMPARE(m_tree->Parent(2), 1);
        QCOMPARE(m_tree->Parent(5), 1);
        // General holds four keys: Title, A, the empty key and "; note".
        QCOMPARE(m_tree->Children(1), 4);
        QVERIFY(m_tree->isRoot(6));
        QCOMPARE(m_tree->FullPath(2), QStringLiteral("General\\Title "));

        // Section rows show their whole bracketed line in the original column, and values lose
        // their outer spaces.
        const QStringList originals = {
            QStringLiteral("[General]"), QStringLiteral("Main window"),  QStringLiteral("B=C"),    QStringLiteral("x"),
            QStringLiteral("x"),         QStringLiteral("[General] ;x"), QStringLiteral("[Empty]")};
        for (int row = 1; row < m_table->Rows(); ++row)
            QCOMPARE(m_table->TextMatrix(row, 0), originals[row - 1]);

        // Section rows: light blue and bold across, translation empty.
        for (const int row : {1, 6, 7}) {
            QCOMPARE(m_table->TextMatrix(row, 1), QString());
            for (const int col : {0, 1}) {
                QCOMPARE(m_table->cellAt(row, col).backColour, RowColours::SectionBackColour);
                QVERIFY(m_table->cellAt(row, col).bold);
            }
        }
        // No translated file: every key shows its original, in red.
        QCOMPARE(m_table->TextMatrix(2, 1), QStringLiteral("Main window"));
        QCOMPARE(m_table->cellAt(2, 1).foreColour, Red);
        QCOMPARE(m_table->cellAt(2, 0).foreColour, Default);
    }

    void looksUpTranslations_data()
    {
        QTest::addColumn<QByteArray>("translation");
        QTest::addColumn<bool>("safeMode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");

        // The header is in capitals, so outside safe mode sections match whatever their case.
        const QByteArray header = "[GENERAL]\r\n";
        // A translation equal to the original still counts as untranslated and shows red, while a
        // change of case alone counts as translated.
        QTest::newRow("same text") << header + "Title=Main window\r\n" << false << "Main window" << true;
        QTest::newRow("case differs") << header + "Title=main window\r\n" << false << "main window" << false;
        QTest::newRow("translated") << header + "title = Finestra \r\n" << false << "Finestra" << false;
        QTest::newRow("stored empty") << header + "Title=\r\n" << false << "" << false;
        QTest::newRow("key absent") << header + "Other=x\r\n" << false << "Main window" << true;
        QTest::newRow("file missing") << QByteArray() << false << "Main window" << true;
        QTest::newRow("first duplicate wins") << header + "Title=Uno\r\nTitle=Due\r\n" << false << "Uno" << false;
        // Safe mode keeps the space at the start of the value, passes over the comment line, and
        // still finds TITLE.
        QTest::newRow("safe keeps spaces") << header + "; note\r\nTITLE= Titolo\r\n" << true << " Titolo" << false;
        // In safe mode a key is found only under its own section, and a space in a key name makes
        // the name differ.
        QTest::newRow("safe, key under next section") << header + "[Other]\r\nTitle=Titolo\r\n"
                                                      << true << "Main window" << true;
        QTest::newRow("safe, spaces in names count")
            << QByteArray("[General]\r\nTitle =Titolo\r\n") << true << "Main window" << true;
        QTest::newRow("safe, file missing") << QByteArray() << true << "Main window" << true;
        // 5000 characters are shown whole.
        QTest::newRow("long value not cut") << header + "Title=" + QByteArray(5000, 'x') + "\r\n"
                                            << false << QString(5000, QLatin1Char('x')) << false;
    }

    void looksUpTranslations()
    {
        QFETCH(QByteArray, translation);
        QFETCH(bool, safeMode);
        QFETCH(QString, shown);
        QFETCH(bool, red);
        writeJob("[General]\r\nTitle=Main window\r\n", translation);
        QVERIFY(load(safeMode));
        QCOMPARE(m_table->TextMatrix(2, 1), shown);
        QCOMPARE(m_table->cellAt(2, 1).foreColour, red ? Red : Default);
    }

    void keepsWholeTextsWithTabs()
    {
        writeJob("[S]\r\nK=left\tright\r\n", "[S]\r\nK=sinistra\tdestra\r\n");
        QVERIFY(load());
        QCOMPARE(m_table->TextMatrix(2, 0), QStringLiteral("left\tright"));
        QCOMPARE(m_table->TextMatrix(2, 1), QStringLiteral("sinistra\tdestra"));
    }

    void readsEveryLineEnding_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("CR LF") << QByteArray("[S]\r\nA=1\r\nB=2\r\n");
        // Every line ending and a UTF-8 BOM give the same three nodes. The last line is read even
        // when it has no line ending.
        QTest::newRow("LF") << QByteArray("[S]\nA=1\nB=2\n");
        QTest::newRow("CR") << QByteArray("[S]\rA=1\rB=2");
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[S]\r\nA=1\r\nB=2");
    }

    void readsEveryLineEnding()
    {
        QFETCH(QByteArray, original);
        writeJob(original, QByteArray());
        QVERIFY(load());
        QCOMPARE(m_tree->Count(), 3);
        QCOMPARE(m_tree->Text(1), QStringLiteral("S"));
        QCOMPARE(m_table->TextMatrix(3, 0), QStringLiteral("2"));
    }

    void decodesEachFileInItsOwnEncoding()
    {
        // Windows-1252 original, UTF-8 translation.
        writeJob("[S]\r\nK=Caf\xE9 \x80\r\n", "[S]\r\nK=Caff\xC3\xA8 \xE2\x82\xAC\r\n");
        QVERIFY(load());
        // Each column holds its file's text decoded on its own.
        QCOMPARE(m_table->TextMatrix(2, 0), QStringLiteral(u"Café €"));
        QCOMPARE(m_table->TextMatrix(2, 1), QStringLiteral(u"Caffè €"));
    }

    void bringsBackTheBookmark_data()
    {
        QTest::addColumn<QByteArray>("bookmark");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("clicked");
        // Four nodes: [S], A, B, C.
        QTest::newRow("last row") << QByteArray("4") << 4 << true;
        QTest::newRow("beyond the last") << QByteArray("5") << 1 << true;
        QTest::newRow("zero") << QByteArray("0") << 2 << false;
        QTest::newRow("negative") << QByteArray("-3") << 2 << false;
        QTest::newRow("not a number") << QByteArray("abc") << 2 << false;
        QTest::newRow("absent") << QByteArray() << 2 << false;
    }

    void bringsBackTheBookmark()
    {
        QFETCH(QByteArray, bookmark);
        QFETCH(int, row);
        QFETCH(bool, clicked);
        writeJob("[S]\r\nA=1\r\nB=2\r\nC=3\r\n", QByteArray());
        if (!bookmark.isEmpty())
            setBookmark(bookmark);
        QVERIFY(load());
        QCOMPARE(m_window.currentRow, row);
        QCOMPARE(m_window.calls.contains(QStringLiteral("click %1").arg(row)), clicked);
        QCOMPARE(m_window.calls.contains(QStringLiteral("select %1").arg(row)), clicked);
    }

    void drivesTheWindowInOrder()
    {
        writeJob("[One]\r\nA=1\r\n[Two]\r\nB=2\r\n", QByteArray());
        setBookmark("4");
        QVERIFY(load());
        // The window is made busy and frozen and its panes are turned off before any rows are
        // added. Each section caption is set as it is read, then the grid goes to row 2 and the
        // bookmark is shown, selected and clicked. Only then is everything turned back on, the
        // caption reset and the focus given.
        const QStringList expected = {
            QStringLiteral("busy 1"),          QStringLiteral("freeze"),      QStringLiteral("panes 0"),
            QStringLiteral("caption One"),     QStringLiteral("caption Two"), QStringLiteral("row 2"),
            QStringLiteral("show 4,1"),        QStringLiteral("select 4"),    QStringLiteral("click 4"),
            QStringLiteral("busy 0"),          QStringLiteral("panes 1"),     QStringLiteral("unfreeze"),
            QStringLiteral("caption Quillby"), QStringLiteral("focus")};
        QCOMPARE(m_window.calls, expected);
    }

    void missingOriginalChangesNothing()
    {
        writeJob("[S]\r\nA=1\r\n", QByteArray());
        QVERIFY(load());
        QVERIFY(QFile::remove(m_job.OriginalFile));
        // A load that cannot read the original makes no window call and leaves the rows and nodes
        // of the previous load as they were: the header, [S] and A.
        QVERIFY(!load());
        QVERIFY(m_window.calls.isEmpty());
        QCOMPARE(m_table->Rows(), 3);
        QCOMPARE(m_tree->Count(), 2);
    }

    void emptyOriginalLeavesOnlyTheHeader()
    {
        writeJob(QByteArray(), QByteArray());
        QVERIFY(load());
        QCOMPARE(m_table->Rows(), 1);
        QCOMPARE(m_tree->Count(), 0);
        // With no rows, only the header is left; its second column is titled Translation.
        QCOMPARE(m_table->TextMatrix(0, 1), QStringLiteral("Translation"));
    }

    void secondLoadLeavesNothingOfTheFirst()
    {
        writeJob("[Big]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\n", QByteArray());
        QVERIFY(load());
        // A colour set by hand on the first load must not outlive the second load.
        m_table->Cell(TranslationTable::ForeColour, 2, 1, RowColours::EditedColour);

        writeJob("[Small]\r\nA=1\r\n", "[Small]\r\nA=uno\r\n");
        QVERIFY(load());
        QCOMPARE(m_table->Rows(), 3);
        QCOMPARE(m_tree->Count(), 2);
        QCOMPARE(m_tree->Text(1), QStringLiteral("Small"));
        QCOMPARE(m_table->TextMatrix(2, 1), QStringLiteral("uno"));
        QCOMPARE(m_table->cellAt(2, 1).foreColour, Default);

        // Loading the same job again gives the same rows.
        QVERIFY(load());
        QCOMPARE(m_table->Rows(), 3);
        QCOMPARE(m_table->TextMatrix(1, 0), QStringLiteral("[Small]"));
    }

    void loadsMoreRowsThanSixteenBitsCount()
    {
        QByteArray original = "[S]\r\n";
        // 70000 rows, more than a 16-bit count can hold.
        const int keys = 70000;
        for (int i = 0; i < keys; ++i)
            original += "K" + QByteArray::number(i) + "=v\r\n";
        writeJob(original, QByteArray());
        m_window.readingPercents.clear();
        QVERIFY(load());
        // The window heard how far the reading came while it waited, never backwards.
        for (qsizetype i = 0; i < m_window.readingPercents.size(); ++i) {
            // Each reported percent is between 0 and 100 and never less than the one before.
            QVERIFY(m_window.readingPercents[i] >= 0 && m_window.readingPercents[i] <= 100);
            if (i > 0)
                QVERIFY(m_window.readingPercents[i] >= m_window.readingPercents[i - 1]);
        }
        QCOMPARE(m_tree->Count(), keys + 1);
        // One node per key plus the section. The table adds the header row to that.
        QCOMPARE(m_table->Rows(), keys + 2);
        QCOMPARE(m_tree->Text(keys + 1), QStringLiteral("K%1").arg(keys - 1));
        QCOMPARE(m_tree->Parent(keys + 1), 1);
    }
};

// Runs the tests without a GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(JobLoaderTest)
#include "tst_jobloader.moc"
