/*
 * Drives the three batch commands (Global Replace on F5, Purge and Extract Different Only) through
 * the real window. Each test writes the job's files, starts the window, and presses keys or
 * triggers menu actions. It then checks the recorded message boxes, the translated file on disk
 * and the grid cells. The recorder answers Yes by default, so each command goes past its
 * confirmation.
 */
#include "FileDialogRecorder.h"
#include "WindowTest.h"

#include "grid/Grid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// Rows: 1 [General], 2 Title, 3 OK, 4 [Menu], 5 Open, 6 Save, 7 [Toolbar], 8 Open, 9 Again.
const QByteArray RepeatingOriginal = "[General]\r\n"
                                     "Title=Open file\r\n"
                                     "OK=OK\r\n"
                                     "[Menu]\r\n"
                                     "Open=Open file\r\n"
                                     "Save=Save file\r\n"
                                     "[Toolbar]\r\n"
                                     "Open=open file\r\n"
                                     "Again=Open file\r\n";

// Only two keys are translated: Title as "Apri file" and Menu Open as "Apri". This gives the F5
// tests one row to copy from, one translated row to overwrite and one untranslated row to fill.
const QByteArray RepeatingTranslation = "[General]\r\n"
                                        "Title=Apri file\r\n"
                                        "[Menu]\r\n"
                                        "Open=Apri\r\n";

} // namespace

// The three batch commands driven from the real window: its menu items, its boxes, its grid.
class BatchCommandsTest : public test::WindowTest
{
    Q_OBJECT

private:
    // HOME as it was before the test case; cleanupTestCase puts it back after the Extract tests
    // have pointed it at temporary folders.
    QByteArray m_home;

    // Runs a menu command through its QAction, found by object name, as a click on the item would.
    void trigger(const char* name) const { m_window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    // Both files are written before the window starts, so the window loads these bytes; the
    // defaults are the fixture's own job.
    void start(const QByteArray& original = JobFixture::OriginalBytes,
               const QByteArray& translation = JobFixture::TranslationBytes)
    {
        QVERIFY(test::writeBytes(m_job->original(), original));
        QVERIFY(test::writeBytes(m_job->translation(), translation));
        QVERIFY(startWindow());
    }

    // F5 goes to the grid, so the row is chosen and the grid focused first; QTRY_VERIFY waits
    // because the focus change arrives through the event loop.
    void pressF5On(int row)
    {
        QVERIFY(grid()->SetRow(row));
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClick(grid(), Qt::Key_F5);
    }

private slots:
    void initTestCase() { m_home = qgetenv("HOME"); }
    void cleanupTestCase() { qputenv("HOME", m_home); }

    void init()
    {
        WindowTest::init();
        // Yes lets every command past its question. The settings are written here, before any test
        // starts a window, because the window reads them when it starts.
        m_recorder->answer = QMessageBox::Yes;
        m_job->writeSettings();
    }

    // F5 on row 2, whose original "Open file" is translated as "Apri file". The originals of rows
    // 5 and 9 match exactly, so both get "Apri file" (2 substitutions). Row 8's "open file"
    // differs in case and is left alone.
    void f5ReplacesEveryIdenticalOriginal()
    {
        start(RepeatingOriginal, RepeatingTranslation);
        pressF5On(2);

        // One question before the change and one report after it, and nothing more.
        QCOMPARE(m_recorder->messages.size(), 2);
        const MessageBox::Message& asked = m_recorder->messages[0];
        QCOMPARE(asked.text, QStringLiteral("Replace: Open file\r\nWith: Apri file?"));
        QCOMPARE(asked.caption, QStringLiteral("Global Replace"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::Yes);
        QCOMPARE(asked.icon, QMessageBox::Question);
        const MessageBox::Message& told = m_recorder->messages[1];
        QCOMPARE(told.text, QStringLiteral("2 substitutions"));
        QCOMPARE(told.caption, QStringLiteral("Global Replace"));
        QCOMPARE(told.buttons, QMessageBox::Ok);
        QCOMPARE(told.icon, QMessageBox::Information);

        // Row 5's "Apri" is overwritten in place. Row 9, absent from the file, is written under a
        // new [Toolbar] section line.
        QUILLBY_COMPARE_BYTES(translationBytes(), QByteArray("[General]\r\nTitle=Apri file\r\n[Menu]\r\n"
                                                             "Open=Apri file\r\n[Toolbar]\r\nAgain=Apri file\r\n"));
        for (const int row : {2, 5, 9}) {
            QCOMPARE(grid()->TextMatrix(row, 1), QStringLiteral("Apri file"));
            QCOMPARE(grid()->table()->cellAt(row, 1).foreColour, RowColours::ReplacedColour);
        }
        QCOMPARE(grid()->TextMatrix(8, 1), QStringLiteral("open file")); // case differs: left alone
        QCOMPARE(grid()->table()->cellAt(8, 1).foreColour, RowColours::UntranslatedColour);
        // The cursor, the focus and the translation box all stay on the row F5 was pressed on.
        QCOMPARE(grid()->Row(), 2);
        QVERIFY(grid()->hasFocus());
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file"));
    }

    // Row 4 is the [Menu] section line, which has no translation to spread: no question is asked
    // and the file is untouched.
    void f5OnASectionRowChangesNothing()
    {
        start(RepeatingOriginal, RepeatingTranslation);
        pressF5On(4);
        QVERIFY(m_recorder->messages.isEmpty());
        QUILLBY_COMPARE_BYTES(translationBytes(), RepeatingTranslation);
    }

    void failedReplaceChangesNoCell()
    {
        start(RepeatingOriginal, RepeatingTranslation);
        // A read-only translated file cannot take the replacement, so the second message is a
        // Critical error. Rows 5 and 9 keep their old text and colours in the grid as well as on
        // disk.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        pressF5On(2);

        QCOMPARE(m_recorder->messages.size(), 2);
        const MessageBox::Message& told = m_recorder->messages[1];
        QCOMPARE(told.icon, QMessageBox::Critical);
        QVERIFY2(told.text.contains(QStringLiteral("read-only")), qPrintable(told.text));
        QUILLBY_COMPARE_BYTES(translationBytes(), RepeatingTranslation);
        QCOMPARE(grid()->TextMatrix(5, 1), QStringLiteral("Apri"));
        QCOMPARE(grid()->table()->cellAt(5, 1).foreColour, RowColours::DefaultColour);
        QCOMPARE(grid()->TextMatrix(9, 1), QStringLiteral("Open file"));
        QCOMPARE(grid()->table()->cellAt(9, 1).foreColour, RowColours::UntranslatedColour);
        QCOMPARE(grid()->Row(), 2);
    }

    // Purge runs while "Salva" is still only in the translation box for row 8. The typed text must
    // reach the file as Save=Salva; Cancel, absent from the fixture's file, is written with its
    // original text.
    void purgeKeepsWhatWasStillBeingTyped()
    {
        start();
        QVERIFY(grid()->SetRow(8));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), QStringLiteral("Salva"));
        trigger("menPurge");

        QCOMPARE(m_recorder->messages.size(), 2);
        QVERIFY(m_recorder->messages[0].text.startsWith(QStringLiteral("Purge translation file?\n\n")));
        QCOMPARE(m_recorder->messages[0].caption, QStringLiteral("Purge File"));
        QCOMPARE(m_recorder->messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(m_recorder->messages[0].icon, QMessageBox::Warning);
        QCOMPARE(m_recorder->messages[1].text, QStringLiteral("5 keys (2 are untranslated)"));
        QCOMPARE(m_recorder->messages[1].caption, QStringLiteral("Quillby"));
        QCOMPARE(m_recorder->messages[1].icon, QMessageBox::Information);
        QUILLBY_COMPARE_BYTES(translationBytes(), QByteArray("[General]\r\nTitle=Finestra principale\r\nOK=OK\r\n"
                                                             "Cancel=Cancel\r\n[Menu]\r\nOpen=Apri file\r\n"
                                                             "Save=Salva\r\n"));
        QCOMPARE(grid()->table()->cellAt(4, 1).foreColour, RowColours::UntranslatedColour);
        QCOMPARE(grid()->TextMatrix(8, 1), QStringLiteral("Salva"));
        // No override cursor is left behind once the command has finished.
        QVERIFY(!QApplication::overrideCursor());
    }

    // Another program rewrites the file after the window loaded it. Purge starts from the file on
    // disk: the colleague's Title survives, the comment line "; nota" is dropped, and the missing
    // Cancel and Save keys are added.
    void purgeKeepsAnotherProgramsChangeAndCtrlZPutsTheFileBack()
    {
        start();
        const QByteArray theirs = "[General]\r\nTitle=Finestra del collega\r\nOK=OK\r\n[Menu]\r\nOpen=Apri file\r\n"
                                  "; nota\r\n";
        QVERIFY(test::writeBytes(m_job->translation(), theirs));
        trigger("menPurge");

        QCOMPARE(m_recorder->messages.size(), 2);
        QCOMPARE(m_recorder->messages[0].text,
                 QStringLiteral("Purge translation file?\n\nIt removes 1 comment line.\nUndo (Ctrl+Z) puts the file "
                                "back as it was."));
        const QByteArray purged = "[General]\r\nTitle=Finestra del collega\r\nOK=OK\r\nCancel=Cancel\r\n[Menu]\r\n"
                                  "Open=Apri file\r\nSave=Save file\r\n";
        QUILLBY_COMPARE_BYTES(translationBytes(), purged);
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Finestra del collega"));

        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        // Ctrl+Z brings back the other program's bytes exactly, comment included, and Ctrl+Shift+Z
        // redoes the purge. Neither asks anything, as the unchanged message count shows.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), theirs);
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Cancel"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), purged);
        QCOMPARE(m_recorder->messages.size(), 2);
    }

    // Extract writes Temp.txt in the HOME folder with only the keys whose translation differs from
    // the original: Title and Open, hence "2 different keys". OK equals its original and is left
    // out, and the translated file is not changed.
    void extractWritesIntoTheHomeFolder()
    {
        QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        start();
        trigger("menExtract");

        const QString output = QDir(home.path()).filePath(QStringLiteral("Temp.txt"));
        QUILLBY_COMPARE_BYTES(test::readBytes(output),
                              QByteArray("[General]\r\nTitle=Finestra principale\r\n[Menu]\r\nOpen=Apri file\r\n"));
        QCOMPARE(m_recorder->messages.size(), 2);
        QCOMPARE(m_recorder->messages[0].text, QStringLiteral("Extract only different keys from translation?"));
        QCOMPARE(m_recorder->messages[0].caption, QStringLiteral("Extract Different Only"));
        QCOMPARE(m_recorder->messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(m_recorder->messages[1].text,
                 QStringLiteral("2 different keys extracted in the file ") + QDir::toNativeSeparators(output));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(!QApplication::overrideCursor());
    }
    // A Temp.txt that Extract did not write is asked about; Save opens the chooser in its
    // folder and the keys go to the file chosen there.
    void extractSavesElsewhereRatherThanReplaceAFileItDidNotWrite()
    {
        QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString output = QDir(home.path()).filePath(QStringLiteral("Temp.txt"));
        const QString chosen = QDir(home.path()).filePath(QStringLiteral("keys.lng"));
        const QByteArray mine = "my own notes\n";
        QVERIFY(test::writeBytes(output, mine));
        test::FileDialogRecorder files;
        files.answers = {chosen};
        // The overwrite question is the only one offering Save. Answering it with Save, and every
        // other question with Yes, takes the path of choosing another file.
        m_recorder->respond = [](const MessageBox::Message& message) {
            return message.buttons.testFlag(QMessageBox::Save) ? QMessageBox::Save : QMessageBox::Yes;
        };
        start();
        trigger("menExtract");

        // Three boxes: the Extract question, the question about the foreign Temp.txt, and the
        // report naming the chosen file.
        QCOMPARE(m_recorder->messages.size(), 3);
        const MessageBox::Message& question = m_recorder->messages[1];
        QVERIFY2(question.text.contains(QDir::toNativeSeparators(output)), qPrintable(question.text));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(question.defaultButton, QMessageBox::Cancel);
        QCOMPARE(files.requests.size(), 1);
        QVERIFY(files.requests[0].save);
        // The chooser is a save dialog opened in the folder that holds Temp.txt.
        QCOMPARE(files.requests[0].startPath, home.path());
        QUILLBY_COMPARE_BYTES(test::readBytes(output), mine);
        QUILLBY_COMPARE_BYTES(test::readBytes(chosen),
                              QByteArray("[General]\r\nTitle=Finestra principale\r\n[Menu]\r\nOpen=Apri file\r\n"));
        QCOMPARE(m_recorder->messages[2].text,
                 QStringLiteral("2 different keys extracted in the file ") + QDir::toNativeSeparators(chosen));
        // Only the user's Temp.txt and the chosen file are there; no other file is left in the
        // folder.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("keys.lng"), QStringLiteral("Temp.txt")}));
    }
};

QTEST_MAIN(BatchCommandsTest)
#include "tst_batchcommands.moc"
