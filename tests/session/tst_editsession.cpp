/*
 * Tests the rules of editing, moving between rows and undo on a real JobSession, using the job
 * files in a temporary folder. Before each test, init writes the same original and translated
 * files, reads them into a fresh session, and resets the fake editor and the recording host. Each
 * test builds an EditSession, RowNavigator or UndoController over those shared members and checks
 * their effects: the file's bytes, the row states, the editor's row and box, and the host's boxes,
 * beeps and answers. To make a write fail, a test adds a store write check that refuses every
 * edit, and removes it by its id when later writes must succeed.
 */
#include "RecordingHost.h"
#include "TestFiles.h"

#include "commands/PurgeTranslationFile.h"
#include "job/ShownText.h"
#include "review/EditHistory.h"
#include "session/EditSession.h"
#include "session/EditorPort.h"
#include "session/JobSession.h"
#include "session/RowNavigator.h"
#include "session/SessionOptions.h"
#include "session/UndoController.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace quillby;

namespace {

// Turns a UTF-8 literal into a QString; every path and text in these tests goes through it.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The grid and the box as the rules see them: what was shown, and what the user typed.
class FakeEditor : public EditorPort
{
public:
    // The grid's current row. Tests set it directly to pick a starting row and read it back to see
    // where a move went.
    int row = 0;
    QString shown;
    QString typed;
    // Whether typed replaces shown. Set by type and cleared by showInBox.
    bool changed = false;
    bool editable = true;
    bool focusInBox = false;
    bool cellOpen = false;
    // Counts calls to undoInBox; the box's text does not change on those calls.
    int boxUndos = 0;
    // Counts calls to focusGrid.
    int gridFocus = 0;

    // Acts as typing in the box: boxText then returns text, and boxChanged reports a change if the
    // box is editable.
    void type(const QString& text)
    {
        typed = text;
        changed = true;
    }

    int currentRow() const override { return row; }
    // Always accepts the move, so a test reads where the navigation went from row.
    bool setCurrentRow(int to) override
    {
        row = to;
        return true;
    }
    void focusGrid() override { ++gridFocus; }
    bool editingCell() const override { return cellOpen; }
    QString boxText() const override { return changed ? typed : shown; }
    // A read-only box never reports a change, even when a test sets changed by hand.
    bool boxChanged() const override { return changed && editable; }
    // Showing a new text drops anything typed before it, just as a real box loses its edit when it
    // shows another row. The cursor is ignored.
    void showInBox(const QString& text, bool canEdit, Cursor) override
    {
        shown = text;
        editable = canEdit;
        changed = false;
    }
    void selectAllInBox() override {}
    // Typing needs both the focus and an editable box.
    bool typingInBox() const override { return focusInBox && editable; }
    void undoInBox(bool) override { ++boxUndos; }
};

} // namespace

// The rules of editing, navigation and undo, without a window: a real session on files
// of a temporary folder, a fake editor, a host that records its boxes.
class EditSessionTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object. init overwrites en.lng and it.lng in it before
    // every test function and every data row.
    QTemporaryDir m_dir;
    Job m_job;
    // Made again in init, so a write check or history from one test never reaches the next.
    std::unique_ptr<JobSession> m_session;
    FakeEditor m_editor;
    // Records the message boxes, questions and beeps, and hands out the answers a test queued.
    test::RecordingHost m_host;

    // The original, with CR LF endings. It has sections General and Menu and four keys, two of
    // them named Open.
    static constexpr char Original[] = "[General]\r\nTitle=Window\r\nOpen=Open\r\nSave=Save\r\n[Menu]\r\nOpen=Open\r\n";
    // Title is translated, Open has the same text as the original, Save and the Menu section are
    // missing, and there is one comment line.
    static constexpr char Translation[] = "[General]\r\nTitle=Finestra\r\nOpen=Open\r\n; kept by hand\r\n";

    // Reads the raw bytes, so comparisons also see line endings and comment lines.
    QByteArray translation() const { return test::readBytes(m_job.TranslationFile); }

    // A write check that refuses every write, as a full disk would.
    int refuseWrites()
    {
        // Returns the check's id for removeWriteCheck.
        return m_session->store().addWriteCheck(
            [](const QList<JobStore::Edit>&) { return Result::failure(s("No space left on device")); });
    }

private slots:
    // The files must be on disk before read. The host is set before read so that anything read
    // reports reaches a host.
    void init()
    {
        QVERIFY(test::writeBytes(m_dir.filePath(s("en.lng")), Original));
        QVERIFY(test::writeBytes(m_dir.filePath(s("it.lng")), Translation));
        m_job.OriginalFile = m_dir.filePath(s("en.lng"));
        m_job.TranslationFile = m_dir.filePath(s("it.lng"));
        m_job.ReferenceFile = Job::unchosenPath();
        m_session = std::make_unique<JobSession>();
        m_session->setHost(&m_host);
        QVERIFY(m_session->read(m_job));
        m_editor = FakeEditor();
        // Assignment keeps m_host at the same address, so the pointer the session holds stays
        // valid, and anything recorded during read is cleared.
        m_host = test::RecordingHost();
    }

    // Rows: 1 [General], 2 Title, 3 Open, 4 Save, 5 [Menu], 6 Open.
    void commitWritesOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writes");
        QTest::newRow("new text") << 2 << s("Titolo") << true;
        QTest::newRow("the text the file holds") << 2 << s("Finestra") << false;
        QTest::newRow("a section row") << 1 << s("x") << false;
        QTest::newRow("a key the file lacks") << 4 << s("Salva") << true;
    }

    // commit returns true even when it writes nothing. The expectation is checked twice, on the
    // file bytes and on the undo history, so a no-op commit must leave no undo step. No commit may
    // show a box.
    void commitWritesOnlyWhatChanged()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, writes);
        EditSession rules(*m_session, m_editor, m_host);
        QVERIFY(rules.commit(row, text));
        QCOMPARE(translation() != QByteArray(Translation), writes);
        QCOMPARE(m_session->history().canUndo(), writes);
        QVERIFY(m_host.boxes.isEmpty());
    }

    // A refused write makes commit return false, emits failed once, and leaves the file as it was.
    // The row becomes NotSaved and keeps the typed text. The one box names the key as section\key
    // and gives the check's error text.
    void aFailedCommitKeepsTheTextAndTellsWhy()
    {
        EditSession rules(*m_session, m_editor, m_host);
        QSignalSpy failed(&rules, &EditSession::failed);
        const int check = refuseWrites();
        QVERIFY(!rules.commit(2, s("Titolo")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(translation(), QByteArray(Translation));
        const JobRow& row = m_session->store().row(2);
        QCOMPARE(row.state, RowState::NotSaved);
        QCOMPARE(row.unsavedText, s("Titolo"));
        QCOMPARE(m_host.boxes.size(), 1);
        QVERIFY(m_host.boxes.first().text.contains(s("General\\Title")));
        QVERIFY(m_host.boxes.first().text.contains(s("No space left on device")));

        // The same text again is tried again, since the file does not hold it.
        m_session->store().removeWriteCheck(check);
        // The same text counts as a change again because it is compared with what the file holds,
        // not with the text kept from the failed try.
        QVERIFY(rules.commit(2, s("Titolo")));
        QCOMPARE(m_session->store().row(2).state, RowState::Edited);
        QVERIFY(translation().contains("Title=Titolo\r\n"));
    }

    // Enter on the row in the grid tries a failed write again with the text kept; on any
    // other row it writes nothing.
    void enterInTheGridTriesARowNotSavedAgain()
    {
        EditSession rules(*m_session, m_editor, m_host);
        // Row 3 is not NotSaved, so Enter there succeeds and writes nothing.
        QVERIFY(rules.enterInGrid(3));
        QCOMPARE(translation(), QByteArray(Translation));
        const int check = refuseWrites();
        QVERIFY(!rules.commit(2, s("Titolo")));
        // This failed retry is the second box; the first came from the failed commit.
        QVERIFY(!rules.enterInGrid(2));
        QCOMPARE(m_host.boxes.size(), 2);
        QCOMPARE(m_session->store().row(2).unsavedText, s("Titolo"));

        m_session->store().removeWriteCheck(check);
        QVERIFY(rules.enterInGrid(2));
        QCOMPARE(m_session->store().row(2).state, RowState::Edited);
        QVERIFY(translation().contains("Title=Titolo\r\n"));
    }

    void theBoxBelongsToItsRow()
    {
        EditSession rules(*m_session, m_editor, m_host);
        // Showing row 2 fills the box with the row's translation.
        rules.showRow(2);
        QCOMPARE(m_editor.shown, s("Finestra"));
        m_editor.type(s("Titolo"));
        // Moving on commits the box for the row it showed, not for the new one.
        rules.showRow(3);
        QCOMPARE(m_session->store().row(2).translation, s("Titolo"));
        QCOMPARE(m_editor.shown, s("Open"));
        QCOMPARE(rules.boxRow(), 3);

        // An emptied box is not written by leaving it, only by Enter.
        m_editor.type(QString());
        // Leaving with an empty box still returns true but writes nothing.
        QVERIFY(rules.commitBox());
        QCOMPARE(m_session->store().row(3).translation, s("Open"));
        // Enter without Ctrl writes the empty text and gives the focus back to the grid once.
        rules.enterInBox(false);
        QCOMPARE(m_session->store().row(3).translation, QString());
        QCOMPARE(m_editor.gridFocus, 1);

        // Escape shows the row's text again; a write of the row by others shows in the box.
        m_editor.type(s("typed"));
        // Escape drops what was typed and shows row 3's text, which is now empty.
        rules.revertBox();
        QCOMPARE(m_editor.boxText(), QString());
        // A store write to the shown row makes the box show the new text.
        QVERIFY(m_session->store().setTranslation(3, s("Apri")));
        QCOMPARE(m_editor.shown, s("Apri"));
    }

    void ctrlEnterMovesOnlyAfterAWrite_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("written") << false;
        QTest::newRow("refused") << true;
    }

    // The move to row 3 happens only after a write. A refused write leaves the grid on row 2 with
    // the row NotSaved. Ctrl+Enter never gives the focus back to the grid.
    void ctrlEnterMovesOnlyAfterAWrite()
    {
        QFETCH(bool, fails);
        EditSession rules(*m_session, m_editor, m_host);
        m_editor.row = 2;
        rules.showRow(2);
        if (fails)
            refuseWrites();
        m_editor.type(s("Titolo"));
        rules.enterInBox(true);
        QCOMPARE(m_editor.row, fails ? 2 : 3);
        QCOMPARE(m_session->store().row(2).state, fails ? RowState::NotSaved : RowState::Edited);
        QCOMPARE(m_editor.gridFocus, 0);
    }

    // Under a filter Ctrl+Enter goes to the next row the filter shows, never to a hidden one.
    void ctrlEnterGoesToTheNextRowShown_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("to");
        QTest::newRow("all rows") << int(RowFilter::All) << 5;
        QTest::newRow("untranslated") << int(RowFilter::Untranslated) << 6;
        QTest::newRow("edited, none after") << int(RowFilter::EditedThisRun) << 4;
    }

    // From row 4, after its write: with all rows shown the next row is 5. Under the untranslated
    // filter it is 6. Under the edited-this-run filter no later row is edited, so the grid stays
    // on 4.
    void ctrlEnterGoesToTheNextRowShown()
    {
        QFETCH(int, filter);
        m_session->options().setFilter(RowFilter::Mode(filter));
        EditSession rules(*m_session, m_editor, m_host);
        m_editor.row = 4;
        rules.showRow(4);
        m_editor.type(s("Salva"));
        rules.enterInBox(true);
        QTEST(m_editor.row, "to");
        QCOMPARE(m_session->store().row(4).translation, s("Salva"));
    }

    void nextUntranslatedPassesOverRowsTheFilterHides()
    {
        // The text equals the original, so row 6 counts as edited this run and still as
        // untranslated.
        QVERIFY(m_session->store().setTranslation(6, s("Open"))); // edited, still untranslated
        m_session->options().setFilter(RowFilter::EditedThisRun);
        m_editor.row = 1;
        // From row 1 the next untranslated row shown is 6, found without going round, so there is
        // no beep.
        RowNavigator(*m_session, m_editor, m_host).goToUntranslated(true);
        QCOMPARE(m_editor.row, 6); // not 3, which the filter hides
        QCOMPARE(m_host.beeps, 0);
    }

    // A row reached by Ctrl+Enter keeps a flag. With the flag true, goToUntranslated counts row 3
    // itself and stays there. With false it moves on to 4. Showing another row clears the flag for
    // both rows.
    void aRowReachedByACommitCountsForTheNextUntranslated()
    {
        EditSession rules(*m_session, m_editor, m_host);
        RowNavigator navigator(*m_session, m_editor, m_host);
        m_editor.row = 2;
        rules.showRow(2);
        m_editor.type(s("Titolo"));
        rules.enterInBox(true);
        QCOMPARE(m_editor.row, 3);
        QVERIFY(rules.reachedByCommit(3));
        rules.showRow(3); // the move's own row change keeps it
        QVERIFY(rules.reachedByCommit(3));
        navigator.goToUntranslated(true, rules.reachedByCommit(3));
        QCOMPARE(m_editor.row, 3);
        navigator.goToUntranslated(true, false);
        QCOMPARE(m_editor.row, 4);
        rules.showRow(4);
        QVERIFY(!rules.reachedByCommit(3));
        QVERIFY(!rules.reachedByCommit(4));
    }

    void aTextTooLongToLayOutIsNotEditedInTheBox()
    {
        // One character past EditLimit, so the box must show the text read-only.
        const QString huge(ShownText::EditLimit + 1, QLatin1Char('x'));
        QVERIFY(m_session->store().setTranslation(2, huge));
        EditSession rules(*m_session, m_editor, m_host);
        rules.showRow(2);
        QVERIFY(!rules.boxEditable());
        m_editor.changed = true; // a read-only box cannot change; nothing may be written
        // Leaving the box still returns true, and the long translation stays as it was.
        QVERIFY(rules.commitBox());
        QCOMPARE(m_session->store().row(2).translation, huge);
    }

    void nextUntranslatedGoesRoundWithABeep_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("beeps");
        // Untranslated: 3 Open, 4 Save, 6 Open.
        QTest::newRow("down from the top") << 1 << true << 3 << 0;
        // From 6 going down there is no untranslated row after it, so the search goes round to 3
        // and beeps once.
        QTest::newRow("down from the last") << 6 << true << 3 << 1;
        QTest::newRow("up from the first") << 3 << false << 6 << 1;
        // Going up from 6 reaches 4 directly, with no beep.
        QTest::newRow("up") << 6 << false << 4 << 0;
    }

    void nextUntranslatedGoesRoundWithABeep()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        m_editor.row = from;
        RowNavigator navigator(*m_session, m_editor, m_host);
        navigator.goToUntranslated(forward);
        QTEST(m_editor.row, "to");
        QTEST(m_host.beeps, "beeps");
    }

    void aMarkedKeyIsNoLongerUntranslated()
    {
        // A mark makes an untranslated row count as done. From row 2, the next untranslated row is
        // then 4, not 3.
        QVERIFY(m_session->setMarked(3, true));
        QVERIFY(m_session->isDone(3));
        m_editor.row = 2;
        RowNavigator(*m_session, m_editor, m_host).goToUntranslated(true);
        QCOMPARE(m_editor.row, 4);
        QVERIFY(!m_session->setMarked(2, true)); // a translated key takes no mark
    }

    // typingInBox sets the box's focus and boxChanged sets its changed flag. The cases: undo from
    // the grid undoes history, a changed box takes its own undo, a focused box with nothing typed
    // undoes history, and an open cell editor undoes nothing.
    void undoTakesTheRightStep_data()
    {
        QTest::addColumn<bool>("typingInBox");
        QTest::addColumn<bool>("boxChanged");
        QTest::addColumn<bool>("cellOpen");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<int>("boxUndos");
        QTest::newRow("from the grid") << false << false << false << true << 0;
        QTest::newRow("typing in the box") << true << true << false << false << 1;
        // Right after Ctrl+Enter the box has the focus but no change of its own.
        QTest::newRow("in the box, nothing typed") << true << false << false << true << 0;
        QTest::newRow("a cell editor open") << false << false << true << false << 0;
    }

    void undoTakesTheRightStep()
    {
        QFETCH(bool, typingInBox);
        QFETCH(bool, boxChanged);
        QFETCH(bool, cellOpen);
        QFETCH(bool, undone);
        // Puts one step on the history, on row 4.
        QVERIFY(m_session->store().setTranslation(4, s("Salva")));
        m_editor.row = 2;
        m_editor.focusInBox = typingInBox;
        m_editor.changed = boxChanged;
        m_editor.cellOpen = cellOpen;
        UndoController(*m_session, m_editor, m_host).undo();
        QCOMPARE(m_session->store().row(4).translation == s("Save"), undone);
        // Undoing a history step moves the grid to that step's row. Otherwise the grid stays on 2.
        QCOMPARE(m_editor.row, undone ? 4 : 2);
        QTEST(m_editor.boxUndos, "boxUndos");
    }

    // With an empty history, undo only beeps. A refused undo shows one box with the error, keeps
    // the translation, and keeps the step so it can be undone later.
    void undoWithNothingToUndoBeepsAndAFailedUndoIsTold()
    {
        UndoController undoing(*m_session, m_editor, m_host);
        undoing.undo();
        QCOMPARE(m_host.beeps, 1);
        QVERIFY(m_session->store().setTranslation(4, s("Salva")));
        refuseWrites();
        undoing.undo();
        QCOMPARE(m_host.boxes.size(), 1);
        QVERIFY(m_host.boxes.first().text.contains(s("No space left on device")));
        QCOMPARE(m_session->store().row(4).translation, s("Salva"));
        QVERIFY(m_session->history().canUndo());
    }

    // A purge goes through the store: afterwards a row whose earlier write failed holds what
    // the file holds, so nothing is shown as lost and closing has nothing to warn of.
    void aPurgeNeverWritesARowNotSaved()
    {
        JobStore& store = m_session->store();
        const int check = refuseWrites();
        // A refused write adds no undo step, so the purge below is the only step.
        QVERIFY(!store.setTranslation(2, s("Titolo")));
        QCOMPARE(store.notSavedCount(), 1);
        store.removeWriteCheck(check);

        // The purge writes the whole table in the original's order, using the file's values for
        // the translated rows. Save gets its original text and the Menu section is added, while
        // the comment line is not kept.
        QVERIFY(PurgeTranslationFile::purge(store));
        QCOMPARE(translation(),
                 QByteArray("[General]\r\nTitle=Finestra\r\nOpen=Open\r\nSave=Save\r\n[Menu]\r\nOpen=Open\r\n"));
        // The store agrees with the file, and what was typed is still kept.
        QCOMPARE(store.notSavedCount(), 1);
        QCOMPARE(store.row(2).translation, s("Finestra"));
        QCOMPARE(store.row(2).unsavedText, s("Titolo"));
        QCOMPARE(m_session->history().undoSteps().size(), 1);

        // A purge that the checks refuse changes nothing at all.
        refuseWrites();
        const QByteArray before = translation();
        QVERIFY(!PurgeTranslationFile::purge(store));
        QCOMPARE(translation(), before);
    }

    void aPurgeAsksBeforeItOverwritesAnotherProgramsChangeOfOurEdit_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // One question box lists both keys the other program changed, as section\key=their value. Yes
    // writes our values over theirs. No leaves their file untouched and makes the purge fail.
    void aPurgeAsksBeforeItOverwritesAnotherProgramsChangeOfOurEdit()
    {
        QFETCH(bool, overwrite);
        JobStore& store = m_session->store();
        QVERIFY(store.setTranslation(2, s("Titolo")));
        QVERIFY(store.setTranslation(4, s("Salva")));
        // Another program changes both of our keys, the second back to what it was.
        const QByteArray theirs = "[General]\r\nTitle=Intestazione\r\nOpen=Open\r\n; kept by hand\r\nSave=Salvare\r\n";
        QVERIFY(test::writeBytes(m_job.TranslationFile, theirs));
        m_host.answers = {overwrite};

        const Result purged = PurgeTranslationFile::purge(store);
        QCOMPARE(purged.ok(), overwrite);
        QCOMPARE(m_host.boxes.size(), 1);
        QVERIFY2(m_host.boxes[0].text.contains(s("General\\Title=Intestazione")), qPrintable(m_host.boxes[0].text));
        QVERIFY2(m_host.boxes[0].text.contains(s("General\\Save=Salvare")), qPrintable(m_host.boxes[0].text));
        QCOMPARE(translation(),
                 overwrite
                     ? QByteArray("[General]\r\nTitle=Titolo\r\nOpen=Open\r\nSave=Salva\r\n[Menu]\r\nOpen=Open\r\n")
                     : theirs);
    }

    // Undoing a purge puts back the bytes the purge replaced, and redo writes the purge's bytes
    // again. The history then still holds the edit of row 4 from before the purge. No box is shown
    // along the way.
    void undoOfAPurgePutsBackTheFileItReplaced()
    {
        JobStore& store = m_session->store();
        QVERIFY(store.setTranslation(4, s("Salva")));
        const QByteArray before = translation();
        QVERIFY(PurgeTranslationFile::purge(store));
        const QByteArray purged = translation();
        QVERIFY(purged != before);
        m_editor.row = 6;

        UndoController undoing(*m_session, m_editor, m_host);
        undoing.undo();
        QCOMPARE(translation(), before);
        QCOMPARE(m_editor.row, 6); // a whole-file step has no row to go to
        undoing.redo();
        QCOMPARE(translation(), purged);
        undoing.undo();
        QCOMPARE(translation(), before);
        // Then the edit before the purge, row by row.
        undoing.undo();
        QCOMPARE(store.row(4).translation, s("Save"));
        QVERIFY(m_host.boxes.isEmpty());
    }

    void undoOfAPurgeAsksWhenTheFileChangedSince_data()
    {
        QTest::addColumn<bool>("putBack");
        QTest::newRow("put back") << true;
        QTest::newRow("keep") << false;
    }

    // After the purge another program appends a line. Undo asks one question. Yes puts back the
    // file from before the purge and makes redo possible. No keeps their file and leaves nothing
    // to redo. Row 2 reads Finestra in both cases.
    void undoOfAPurgeAsksWhenTheFileChangedSince()
    {
        QFETCH(bool, putBack);
        JobStore& store = m_session->store();
        const QByteArray before = translation();
        QVERIFY(PurgeTranslationFile::purge(store));
        const QByteArray theirs = translation() + "Extra=1\r\n";
        QVERIFY(test::writeBytes(m_job.TranslationFile, theirs));
        m_host.answers = {putBack};

        UndoController(*m_session, m_editor, m_host).undo();
        QCOMPARE(m_host.boxes.size(), 1); // the question only: no report of a failure after "No"
        QVERIFY(m_host.boxes[0].question);
        QCOMPARE(translation(), putBack ? before : theirs);
        QCOMPARE(m_session->history().canRedo(), putBack);
        QCOMPARE(store.row(2).translation, s("Finestra"));
    }

    // The failed write after the purge adds no step, so undo reverses the purge. Row 3 must still
    // be NotSaved with its typed text kept.
    void undoOfAPurgeLeavesTypedTextNotSaved()
    {
        JobStore& store = m_session->store();
        QVERIFY(PurgeTranslationFile::purge(store));
        const int check = refuseWrites();
        QVERIFY(!store.setTranslation(3, s("Apri")));
        store.removeWriteCheck(check);

        UndoController(*m_session, m_editor, m_host).undo();
        QCOMPARE(translation(), QByteArray(Translation));
        QCOMPARE(store.row(3).state, RowState::NotSaved);
        QCOMPARE(store.row(3).unsavedText, s("Apri"));
        QCOMPARE(store.row(4).translation, s("Save")); // the key the purge added is gone again
    }

    // A translated file that is the original or the reference under another name is never
    // written: the job opens read-only and says why and what to do.
    void aWriteIntoATranslatedFileThatHasGoneAsksFirst_data()
    {
        // renamed moves it.lng to it-old.lng, otherwise it is deleted. answer is the host's reply
        // to the vanished-file question. file is what it.lng must hold afterwards. reloads says
        // whether the session asks for a reload.
        QTest::addColumn<bool>("renamed"); // else deleted
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("file"); // empty: there is none
        QTest::addColumn<bool>("reloads");

        // The whole table after the commit: Title from the store, Open as just committed, Save
        // with its original text, and the Menu section.
        const QByteArray table = "[General]\r\nTitle=Finestra\r\nOpen=Apri\r\nSave=Save\r\n[Menu]\r\nOpen=Open\r\n";
        QTest::newRow("deleted: the whole table") << false << int(CommandHost::Vanished::WriteTable) << table << false;
        QTest::newRow("renamed: the whole table") << true << int(CommandHost::Vanished::WriteTable) << table << false;
        QTest::newRow("deleted: load again") << false << int(CommandHost::Vanished::Reload) << QByteArray() << true;
        QTest::newRow("renamed: cancel") << true << int(CommandHost::Vanished::Cancel) << QByteArray() << false;
    }

    void aWriteIntoATranslatedFileThatHasGoneAsksFirst()
    {
        QFETCH(bool, renamed);
        QFETCH(int, answer);
        QFETCH(QByteArray, file);
        QFETCH(bool, reloads);
        const QString moved = m_dir.filePath(s("it-old.lng"));
        // m_dir lasts across data rows, so a file moved aside by an earlier row is removed first.
        QFile::remove(moved); // from an earlier row
        QVERIFY(renamed ? QFile::rename(m_job.TranslationFile, moved) : QFile::remove(m_job.TranslationFile));
        m_host.vanishedAnswers = {CommandHost::Vanished(answer)};
        QSignalSpy reloadWanted(m_session.get(), &JobSession::reloadWanted);

        EditSession rules(*m_session, m_editor, m_host);
        const bool written = rules.commit(3, s("Apri"));
        QCOMPARE(written, !file.isEmpty());
        QCOMPARE(m_host.vanishedQuestions.size(), 1);
        // The question names the vanished file with native separators.
        QVERIFY(m_host.vanishedQuestions.first().contains(QDir::toNativeSeparators(m_job.TranslationFile)));
        QCOMPARE(translation(), file);
        QCOMPARE(QFileInfo::exists(m_job.TranslationFile), !file.isEmpty());
        const JobRow& row = m_session->store().row(3);
        QCOMPARE(row.state, file.isEmpty() ? RowState::NotSaved : RowState::Edited);
        // In every case, even when not saved, the row shows the committed text.
        QCOMPARE(row.shownTranslation(), s("Apri"));
        if (renamed)
            QCOMPARE(test::readBytes(moved), QByteArray(Translation));
        // QTRY_COMPARE processes events while it waits, so the count is also right if the signal
        // comes later through the event loop.
        QTRY_COMPARE(reloadWanted.size(), reloads ? 1 : 0);

        // Once the table is written, the file is ours again: the next write asks nothing.
        if (!file.isEmpty()) {
            QVERIFY(rules.commit(4, s("Salva")));
            QCOMPARE(m_host.vanishedQuestions.size(), 1);
            QVERIFY(translation().contains("Save=Salva\r\n"));
        }
    }

    void aTranslatedFileMadeByTheFirstWriteIsNoFileThatHasGone()
    {
        QVERIFY(QFile::remove(m_job.TranslationFile));
        // Reading again with no translated file starts a new translation. The file made by the
        // first write is then not one that has vanished, so no question is asked and only the
        // committed key and its section are written.
        QVERIFY(m_session->read(m_job)); // a new translation, begun from nothing
        EditSession rules(*m_session, m_editor, m_host);
        QVERIFY(rules.commit(2, s("Titolo")));
        QVERIFY(m_host.vanishedQuestions.isEmpty());
        QCOMPARE(translation(), QByteArray("[General]\r\nTitle=Titolo\r\n"));
    }

    void aTranslatedFileThatIsAnotherOfTheJobsFilesIsNeverWritten_data()
    {
        // named is same (the other file's own path), spelt (a path through sub/..), link (a
        // symbolic link) or hard link, which is made only on Unix.
        QTest::addColumn<QString>("named");  // how the translated path names the other file
        QTest::addColumn<bool>("reference"); // the other file is the reference, not the original
        QTest::addColumn<bool>("exists");    // the other file exists
        QTest::newRow("the original's own path") << s("same") << false << true;
        QTest::newRow("the original, spelt another way") << s("spelt") << false << true;
        QTest::newRow("a link to the original") << s("link") << false << true;
        QTest::newRow("a hard link to the original") << s("hard link") << false << true;
        QTest::newRow("the reference's own path") << s("same") << true << true;
        QTest::newRow("a link to the reference") << s("link") << true << true;
        QTest::newRow("a link to a reference not made yet") << s("link") << true << false;
    }

    // Each row builds its own folder, where the translated path leads to the original or the
    // reference. Reading reports one problem that names the translated path, says read-only and
    // names the menu command. Every kind of write is then refused with no file made or changed: a
    // single edit, a batch, a purge, a mark and a file restore. In the last data row the link
    // points to a reference that does not exist, and it must still not exist afterwards.
    void aTranslatedFileThatIsAnotherOfTheJobsFilesIsNeverWritten()
    {
        QFETCH(QString, named);
        QFETCH(bool, reference);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        Job job;
        job.OriginalFile = dir.filePath(s("en.lng"));
        job.ReferenceFile = dir.filePath(s("de.lng"));
        QVERIFY(test::writeBytes(job.OriginalFile, Original));
        if (exists)
            QVERIFY(test::writeBytes(job.ReferenceFile, "[General]\r\nTitle=Fenster\r\n"));
        const QString other = reference ? job.ReferenceFile : job.OriginalFile;
        job.TranslationFile = dir.filePath(s("it.lng"));
        if (named == s("same")) {
            job.TranslationFile = other;
        } else if (named == s("spelt")) {
            QVERIFY(QDir(dir.path()).mkdir(s("sub")));
            // sub must exist so that sub/.. resolves on disk to the folder that holds the
            // original.
            job.TranslationFile = dir.filePath(s("sub/../en.lng"));
        } else if (named == s("link")) {
            QVERIFY(QFile::link(other, job.TranslationFile));
        } else {
#ifdef Q_OS_UNIX
            QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(job.TranslationFile).constData()),
                     0);
#else
            QSKIP("no hard links here");
#endif
        }
        const QDir folder(dir.path());
        const auto listing = [&] {
            // Hidden and system entries are listed too, so any file a refused write left behind
            // would change the listing.
            return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = listing();
        const QByteArray originalBytes = test::readBytes(job.OriginalFile);
        const QByteArray referenceBytes = test::readBytes(job.ReferenceFile);

        JobSession session;
        session.setHost(&m_host);
        QStringList problems;
        QVERIFY(session.read(job, &problems));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(QDir::toNativeSeparators(job.TranslationFile)) &&
                     problems[0].contains(s("read-only")) && problems[0].contains(s("File \u2192 Select Job")),
                 qPrintable(problems[0]));

        JobStore& store = session.store();
        const Result edit = store.setTranslation(2, s("Titolo"));
        QVERIFY(!edit);
        // The refused edit gives the same text as the problem reported on reading.
        QCOMPARE(edit.error(), problems[0]);
        QVERIFY(!store.setTranslations({{3, s("Apri")}, {4, s("Salva")}}, RowState::Edited));
        QVERIFY(!PurgeTranslationFile::purge(store));
        QVERIFY(!session.setMarked(3, true));
        QVERIFY(!store.restoreTranslationFile({true, QByteArray("[General]\r\n")}));

        QCOMPARE(listing(), before);
        QUILLBY_COMPARE_BYTES(test::readBytes(job.OriginalFile), originalBytes);
        QUILLBY_COMPARE_BYTES(test::readBytes(job.ReferenceFile), referenceBytes);
        QCOMPARE(QFileInfo::exists(job.ReferenceFile), exists);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(EditSessionTest)
#include "tst_editsession.moc"
