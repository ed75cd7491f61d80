/*
 * Drives the translation editor's main window through simulated keys, mouse clicks, clipboard
 * pastes, drag and drop and input method events, then checks the translated file's bytes, the
 * grid's cell texts and colours, the job store's row states and the message boxes recorded in
 * m_recorder. Before each test, init writes the fixture job's settings and starts a fresh window.
 * Small helpers type into a cell, focus the edit box, set move-after-Enter and make the translated
 * file read-only. Focus changes, editor openings and row moves arrive through the event loop, so
 * many checks poll with QTRY_* or flush events first. m_recorder.answer decides what a question
 * box returns.
 */
#include "WindowTest.h"

#include "app/MessageBox.h"
#include "grid/Grid.h"
#include "job/JobStore.h"
#include "job/ShownText.h"
#include "mainwindow/FileChangedBar.h"
#include "mainwindow/RowEditing.h"
#include "models/SectionTree.h"
#include "session/EditSession.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

// Rows of the fixture job: 1 [General], 2 Title, 3 OK, 4 Cancel, 5 [Empty], 6 [Menu], 7 Open, 8 Save.
class RowEditingTest : public test::WindowTest
{
    Q_OBJECT

private:
    // The first QLineEdit under the grid is taken as the open cell editor, so null means no cell
    // edit is open; the tests use this to see editors open and close.
    QWidget* editor() const { return grid()->findChild<QLineEdit*>(); }

    void typeInCell(int row, const QString& text) { test::typeInCell(*grid(), row, text); }

    // Later tests count on focusing this way selecting the box's whole text, so typed, pasted or
    // deleted text replaces it rather than adding to it.
    void focusBox()
    {
        box()->setFocus(Qt::MouseFocusReason);
        // Focus can arrive only after events are handled, so the check polls instead of testing
        // once.
        QTRY_VERIFY(box()->hasFocus());
    }

    // The menMoveDown action is triggered only when the current setting differs, because each
    // trigger flips it; triggering unconditionally would turn off a setting that already matches.
    void setMoveAfterEnter(bool on)
    {
        if (m_window->MoveAfterEnter() != on)
            m_window->findChild<QAction*>(QStringLiteral("menMoveDown"))->trigger();
    }

    void makeTranslationReadOnly()
    {
        settleWrites(); // a write still running would put back the permissions it found
        // Only the read bits for owner and group remain, so the window's next write to the
        // translated file fails.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }

    // Loads the job again on another translated file.
    void reloadWith(const QByteArray& translation)
    {
        // The new bytes go to disk first, then reloadJob makes the window read them as the job's
        // translation.
        QVERIFY(test::writeBytes(m_job->translation(), translation));
        m_window->reloadJob();
    }

    // Everything queued so far (a Down arrow after Enter, for instance) has been handled.
    static void settle()
    {
        // Handling one posted event can post another, such as Enter posting a Down arrow that then
        // moves the row and refreshes the panes, so three rounds of posting and processing are
        // run.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Reads the state kept by the job store, which is separate from how the grid cell looks.
    RowState stateOf(int row) const { return m_window->jobStore()->row(row).state; }

private slots:
    void init()
    {
        WindowTest::init();
        // Settings are written before startWindow so the window opens on the fixture job; a failed
        // start fails the test at once.
        m_job->writeSettings();
        QVERIFY(startWindow());
    }

    // Worked cases: row 2 with moving on goes to row 3 after Enter; with moving off it stays on 2;
    // row 8 (Save) is the last row, so it stays even with moving on, and its key has no line in
    // the fixture translation, so the write adds one.
    void enterInACellWritesAtOnce_data()
    {
        QTest::addColumn<bool>("moveAfterEnter");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("nextRow");

        QTest::newRow("replace, move on")
            << true << 2 << JobFixture::translationWithLine("Finestra principale", "Titolo") << 3;
        QTest::newRow("replace, move off")
            << false << 2 << JobFixture::translationWithLine("Finestra principale", "Titolo") << 2;
        QTest::newRow("new key, last row stays")
            << true << 8 << JobFixture::translationWithLine("Open=Apri file\r\n", "Save=Titolo\r\n") << 8;
    }

    void enterInACellWritesAtOnce()
    {
        QFETCH(bool, moveAfterEnter);
        QFETCH(int, row);
        QFETCH(QByteArray, expected);
        QFETCH(int, nextRow);
        // Moving after Enter is on unless turned off, so only the "move off" case triggers the
        // action once to flip it.
        if (!moveAfterEnter)
            m_window->findChild<QAction*>(QStringLiteral("menMoveDown"))->trigger();

        typeInCell(row, QStringLiteral("Titolo"));
        // The bytes are compared right after the typing, with no wait, because an Enter in a cell
        // is expected to write at once.
        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        QCOMPARE(grid()->TextMatrix(row, 1), QStringLiteral("Titolo"));
        QCOMPARE(grid()->table()->cellAt(row, 1).foreColour, RowColours::EditedColour);
        // The move to the next row comes through a queued event, so the row is polled.
        QTRY_COMPARE(grid()->Row(), nextRow);
        // After the move the box must show the text of the row now current, not the row just
        // edited.
        QCOMPARE(box()->toPlainText(), grid()->TextMatrix(nextRow, 1));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    // Row 3 starts as "OK=OK", shown in the untranslated colour; editing it away and back must
    // write both times and leave the edited colour, both from a cell and from the box.
    void anEditBackToAnEarlierTextIsWritten()
    {
        setMoveAfterEnter(false);
        typeInCell(3, QStringLiteral("Va bene"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("OK=OK", "OK=Va bene"));
        typeInCell(3, QStringLiteral("OK")); // the row never changed in between
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::EditedColour);

        // The same in the box.
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Va bene"));
        QTest::keyClick(box(), Qt::Key_Return);
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("OK"));
        QTest::keyClick(box(), Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void anUnchangedEditWritesNothing()
    {
        // F2 opens the editor and Return closes it without any change, so no write happens and row
        // 3 keeps the untranslated colour it had.
        QVERIFY(grid()->SetRow(3));
        QTest::keyClick(grid(), Qt::Key_F2);
        QTRY_VERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::UntranslatedColour);
    }

    // Row 5 is the [Empty] section header; text typed into it is dropped, the cell empties again
    // and the file is untouched.
    void aSectionRowIsEmptiedAgain()
    {
        typeInCell(5, QStringLiteral("x"));
        QCOMPARE(grid()->TextMatrix(5, 1), QString());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    // Model index rows lie one below grid rows, so index(1, 0) is grid row 2 (Title) in the
    // original column; typing, F2 and a double click must all fail to open an editor there.
    void theOriginalColumnCannotBeEdited()
    {
        grid()->setCurrentIndex(grid()->table()->index(1, 0));
        QTest::keyClicks(grid(), QStringLiteral("x"));
        QTest::keyClick(grid(), Qt::Key_F2);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                           grid()->visualRect(grid()->table()->index(1, 0)).center());
        QVERIFY(!editor());
        QCOMPARE(grid()->TextMatrix(2, 0), QStringLiteral("Main window"));
    }

    // Cases cover a key row, a non-ASCII reference read back as UTF-16, a key with no reference
    // text and a section row, whose path is the section name and whose original is the bracketed
    // header.
    void panesFollowTheCurrentRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("reference");
        QTest::newRow("key") << 2 << "General\\Title"
                             << "Main window"
                             << "Hauptfenster";
        QTest::newRow("non-ASCII reference") << 7 << "Menu\\Open"
                                             << "Open file" << QStringLiteral(u"Datei öffnen");
        QTest::newRow("no reference") << 3 << "General\\OK"
                                      << "OK"
                                      << "";
        QTest::newRow("section") << 6 << "Menu"
                                 << "[Menu]"
                                 << "";
    }

    void panesFollowTheCurrentRow()
    {
        QFETCH(int, row);
        // Setting the row must update the path label, the original pane, the box, the reference in
        // the status bar, the tree's current node and the row the edit rules work on.
        QVERIFY(grid()->SetRow(row));
        QTEST(m_window->findChild<QLabel*>(QStringLiteral("LabelPath"))->text(), "path");
        QTEST(m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtOriginal"))->toPlainText(), "original");
        QCOMPARE(box()->toPlainText(), grid()->TextMatrix(row, 1));
        QTEST(m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"))->text(), "reference");
        QCOMPARE(m_window->sectionTree()->nodeOfIndex(tree()->currentIndex()), row);
        // A row counts as a key row exactly when its tree node is not a root, so section rows give
        // false here.
        const bool keyRow = !m_window->sectionTree()->isRoot(row);
        QCOMPARE(m_window->rowEditing()->rules().boxRow(), row);
        QCOMPARE(m_window->jobStore()->isKeyRow(row), keyRow);
    }

    void clickingATreeNodeMovesTheRowAndKeepsTheFocus()
    {
        // F1 shows the section tree; it is expanded so node 7 has a visible rectangle to click.
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QTRY_VERIFY(tree()->isVisible());
        tree()->expandAll();
        tree()->setFocus();
        QTRY_VERIFY(tree()->hasFocus());
        const QModelIndex node = m_window->sectionTree()->indexOfNode(7);
        // Clicking node 7 (Open) must move the grid to row 7 while the focus stays in the tree,
        // and the box must show that row's translation.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(node).center());
        QTRY_COMPARE(grid()->Row(), 7);
        QVERIFY(tree()->hasFocus());
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file"));
    }

    // Escape must put back row 2's stored text with the cursor at its end, and leaving the box
    // afterwards must write nothing.
    void escapeInTheBoxRestores()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("zzz"));
        QTest::keyClick(box(), Qt::Key_Escape);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Finestra principale"));
        QCOMPARE(box()->textCursor().position(), box()->toPlainText().size());
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    // Return in the box writes and hands the focus to the grid, but the row stays 2 even though
    // moving after Enter is on by default.
    void enterInTheBoxCommitsAndFocusesTheGrid()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo")); // replaces the selected text
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Titolo"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::EditedColour);
    }

    // The row changes to 4 while the box still holds text typed for row 2; leaving must write that
    // text to row 2 and leave row 4's Cancel alone.
    void leavingTheBoxCommitsToTheRowTypedFor()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo"));
        QVERIFY(grid()->SetRow(4)); // as Find would, while the box still has the focus
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Titolo"));
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Cancel"));
    }

    // With the whole text selected, Delete empties the box; leaving an empty box writes nothing
    // and the file keeps its original line.
    void emptyingTheBoxAndLeavingWritesNothing()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClick(box(), Qt::Key_Delete);
        QVERIFY(box()->toPlainText().isEmpty());
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    // Two ways a write fails: the file is read-only, or the value holds a line break, which the
    // test expects to be refused the same way.
    void aFailedWriteIsNeverShownAsSaved_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("read-only file") << true << "Titolo";
        QTest::newRow("line break") << false << "Riga uno\nRiga due";
    }

    void aFailedWriteIsNeverShownAsSaved()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        if (readOnly)
            QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(grid()->SetRow(2));
        focusBox();
        // insertPlainText puts the text in without key presses, so no key handling sees the line
        // break.
        box()->insertPlainText(text); // as a paste would
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());
        // Any write still running is finished before the messages and file are checked.
        settleWrites();

        // Exactly one critical message, naming the translated file, is expected; the cell keeps
        // the text but never the edited colour.
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.contains(m_job->translation()));
        QCOMPARE(m_recorder->messages[0].icon, QMessageBox::Critical);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(grid()->table()->cellAt(2, 1).foreColour != RowColours::EditedColour);
        QCOMPARE(grid()->TextMatrix(2, 1), text); // kept, to be fixed or copied
    }

    // Three ways text reaches the box with no key presses: the clipboard, a drop and an input
    // method commit.
    void textPutIntoTheBoxWithoutKeysIsCommitted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste") << "paste";
        QTest::newRow("drop") << "drop";
        QTest::newRow("input method") << "input method";
    }

    void textPutIntoTheBoxWithoutKeysIsCommitted()
    {
        QFETCH(QString, how);
        QVERIFY(grid()->SetRow(2));
        focusBox(); // selects all, so that what comes in replaces it
        const QString text = QStringLiteral("Titolo");
        if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(text);
            box()->paste(); // what the box's context menu does
        } else if (how == QLatin1String("drop")) {
            // The box is cleared first so that the dropped text is its whole content when compared
            // below.
            box()->clear();
            QMimeData data;
            data.setText(text);
            const QPoint at = box()->viewport()->rect().center();
            // Enter, move and drop are sent in that order straight to the viewport, as a real drag
            // delivers them.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box()->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box()->viewport(), &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box()->viewport(), &drop);
        } else {
            // Only a commit string is set, with no preedit text, so the text arrives as one
            // finished input.
            QInputMethodEvent composed;
            composed.setCommitString(text);
            QCoreApplication::sendEvent(box(), &composed);
        }
        QCOMPARE(box()->toPlainText(), text);
        QTest::keyClick(box(), Qt::Key_Tab); // leaves the box
        QTRY_VERIFY(!box()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
        QCOMPARE(grid()->TextMatrix(2, 1), text);
    }

    // The pasted text is never committed by a key; a reload and later a close must each write what
    // the box holds, giving Titolo and then Annulla in the final bytes.
    void aPendingBoxEditIsWrittenBeforeAReloadAndAtClose()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QGuiApplication::clipboard()->setText(QStringLiteral("Titolo"));
        box()->paste();
        // The reload runs while the box still has the focus and its edit is uncommitted.
        m_window->reloadJob();
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));

        QVERIFY(grid()->SetRow(4));
        focusBox();
        QGuiApplication::clipboard()->setText(QStringLiteral("Annulla"));
        box()->paste();
        m_window->close();
        QUILLBY_COMPARE_BYTES(translationBytes(),
                              "[General]\r\nTitle=Titolo\r\nOK=OK\r\nCancel=Annulla\r\n[Menu]\r\nOpen=Apri file\r\n");
    }

    // Opening a menu or activating another window must not count as leaving the box: nothing is
    // written, the focus comes back and typing goes on.
    void aMenuOrAnotherWindowIsNoLeavingOfTheBox()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Tito"));

        // The File menu opens and closes while the translator types.
        QMenu* file = m_window->findChild<QMenu*>(QStringLiteral("menFile"));
        QMenuBar* bar = m_window->menuBar();
        // A click at the centre of the File title in the menu bar opens the menu as a user would.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        QTRY_VERIFY(file->isVisible());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        // The first Escape closes the popup and the second leaves the menu bar, so the focus can
        // return to the box.
        QTest::keyClick(file, Qt::Key_Escape);
        QTest::keyClick(m_window->menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(!file->isVisible());
        QTRY_VERIFY(box()->hasFocus());

        // Another window comes and goes.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        other.close();
        m_window->activateWindow();
        QTRY_VERIFY(box()->hasFocus());

        // Nothing was selected on the way back, so typing goes on where it stopped.
        QTest::keyClicks(box(), QStringLiteral("lo"));
        QCOMPARE(box()->toPlainText(), QStringLiteral("Titolo"));
        QTest::keyClick(box(), Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
    }

    // The same check for the cell editor: the editor opened by typing T must survive a menu, keep
    // the focus and write only on Return.
    void aMenuIsNoLeavingOfTheCellEditor()
    {
        QVERIFY(grid()->SetRow(2));
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        // Typing a letter on the grid opens the cell editor with that letter, so the rest of the
        // word goes to the editor.
        QTest::keyClicks(grid(), QStringLiteral("T"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("ito"));

        QMenu* file = m_window->findChild<QMenu*>(QStringLiteral("menFile"));
        QMenuBar* bar = m_window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        QTRY_VERIFY(file->isVisible());
        QTest::keyClick(file, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(!file->isVisible());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(editor());
        QTRY_VERIFY(editor()->hasFocus());

        QTest::keyClicks(editor(), QStringLiteral("lo"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
    }

    // After a failed write the pending move to the next row is dropped: the grid stays on row 2,
    // keeps the typed text and the row is marked NotSaved.
    void aFailedWriteStopsTheMoveAndStaysOnItsRow()
    {
        setMoveAfterEnter(true);
        makeTranslationReadOnly();
        typeInCell(2, QStringLiteral("Titolo"));
        settle();
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Titolo"));
        QCOMPARE(box()->toPlainText(), QStringLiteral("Titolo"));
        QCOMPARE(stateOf(2), RowState::NotSaved);

        // With the file writable again, moving on and leaving write nothing under another key.
        QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        focusBox();
        QTest::keyClick(box(), Qt::Key_Tab);
        // Leaving the box and moving down must not write row 2's unsaved text under row 3's key,
        // so the file and row 3 stay as they were.
        QTest::keyClick(grid(), Qt::Key_Down);
        settle();
        QCOMPARE(grid()->Row(), 3);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("OK"));
    }

    // The retry after a failed write is tried both from the box and from the grid.
    void aRowNotSavedLooksSoUntilAWriteSucceeds_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::newRow("Enter in the box") << false;
        QTest::newRow("Enter in the grid") << true;
    }

    // A first write succeeds, then a second fails on the read-only file; the cell must show the
    // new text in none of the four known colours, with a tooltip naming the read-only cause, while
    // the file keeps the first edit.
    void aRowNotSavedLooksSoUntilAWriteSucceeds()
    {
        QFETCH(bool, inGrid);
        setMoveAfterEnter(false);
        typeInCell(2, QStringLiteral("Titolo"));
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::EditedColour);
        settleWrites();
        makeTranslationReadOnly();
        typeInCell(2, QStringLiteral("Titolo due"));
        QCOMPARE(m_recorder->messages.size(), 1);
        const TableCell cell = grid()->table()->cellAt(2, 1);
        QCOMPARE(cell.text, QStringLiteral("Titolo due"));
        for (const int colour : {RowColours::EditedColour, RowColours::UntranslatedColour, RowColours::ReplacedColour,
                                 RowColours::DefaultColour})
            QVERIFY(cell.foreColour != colour);
        // Model row 1 is grid row 2, whose tooltip carries the failure.
        const QString tip = grid()->table()->index(1, 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("read-only")), qPrintable(tip));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));

        // Enter on the row tries again, and a success clears the look.
        QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QWidget* target = box();
        if (inGrid) {
            grid()->SetFocus();
            target = grid();
        } else {
            focusBox();
        }
        QTRY_VERIFY(target->hasFocus());
        // Return on a row not saved retries the write; in the grid it must do so without opening a
        // cell editor.
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(!editor());
        // A successful retry adds no message, so the count stays at the one from the failure.
        QCOMPARE(m_recorder->messages.size(), 1);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo due"));
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::EditedColour);
        QVERIFY(grid()->table()->index(1, 1).data(Qt::ToolTipRole).toString().isEmpty());
        // Our own failed write and its retry are no other program's change.
        const auto* bar = m_window->findChild<FileChangedBar*>(); // made when first needed
        QVERIFY(!bar || !bar->isVisible());
    }

    // Two rows fail to save; closing must ask once, naming 2 translations, with No as the default;
    // No keeps the window open and Yes closes without writing.
    void closingWithRowsNotSavedAsks()
    {
        makeTranslationReadOnly();
        typeInCell(2, QStringLiteral("Titolo"));
        typeInCell(4, QStringLiteral("Annulla"));
        // The failure messages are cleared so that only the question at close is counted.
        m_recorder->messages.clear();

        m_recorder->answer = QMessageBox::No;
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_recorder->messages.size(), 1);
        const MessageBox::Message& asked = m_recorder->messages[0];
        QVERIFY2(asked.text.contains(QStringLiteral("2 translations")), qPrintable(asked.text));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::No);
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Annulla"));

        m_recorder->answer = QMessageBox::Yes;
        QVERIFY(m_window->close());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    // Typing on the original column neither moves the row nor opens an editor; after Right moves
    // to the translation column, typing Z opens one and Return writes Z.
    void typingOnTheOriginalColumnGoesNowhere()
    {
        setMoveAfterEnter(false);
        QVERIFY(grid()->SetRow(2));
        grid()->setCurrentIndex(grid()->table()->index(1, 0));
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClicks(grid(), QStringLiteral("O"));
        QCOMPARE(grid()->Row(), 2);
        QVERIFY(!editor());
        QTest::keyClick(grid(), Qt::Key_Right);
        QTest::keyClicks(grid(), QStringLiteral("Z"));
        QTRY_VERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Z"));
    }

    void anUnchosenTranslatedFileIsNoFile()
    {
        // The temporary folder becomes the working folder so that a file literally named Select
        // can be put there and checked afterwards.
        QTemporaryDir workingFolder;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingFolder.path()));
        QVERIFY(test::writeBytes(QStringLiteral("Select"), "[General]\r\nTitle=Letto da Select\r\n"));
        // The window is closed before the settings are rewritten, and started again so it reads
        // Trans and Alt set to Select.
        m_window->close();
        m_job->writeSettings();
        QVERIFY(test::writeBytes(m_job->settings(), "[frmTranslator]\r\nOriginal=" + m_job->original().toUtf8() +
                                                        "\r\nTrans=Select\r\nAlt=Select\r\n"));
        QVERIFY(startWindow());
        m_recorder->messages.clear();
        // The Title cell shows its original text, so nothing was read from the file named Select;
        // a later edit must give one message mentioning Select Job, leave the row NotSaved and
        // leave that file unchanged.
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Main window")); // nothing read from "Select"

        typeInCell(2, QStringLiteral("Titolo"));
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY2(m_recorder->messages[0].text.contains(QStringLiteral("Select Job")),
                 qPrintable(m_recorder->messages[0].text));
        QCOMPARE(stateOf(2), RowState::NotSaved);
        QVERIFY(grid()->table()->cellAt(2, 1).foreColour != RowColours::EditedColour);
        QUILLBY_COMPARE_BYTES(test::readBytes(QStringLiteral("Select")), "[General]\r\nTitle=Letto da Select\r\n");
        m_recorder->answer = QMessageBox::Yes; // close anyway
        m_window->close();
        QVERIFY(QDir::setCurrent(before));
    }

    // Values hold characters a translator would not type; each case says whether a typed change is
    // then checked too.
    void theBoxKeepsCharactersNobodyTyped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("changeable");
        QTest::newRow("no-break space") << QStringLiteral(u"Fichier\u00A0:") << true;
        QTest::newRow("line separator") << QStringLiteral(u"Riga\u2028due") << true;
        // The box breaks paragraphs there, as it does for a pasted line break, which no value holds.
        QTest::newRow("paragraph separator") << QStringLiteral(u"Riga\u2029due") << false;
        QTest::newRow("soft hyphen and tab") << QStringLiteral(u"Fi\u00ADnestra\tx") << true;
    }

    // The value is loaded, then the box is entered and left twice, once by Escape then Return and
    // once by Tab; the file must stay byte for byte the same, the row Translated and no message
    // shown.
    void theBoxKeepsCharactersNobodyTyped()
    {
        QFETCH(QString, value);
        QFETCH(bool, changeable);
        const QByteArray bytes = "[General]\r\nTitle=" + value.toUtf8() + "\r\n";
        reloadWith(bytes);
        QVERIFY(grid()->SetRow(2));
        QTest::mouseClick(box()->viewport(), Qt::LeftButton);
        QTRY_VERIFY(box()->hasFocus());
        // Escape restores the loaded text and Return commits it unchanged, which must not rewrite
        // the value.
        QTest::keyClick(box(), Qt::Key_Escape);
        QTest::keyClick(box(), Qt::Key_Return); // focuses the grid
        QTRY_VERIFY(grid()->hasFocus());
        QTest::mouseClick(box()->viewport(), Qt::LeftButton);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Tab);
        QTRY_VERIFY(!box()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), bytes);
        QCOMPARE(stateOf(2), RowState::Translated);
        QVERIFY(m_recorder->messages.isEmpty());

        if (!changeable)
            return;
        // A real change keeps every other character as it was.
        focusBox();
        // Appending one character at the end must write the value with every other character kept.
        QTest::keyClick(box(), Qt::Key_End);
        QTest::keyClicks(box(), QStringLiteral("!"));
        QTest::keyClick(box(), Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(), "[General]\r\nTitle=" + value.toUtf8() + "!\r\n");
    }

    // 40000 characters exceed QLineEdit's default maximum length of 32767, yet must stay editable;
    // one character past ShownText::EditLimit must make the box read-only and give no cell editor.
    void longValuesStayWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("editable");
        QTest::newRow("beyond a line edit's default") << 40000 << true;
        QTest::newRow("too long to lay out") << int(ShownText::EditLimit) + 1 << false;
    }

    void longValuesStayWhole()
    {
        QFETCH(int, length);
        QFETCH(bool, editable);
        setMoveAfterEnter(false);
        const QByteArray value(length, 'x');
        reloadWith("[General]\r\nTitle=" + value + "\r\n");
        QVERIFY(grid()->SetRow(2));
        // The box is read-only exactly when the value is too long to edit, and it never wraps.
        QCOMPARE(box()->isReadOnly(), !editable);
        QCOMPARE(box()->lineWrapMode(), QPlainTextEdit::NoWrap);
        // The grid cell shows at most CellLimit + 1 characters, while the file keeps the whole
        // value.
        QVERIFY(grid()->table()->index(1, 1).data(Qt::DisplayRole).toString().size() <= ShownText::CellLimit + 1);

        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClick(grid(), Qt::Key_F2);
        QCOMPARE(editor() != nullptr, editable);
        QByteArray expected = value;
        if (editable) {
            QTest::keyClick(editor(), Qt::Key_End);
            QTest::keyClicks(editor(), QStringLiteral("y"));
            QTest::keyClick(editor(), Qt::Key_Return);
            QTRY_VERIFY(!editor());
            expected += 'y';
            QUILLBY_COMPARE_BYTES(translationBytes(), "[General]\r\nTitle=" + expected + "\r\n");
            // Where the box is editable it will add a z at the end as well, so the expected value
            // gets one too.
            expected += 'z';
        }
        focusBox();
        QTest::keyClick(box(), Qt::Key_End);
        QTest::keyClicks(box(), QStringLiteral("z")); // nothing, where the box is read-only
        QTest::keyClick(box(), Qt::Key_Tab);
        QTRY_VERIFY(!box()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), "[General]\r\nTitle=" + expected + "\r\n");
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void resetColorsAsksThenReloads_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes") << QMessageBox::Yes;
    }

    // Reset colours asks a warning question with No as default; Yes reloads, so row 3 keeps Va
    // bene but takes the default colour and the grid goes back to row 2, while No leaves the
    // edited colour and row 7.
    void resetColorsAsksThenReloads()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        typeInCell(3, QStringLiteral("Va bene"));
        QVERIFY(grid()->SetRow(7));
        m_recorder->answer = answer;
        m_window->findChild<QAction*>(QStringLiteral("menReset"))->trigger();

        QCOMPARE(m_recorder->messages.size(), 1);
        const MessageBox::Message& asked = m_recorder->messages[0];
        QCOMPARE(asked.text, QStringLiteral("Reset grid colors?"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::No);
        QCOMPARE(asked.icon, QMessageBox::Warning);
        const bool reloaded = answer == QMessageBox::Yes;
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("Va bene"));
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour,
                 reloaded ? RowColours::DefaultColour : RowColours::EditedColour);
        // A reload comes back to the bookmark (none is stored here), not to the row of the moment.
        QCOMPARE(grid()->Row(), reloaded ? 2 : 7);
    }

    // A cell edit still open when the job reloads must be written first, so the reloaded grid and
    // file both hold Annulla.
    void reloadingKeepsAnOpenCellEdit()
    {
        QVERIFY(grid()->SetRow(4));
        QTest::keyClicks(grid(), QStringLiteral("A"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("nnulla"));
        m_window->reloadJob();
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Annulla"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("OK=OK\r\n", "Cancel=Annulla\r\n"));
    }

    // Closing the window with a cell edit open must write the edit before the window goes.
    void closingCommitsAnOpenCellEdit()
    {
        QVERIFY(grid()->SetRow(4));
        QTest::keyClicks(grid(), QStringLiteral("A"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("nnulla"));
        m_window->close();
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("OK=OK\r\n", "Cancel=Annulla\r\n"));
    }

    // Text typed into the box and never committed by a key must be written when the window closes.
    void closingCommitsWhatIsStillTyped()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo"));
        m_window->close();
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Finestra principale", "Titolo"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test; the moc include is
// needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(RowEditingTest)
#include "tst_rowediting.moc"
