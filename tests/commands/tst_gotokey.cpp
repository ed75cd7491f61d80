/*
 * Checks the go-to-key search and the command that asks for a name and moves to the row it finds.
 * One twelve-row job is read once in initTestCase into m_session and shared by every test, so no
 * test may edit it. GoToKey::findRow is checked alone against a table of start rows and typed
 * texts, where 0 means no match. GoToKeyCommand is then run against a RecordingPort that plays
 * back queued answers and records each request and event. One command object is also run several
 * times to show that it offers the last text again.
 */
#include "RecordingPort.h"
#include "TestFiles.h"

#include "commands/GoToKeyCommand.h"
#include "job/JobStore.h"
#include "session/JobSession.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;
using test::RecordingPort;

namespace {

// Rows: 1 [General], 2 Title, 3 OK, 4 [Menu], 5 Open, 6 " Save As ", 7 [ Toolbar ], 8 Open,
// 9 [Straße], 10 Größe, 11 [Paths], 12 Back\Slash.
const QByteArray Original = "[General]\r\n"
                            "Title=Quillby\r\n"
                            "OK=OK\r\n"
                            "[Menu]\r\n"
                            "Open=Open\r\n"
                            " Save As =Save as\r\n"
                            "[ Toolbar ]\r\n"
                            "Open=Open\r\n"
                            "[Stra\xC3\x9F"
                            "e]\r\n"
                            "Gr\xC3\xB6\xC3\x9F"
                            "e=Size\r\n"
                            "[Paths]\r\n"
                            "Back\\Slash=Back\r\n";

} // namespace

class GoToKeyTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    JobSession m_session;

private slots:
    // Runs once for the whole class, not before each test, so the row numbers in the data tables
    // hold in every case. A count of 12 confirms the file split as the row list above says. The
    // fixture's literals are cut right after a \x escape because a C++ hex escape takes every hex
    // digit that follows, and the next letter "e" would otherwise join it.
    void initTestCase()
    {
        Job job;
        job.OriginalFile = m_dir.filePath(QStringLiteral("en.lng"));
        job.TranslationFile = m_dir.filePath(QStringLiteral("it.lng"));
        QVERIFY(test::writeBytes(job.OriginalFile, Original));
        QVERIFY(m_session.read(job));
        QCOMPARE(m_session.store().rowCount(), 12);
    }

    // Rows are 1-based, and from 0 means no current row. The search starts after from, wraps round
    // and reaches from itself last. So from 8, Menu\Open ends at 5, and with Title only on row 2,
    // from 2 still gives 2. Names match without regard to case, after dropping spaces (not tabs)
    // around section and key. Text before a backslash can name the section, yet Back\Slash alone
    // still finds the key of that name.
    void findsTheNextRowNamed_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");

        QTest::newRow("plain key") << 1 << "Title" << 2;
        QTest::newRow("plain key behind the current row") << 5 << "Title" << 2;
        QTest::newRow("the only match is the current row") << 2 << "Title" << 2;
        QTest::newRow("section and key") << 1 << "Menu\\Open" << 5;
        QTest::newRow("section and key behind the current row") << 8 << "Menu\\Open" << 5;
        QTest::newRow("section with spaces in the file") << 1 << "Toolbar\\Open" << 8;
        QTest::newRow("key with spaces in the file") << 1 << "Save As" << 6;
        QTest::newRow("case and spaces") << 1 << "  menu \\ OPEN " << 5;
        QTest::newRow("case and spaces of a key alone") << 1 << " save as" << 6;
        QTest::newRow("full case mapping") << 1 << "STRASSE\\gr\u00F6\u00DFe" << 10;
        QTest::newRow("a tab is no space") << 1 << "\tTitle" << 0;
        QTest::newRow("backslash in the key") << 1 << "Back\\Slash" << 12;
        QTest::newRow("backslash in the key, with its section") << 1 << "Paths\\Back\\Slash" << 12;

        // Open stands in Menu (5) and Toolbar (8).
        QTest::newRow("two sections, no current row") << 0 << "Open" << 5;
        // Open is on rows 5 and 8: from 3 or 6 the next match ahead is taken, and from 8 or 10 the
        // search wraps back to 5.
        QTest::newRow("two sections, from before them") << 3 << "Open" << 5;
        QTest::newRow("two sections, from the first") << 5 << "Open" << 8;
        QTest::newRow("two sections, from between them") << 6 << "Open" << 8;
        QTest::newRow("two sections, from the second") << 8 << "Open" << 5;
        QTest::newRow("two sections, from after them") << 10 << "Open" << 5;

        // A section name alone, a section with nothing after the backslash, or a key found only
        // under another section finds nothing.
        QTest::newRow("section only") << 1 << "Menu" << 0;
        QTest::newRow("section with an empty key") << 1 << "Menu\\" << 0;
        QTest::newRow("key of another section") << 1 << "General\\Open" << 0;
        QTest::newRow("no such key") << 1 << "Close" << 0;
        QTest::newRow("empty") << 1 << "" << 0;
        QTest::newRow("spaces only") << 1 << "   " << 0;
    }

    void findsTheNextRowNamed()
    {
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(int, row);
        QCOMPARE(GoToKey::findRow(m_session.store(), from, text), row);
    }

    // Each case gives whether the dialog is cancelled, the text typed, the events the port must
    // record in order, and the box text expected, where an empty told means no box. A blank answer
    // ends as quietly as a cancel, while an unknown key beeps before telling why.
    void runGoesToTheRowOrSaysWhy_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("told");

        auto events = [](const char* names) { return QString::fromLatin1(names).split(QLatin1Char(',')); };
        QTest::newRow("found") << false << "menu\\open" << events("askText,goTo 5") << QString();
        QTest::newRow("not found") << false << "Close" << events("askText,beep,tell")
                                   << QStringLiteral("No key \"Close\" in the job.");
        QTest::newRow("cancelled") << true << QString() << events("askText") << QString();
        QTest::newRow("nothing typed") << false << "  " << events("askText") << QString();
    }

    void runGoesToTheRowOrSaysWhy()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QStringList, events);
        QFETCH(QString, told);

        // With row 1 current, "menu\open" reaches row 5 as in the search table. textAnswers holds
        // one answer per ask, and std::nullopt stands for a cancelled dialog.
        RecordingPort port;
        port.current = 1;
        port.textAnswers = {cancel ? std::nullopt : std::optional<QString>(answer)};
        GoToKeyCommand().run(m_session, port);

        QCOMPARE(port.events, events);
        QCOMPARE(port.textRequests.size(), 1);
        QCOMPARE(port.textRequests[0].prompt, QStringLiteral("Key name, or Section\\Key:"));
        QCOMPARE(port.textRequests[0].caption, QStringLiteral("Go to Key"));
        if (!told.isEmpty()) {
            QCOMPARE(port.host.boxes.size(), 1);
            QCOMPARE(port.host.boxes[0].text, told);
            QCOMPARE(port.host.boxes[0].caption, QStringLiteral("Go to Key"));
        }
    }

    // OK on the text offered again goes round the key's sections.
    void theTextIsOfferedAgain()
    {
        // Four asks: three answered "Open", the last cancelled. Rows 5, 8, 5 follow only if each
        // goTo moves the port's current row, so each run searches on from where the last one
        // stopped. The cancelled run moves nowhere, leaving three moves. The first ask offers no
        // text and later ones offer the last text typed.
        RecordingPort port;
        port.current = 1;
        port.textAnswers = {QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("Open"), std::nullopt};
        GoToKeyCommand command;
        for (int run = 0; run < 4; ++run)
            command.run(m_session, port);

        QCOMPARE(port.rowsGone, (QList<int>{5, 8, 5}));
        QCOMPARE(port.textRequests.size(), 4);
        QCOMPARE(port.textRequests[0].initial, QString());
        QCOMPARE(port.textRequests[1].initial, QStringLiteral("Open"));
        QCOMPARE(port.textRequests[3].initial, QStringLiteral("Open"));
    }
};

QTEST_GUILESS_MAIN(GoToKeyTest)
#include "tst_gotokey.moc"
