/*
 * Drives the main window against a translation memory kept in the job's folder, and checks what
 * the translator sees and what reaches disk. Each test starts the window over the fixture job and
 * acts through named actions, keys and the grid. It then checks the suggestion label, the status
 * bar panel, the language file's bytes and the memory file. rememberOtherJob fills the memory
 * through MemoryService before startWindow, so the suggestions come from records already stored.
 * Widgets and actions are found by object name, so the names used here must match those the window
 * gives them.
 */
#include "FileDialogRecorder.h"
#include "WindowTest.h"

#include "mainwindow/MemoryPane.h"
#include "mainwindow/MemoryTools.h"
#include "memory/MemoryService.h"
#include "review/OriginalChanges.h"
#include "session/JobSession.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QtTest>

using namespace quillby;
using test::JobFixture;

namespace {

// Turns UTF-8 literals into QString, so accented expected texts can be written as they read.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Rows of the fixture: 1 [General], 2 Title, 3 OK, 4 Cancel, 5 [Empty], 6 [Menu], 7 Open, 8 Save.
class MemoryWindowTest : public test::WindowTest
{
    Q_OBJECT

private:
    // Returns null when no action has that object name, so a renamed action fails the test at its
    // first use.
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QLabel* label(const char* name) const { return m_window->findChild<QLabel*>(QString::fromLatin1(name)); }
    const OriginalChanges& changes() const { return m_window->session()->originalChanges(); }

    // Another job in the same language, already in the memory.
    void rememberOtherJob()
    {
        // Three records for one key, two in Italian and one in German, so the German one shows
        // whether suggestions are kept to the job's language.
        MemoryService service(m_job->memoryFile);
        service.record(
            {{s("Save this file now"), s("Salva questo file ora"), s("it"), s("/other/Italiano.lng"), s("Menu"),
              s("SaveThis"), 0},
             {s("Save the file now"), s("Salva il file ora"), s("it"), s("/other/Italiano.lng"), s("Menu"), s("Save"),
              0},
             {s("Save the file now"), s("Speichern"), s("de"), s("/other/Deutsch.lng"), s("Menu"), s("Save"), 0}});
        // Waits until the records are stored, so the window started afterwards finds them at once.
        service.waitForIdle();
    }

private slots:
    void init()
    {
        WindowTest::init();
        // Set before writeSettings, so the settings written for the window carry this memory file.
        m_job->memoryFile = m_job->path(QStringLiteral("memory.sqlite"));
        m_job->writeSettings();
    }

    // A row's suggestions show under the box once the row is current; Ctrl+1 puts the first
    // into the box, and Enter writes it as typing would be.
    void suggestionsGoIntoTheBoxFromTheKeyboard()
    {
        rememberOtherJob();
        QByteArray original = JobFixture::OriginalBytes;
        // Makes row 8's original the same text as one remembered source, so that record is the
        // exact match.
        original.replace("Save=Save file", "Save=Save the file now");
        QVERIFY(test::writeBytes(m_job->original(), original));
        QVERIFY(startWindow());
        QVERIFY(grid()->SetRow(8));
        QLabel* list = label("lblSuggestions");
        QVERIFY(list && list->isVisible());
        QTRY_VERIFY(list->text().contains(s("Salva il file ora")));
        QVERIFY(list->text().contains(s("Salva questo file ora")));
        QVERIFY(!list->text().contains(s("Speichern"))); // another language's
        // Two suggestions: the exact match ranks first at 100 percent, and the one with another
        // word follows at 75.
        QCOMPARE(m_window->memoryTools()->pane()->suggestions().size(), 2);
        QCOMPARE(m_window->memoryTools()->pane()->suggestions().at(0).percent, 100);
        QCOMPARE(m_window->memoryTools()->pane()->suggestions().at(1).percent, 75);
        QVERIFY(list->text().contains(s("<b><u>this</u></b>")));    // the word that differs from this row's
        QCOMPARE(translationBytes(), JobFixture::TranslationBytes); // shown, nothing written

        box()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        // Ctrl+2 takes the second suggestion, which has the differing word; only the box changes
        // until Enter.
        QTest::keyClick(box(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(box()->toPlainText(), s("Salva questo file ora"));
        QCOMPARE(translationBytes(), JobFixture::TranslationBytes);
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(translationBytes().contains("Save=Salva questo file ora\r\n"));
        // A third suggestion there is not: a beep, and the box keeps its text.
        QVERIFY(grid()->SetRow(8));
        QTRY_COMPARE(m_window->memoryTools()->pane()->suggestions().size(), 2);
        box()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        // With only two suggestions there is no third to take, so the text from Ctrl+2 must stay.
        QTest::keyClick(box(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(box()->toPlainText(), s("Salva questo file ora"));
    }

    // A changed original is marked at the next load, counted, found, shown with its old
    // text, and its mark goes with Confirm Translation; the language file never changes.
    void changedOriginalsAreMarkedAndConfirmed()
    {
        // A first load with the unchanged original comes before the edit, so the next load has
        // earlier texts to compare with.
        QVERIFY(startWindow());
        QTRY_COMPARE(m_window->session()->store().rowCount(), 8);
        closeWindow();
        QByteArray original = JobFixture::OriginalBytes;
        original.replace("Open=Open file", "Open=Open a file");
        original.replace("Title=Main window", "Title=Main window of the program");
        QVERIFY(test::writeBytes(m_job->original(), original));

        QVERIFY(startWindow());
        QTRY_COMPARE(changes().count(), 2);
        // Row 2 is Title and row 7 is Open, the two keys whose original text was edited.
        QVERIFY(changes().has(2) && changes().has(7));
        QCOMPARE(changes().was(7), s("Open file"));
        QTRY_VERIFY(label("StatusBarPanel2")->text().contains(s("2 to review")));

        action("menShowChangedOriginals")->trigger();
        // The view's rows count from zero, one less than the fixture's numbers: 3 is row 4,
        // Cancel, and 7 - 1 is row 7, Open.
        QVERIFY(grid()->isRowHidden(3) && !grid()->isRowHidden(7 - 1));
        action("menShowAll")->trigger();
        QVERIFY(grid()->SetRow(3));
        // From row 3, the next changed original is row 7, because row 2 lies behind the current
        // row.
        action("menNextChangedOriginal")->trigger();
        QCOMPARE(grid()->Row(), 7);
        QTRY_COMPARE(label("lblOriginalWas")->text(), s("Original was: Open file"));
        QVERIFY(label("lblOriginalWas")->isVisible());
        QVERIFY(m_window->session()->noteOf(7).contains(s("Original was: Open file")));

        action("menConfirmTranslation")->trigger();
        QVERIFY(!changes().has(7));
        QTRY_VERIFY(!label("lblOriginalWas")->isVisible());
        QTRY_VERIFY(label("StatusBarPanel2")->text().contains(s("1 to review")));
        QCOMPARE(translationBytes(), JobFixture::TranslationBytes);

        closeWindow();
        // After a restart only Title is still marked, so the confirmation of Open was kept across
        // loads.
        QVERIFY(startWindow());
        QTRY_COMPARE(changes().count(), 1);
        QVERIFY(changes().has(2));
    }

    void keysNotInTheOriginalAreCounted()
    {
        // Gone and Old are in the translation only, which gives the count of 2 in the panel.
        QVERIFY(test::writeBytes(m_job->translation(), JobFixture::TranslationBytes + "Gone=Via\r\nOld=Vecchio\r\n"));
        QVERIFY(startWindow());
        QTRY_VERIFY(label("StatusBarPanel2")->text().contains(s("2 keys not in the original: Purge removes them")));
    }

    void aMemoryThatCannotBeUsedIsReportedAndTheWindowGoesOn()
    {
        // The memory file is filled with 4096 copies of one byte before the window starts, and the
        // bytes are kept to show they are never rewritten.
        QVERIFY(test::writeBytes(m_job->memoryFile, QByteArray(4096, '\x7f')));
        const QByteArray damaged = test::readBytes(m_job->memoryFile);
        QVERIFY(startWindow());
        QTRY_VERIFY(m_window->statusBar()->currentMessage().contains(s("memory.sqlite")));
        QVERIFY(m_recorder->messages.isEmpty()); // no box stops the translator
        // Row 4 is Cancel: a translation is still written while the memory cannot be used.
        test::typeInCell(*grid(), 4, s("Annulla"));
        QTRY_VERIFY(translationBytes().contains("Cancel=Annulla\r\n"));
        QCOMPARE(test::readBytes(m_job->memoryFile), damaged);
    }

    void thePaneCanBeHiddenAndStaysSo()
    {
        QVERIFY(startWindow());
        auto* pane = m_window->findChild<MemoryPane*>(QStringLiteral("MemoryPane"));
        QVERIFY(pane->isVisible());
        QAction* show = action("menShowSuggestions");
        QVERIFY(show->isChecked());
        // Hiding is checked after a restart too, so the choice must be kept outside the window.
        show->trigger();
        QVERIFY(!pane->isVisible());
        closeWindow();
        QVERIFY(startWindow());
        QVERIFY(!action("menShowSuggestions")->isChecked());
        QVERIFY(!m_window->findChild<MemoryPane*>(QStringLiteral("MemoryPane"))->isVisible());
    }

    void importAddsAPairOfFilesWithACount()
    {
        const QString original = m_job->path(QStringLiteral("other-en.lng"));
        const QString translated = m_job->path(QStringLiteral("Italiano.lng"));
        QVERIFY(test::writeBytes(original, "[Menu]\r\nSave=Save file\r\nQuit=Quit\r\n"));
        QVERIFY(test::writeBytes(translated, "[Menu]\r\nSave=Salva documento\r\nQuit=Esci\r\n"));
        QVERIFY(startWindow());
        test::FileDialogRecorder files;
        // The answers come in the order asked: first the original file, then its translation.
        files.answers = QStringList{original, translated};
        action("menImportMemory")->trigger();
        QCOMPARE(files.requests.size(), 2);
        QTRY_COMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages.first().text.contains(s("2 translations were imported")));
        QVERIFY(grid()->SetRow(8));
        // Row 8's original, Save file, is the imported pair's source, so its translation shows as
        // a suggestion.
        QTRY_VERIFY(label("lblSuggestions")->text().contains(s("Salva documento")));
    }
};

// Each private slot runs as a test, with init before it.
QTEST_MAIN(MemoryWindowTest)
#include "tst_memorywindow.moc"
