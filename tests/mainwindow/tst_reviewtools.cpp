#include "WindowTest.h"

#include "grid/Grid.h"
#include "job/JobStore.h"
#include "localisation/InterfaceLanguages.h"
#include "mainwindow/FileChangedBar.h"
#include "mainwindow/ProgressPanel.h"
#include "mainwindow/ReviewTools.h"
#include "mainwindow/SectionProgressDelegate.h"
#include "models/SectionTree.h"
#include "review/EditHistory.h"
#include "review/IdenticalMarks.h"
#include "review/JobProgress.h"
#include "session/JobSession.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Rows of the fixture job: 1 [General], 2 Title (translated), 3 OK (equal), 4 Cancel (missing),
// 5 [Empty], 6 [Menu], 7 Open (translated), 8 Save (missing).
class ReviewToolsTest : public test::WindowTest
{
    Q_OBJECT

private:
    ReviewTools* tools() const { return m_window->reviewTools(); }
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString panel() const { return m_window->findChild<QLabel*>(s("StatusBarPanel2"))->text(); }
    QString marksFile() const { return IdenticalMarks::pathFor(m_job->translation()); }

    void typeInCell(int row, const QString& text)
    {
        test::typeInCell(*grid(), row, text);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void keyInGrid(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier)
    {
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClick(grid(), key, modifiers);
        settle();
    }

    QList<int> shownRows() const
    {
        QList<int> rows;
        for (int row = 1; row < grid()->Rows(); ++row) {
            if (!grid()->isRowHidden(row - 1))
                rows << row;
        }
        return rows;
    }

    void restart(const QByteArray& original, const QByteArray& translation)
    {
        closeWindow();
        QVERIFY(test::writeBytes(m_job->original(), original));
        QVERIFY(test::writeBytes(m_job->translation(), translation));
        QVERIFY(startWindow());
    }

private slots:
    void init()
    {
        WindowTest::init();
        m_job->writeSettings("MoveDown=0\r\n");
        QVERIFY(startWindow());
    }

    void cleanup()
    {
        WindowTest::cleanup();
        QLocale::setDefault(QLocale::c());
    }

    void progressTextIsInTheLocalesNumbers_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("toReview");
        QTest::addColumn<int>("notInOriginal");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("english") << english << 1234 << 5678 << 0 << 0 << 0 << "1,234 of 5,678 translated (21.7%)";
        QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << 1234 << 5678 << 0 << 0 << 0
                                << "1.234 of 5.678 translated (21,7%)";
        QTest::newRow("all but one is not yet 100")
            << english << 9999 << 10000 << 0 << 0 << 0 << "9,999 of 10,000 translated (99.9%)";
        QTest::newRow("all") << english << 3 << 3 << 0 << 0 << 0 << "3 of 3 translated (100.0%)";
        QTest::newRow("no keys") << english << 0 << 0 << 0 << 0 << 0 << "";
        QTest::newRow("marked keys are among the translated")
            << english << 1500 << 5678 << 1234 << 0 << 0
            << "1,500 of 5,678 translated (26.4%), of which 1,234 identical on purpose";
        QTest::newRow("to review") << english << 3 << 4 << 0 << 1200 << 0
                                   << "3 of 4 translated (75.0%), 1,200 to review";
        QTest::newRow("keys not in the original")
            << english << 3 << 4 << 0 << 2 << 3
            << "3 of 4 translated (75.0%), 2 to review; 3 keys not in the original: Purge removes them";
    }

    void progressTextIsInTheLocalesNumbers()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, marked);
        QFETCH(int, toReview);
        QFETCH(int, notInOriginal);
        QLocale::setDefault(locale);
        QTEST(ProgressPanel::textFor(done, total, marked, toReview, notInOriginal), "text");
    }

    void progressFollowsEditsInThePanelAndTheTree()
    {
        QCOMPARE(panel(), s("2 of 5 translated (40.0%)"));
        auto* delegate = qobject_cast<SectionProgressDelegate*>(tree()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->progressText(1), s("1/3"));
        QCOMPARE(delegate->progressText(5), QString()); // a section without keys
        QCOMPARE(delegate->progressText(2), QString()); // a key

        typeInCell(3, s("Va bene"));
        typeInCell(4, s("Annulla"));
        QCOMPARE(panel(), s("4 of 5 translated (80.0%)"));
        QCOMPARE(delegate->progressText(1), s("3/3 \u2713"));
        // The node keeps its name: writes take names from the store, and so does the tree.
        QCOMPARE(m_window->sectionTree()->Text(1), s("General"));
        QCOMPARE(tree()->model()->data(m_window->sectionTree()->indexOfNode(1)).toString(), s("General"));

        m_window->reloadJob();
        QCOMPARE(panel(), s("4 of 5 translated (80.0%)"));
    }

    void nextAndPreviousUntranslatedGoRound()
    {
        QVERIFY(grid()->SetRow(2));
        const QList<int> forward{3, 4, 8, 3};
        for (int expected : forward) {
            keyInGrid(Qt::Key_Down);
            QCOMPARE(grid()->Row(), expected);
        }
        keyInGrid(Qt::Key_Up);
        QCOMPARE(grid()->Row(), 8);
        // Through the ordinary row change: the panes follow.
        QCOMPARE(box()->toPlainText(), s("Save file"));
        QCOMPARE(m_window->findChild<QLabel*>(s("LabelPath"))->text(), s("Menu\\Save"));

        // The menu items do the same.
        action("menNextUntranslated")->trigger();
        QCOMPARE(grid()->Row(), 3);
        action("menPreviousUntranslated")->trigger();
        QCOMPARE(grid()->Row(), 8);
    }

    // Going on from the box selects the next row's text, so that typing replaces it; and
    // right after Ctrl+Enter, Ctrl+Z in the box takes the committed edit back.
    void goingOnFromTheBoxSelectsItsTextAndUndoesTheCommit()
    {
        QVERIFY(grid()->SetRow(2));
        box()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid()->Row(), 3);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), s("Va bene"));
        QTest::keyClick(box(), Qt::Key_Return, Qt::ControlModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("OK=OK", "OK=Va bene"));
        QCOMPARE(grid()->Row(), 4);
        QVERIFY(box()->hasFocus());

        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QCOMPARE(grid()->Row(), 3);
        QCOMPARE(box()->toPlainText(), s("OK"));
    }

    // Enter moves to an untranslated row; the next untranslated row is then that one, not
    // the one after it. Once the translator moved on, the search counts from the next row.
    void nextUntranslatedAfterEnterIsTheRowReached()
    {
        action("menMoveDown")->trigger();
        QVERIFY(m_window->MoveAfterEnter());
        typeInCell(2, s("Titolo"));
        QCOMPARE(grid()->Row(), 3);
        keyInGrid(Qt::Key_Down);
        QCOMPARE(grid()->Row(), 3);
        keyInGrid(Qt::Key_Down);
        QCOMPARE(grid()->Row(), 4);
        keyInGrid(Qt::Key_Down);
        QCOMPARE(grid()->Row(), 8);
    }

    void copyOriginalOrReferenceFillsTheBoxOnly()
    {
        QVERIFY(grid()->SetRow(7));
        keyInGrid(Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(box()->hasFocus());
        QCOMPARE(box()->toPlainText(), s("Datei \u00F6ffnen"));
        QCOMPARE(translationBytes(), JobFixture::TranslationBytes); // nothing written yet
        QTest::keyClick(box(), Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(),
                              JobFixture::translationWithLine("Open=Apri file", "Open=Datei \xC3\xB6"
                                                                                "ffnen"));

        QVERIFY(grid()->SetRow(2));
        keyInGrid(Qt::Key_B, Qt::ControlModifier);
        QTRY_COMPARE(box()->toPlainText(), s("Main window"));
        // The box's own undo takes the copy back.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box()->toPlainText(), s("Finestra principale"));

        // No reference text for the key: nothing happens.
        QVERIFY(grid()->SetRow(3));
        keyInGrid(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(box()->toPlainText(), s("OK"));
        QVERIFY(!box()->document()->isModified());
    }

    void undoAndRedoWriteThroughTheStore()
    {
        typeInCell(2, s("Titolo"));
        typeInCell(8, s("Salva"));
        const QByteArray both = translationBytes();

        keyInGrid(Qt::Key_Z, Qt::ControlModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(),
                              JobFixture::translationWithLine("Finestra principale", "Titolo") + "Save=Save file\r\n");
        QCOMPARE(grid()->Row(), 8);
        keyInGrid(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(grid()->TextMatrix(2, 1), s("Finestra principale"));
        keyInGrid(Qt::Key_Y, Qt::ControlModifier);
        keyInGrid(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), both);
        QVERIFY(!action("menRedo")->isEnabled());

        // A box being typed in keeps its own undo; the history is not touched.
        QVERIFY(grid()->SetRow(3));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), s("xyz"));
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box()->toPlainText(), s("OK"));
        QUILLBY_COMPARE_BYTES(translationBytes(), both);
        QCOMPARE(m_window->session()->history().undoSteps().size(), 2);

        // A failed undo is reported as a failed write, and stays to be tried again.
        grid()->SetFocus();
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        action("menUndo")->trigger();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages.first().text.startsWith(s("The undo was not saved.")));
        QCOMPARE(m_recorder->messages.first().icon, QMessageBox::Critical);
        QUILLBY_COMPARE_BYTES(translationBytes(), both);
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        action("menUndo")->trigger();
        QCOMPARE(grid()->TextMatrix(8, 1), s("Save file"));

        // A reload forgets the history.
        m_window->reloadJob();
        QVERIFY(!action("menUndo")->isEnabled());
    }

    void aWholeReplaceIsOneStep()
    {
        restart("[A]\r\nOpen=Open file\r\n[B]\r\nOpen=Open file\r\nLoad=Open file\r\n", "[A]\r\nOpen=Open file\r\n");
        const QByteArray before = translationBytes();
        typeInCell(2, s("Apri file"));
        const QByteArray edited = translationBytes();
        m_recorder->answer = QMessageBox::Yes;
        QVERIFY(grid()->SetRow(2));
        action("menReplace")->trigger();
        QCOMPARE(grid()->TextMatrix(5, 1), s("Apri file"));

        action("menUndo")->trigger();
        QUILLBY_COMPARE_BYTES(translationBytes(), edited + "[B]\r\nOpen=Open file\r\nLoad=Open file\r\n");
        QCOMPARE(grid()->TextMatrix(4, 1), s("Open file"));
        QCOMPARE(grid()->TextMatrix(5, 1), s("Open file"));
        action("menUndo")->trigger();
        QVERIFY(translationBytes().startsWith(before));
        action("menRedo")->trigger();
        action("menRedo")->trigger();
        QCOMPARE(m_window->jobStore()->row(5).state, RowState::Replaced);
        QCOMPARE(grid()->TextMatrix(5, 1), s("Apri file"));
    }

    void identicalOnPurposeIsKeptBesideTheFile()
    {
        QVERIFY(grid()->SetRow(3));
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::UntranslatedColour);
        QVERIFY(!QFile::exists(marksFile()));
        action("menIdentical")->trigger();
        QVERIFY(action("menIdentical")->isChecked());
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::DefaultColour);
        QCOMPARE(panel(), s("3 of 5 translated (60.0%), of which 1 identical on purpose"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes); // its format stays
        const QByteArray marks = test::readBytes(marksFile());
        QVERIFY(marks.endsWith("[General]\r\nOK=OK\r\n"));

        // Going to the next untranslated row passes it by.
        QVERIFY(grid()->SetRow(2));
        action("menNextUntranslated")->trigger();
        QCOMPARE(grid()->Row(), 4);

        // Marks stay through a reload and a purge.
        m_window->reloadJob();
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::DefaultColour);
        m_recorder->answer = QMessageBox::Yes;
        // The purge's report is a modal box: its event loop hears of the rewrite at once.
        MessageBox::setAnswerer([this](const MessageBox::Message& message) {
            m_recorder->messages << message;
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            return QMessageBox::Yes;
        });
        const qsizetype shown = m_recorder->messages.size();
        action("menPurge")->trigger();
        MessageBox::setAnswerer([this](const MessageBox::Message& message) {
            m_recorder->messages << message;
            return m_recorder->answer;
        });
        QCOMPARE(m_recorder->messages.size(), shown + 2); // the question and the report
        // The report counts as the panel does, and both say how the marked key is counted.
        QCOMPARE(m_recorder->messages.last().text,
                 s("5 keys (2 are untranslated)\n\nKeys marked identical on purpose (1) count as translated, as in "
                   "the progress panel."));
        QCOMPARE(panel(), s("3 of 5 translated (60.0%), of which 1 identical on purpose"));
        QVERIFY(!tools()->changedBar()->isVisible());
        m_window->reloadJob();
        QCOMPARE(panel(), s("3 of 5 translated (60.0%), of which 1 identical on purpose"));
        QCOMPARE(test::readBytes(marksFile()), marks);
        QVERIFY(!tools()->changedBar()->isVisible()); // the purge was our own write

        // Taking the mark away.
        QVERIFY(grid()->SetRow(3));
        action("menIdentical")->trigger();
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::UntranslatedColour);
        QVERIFY(!test::readBytes(marksFile()).contains("OK=OK"));

        // A translated row cannot be marked.
        QVERIFY(grid()->SetRow(2));
        QVERIFY(!action("menIdentical")->isEnabled());
    }

    void aMarkThatCannotBeSavedIsReported()
    {
        QVERIFY(QDir().mkdir(marksFile())); // a folder where the file should be
        m_window->reloadJob();
        QVERIFY(grid()->SetRow(3));
        action("menIdentical")->trigger();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages.first().text.startsWith(s("The mark was not saved.")));
        QVERIFY(!action("menIdentical")->isChecked());
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::UntranslatedColour);
        QCOMPARE(panel(), s("2 of 5 translated (40.0%)"));
    }

    // The line under the box says in words what the row's marks and tooltips say, for the row
    // that Next Warning reaches, and follows its writes.
    void theFindingsLineSaysWhyInWords()
    {
        restart(JobFixture::OriginalBytes, JobFixture::translationWithLine("Finestra principale", "Finestra:"));
        auto* line = m_window->findChild<QLabel*>(s("lblFindings"));
        const auto description = [line] {
            return QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description);
        };
        QVERIFY(grid()->SetRow(7));
        QCOMPARE(line->text(), QString());
        QCOMPARE(description(), s("Nothing found in this key"));

        keyInGrid(Qt::Key_W);
        QCOMPARE(grid()->Row(), 2);
        const QString colon = s("The translation ends with a colon and the original does not.");
        QCOMPARE(line->text(), colon);
        QCOMPARE(description(), colon);

        typeInCell(2, s("Finestra"));
        QVERIFY(grid()->SetRow(2));
        QCOMPARE(line->text(), QString());

        // A write that fails is said to have failed, there too. The earlier write lands first:
        // it would put back the permissions it found.
        settleWrites();
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        typeInCell(2, s("Titolo:"));
        QVERIFY(grid()->SetRow(2));
        QVERIFY2(line->text().startsWith(s("Not saved: ")) && line->text().endsWith(colon), qPrintable(line->text()));
        QVERIFY(description().contains(QLatin1Char('\n'))); // one finding a line
    }

    void filtersHideRowsButKeepThem()
    {
        QVERIFY(grid()->SetRow(2));
        action("menShowUntranslated")->trigger();
        // The current row stays, and so does its section.
        QCOMPARE(shownRows(), (QList<int>{1, 2, 3, 4, 6, 8}));
        QVERIFY(grid()->SetRow(3));
        QCOMPARE(shownRows(), (QList<int>{1, 3, 4, 6, 8}));

        // Translating a row hides it once it is left; row numbers stay those of the job.
        typeInCell(8, s("Salva"));
        QVERIFY(grid()->SetRow(3));
        QCOMPARE(shownRows(), (QList<int>{1, 3, 4}));
        QCOMPARE(grid()->Rows(), 9);

        // A warning: the colon of the original is lost.
        restart(JobFixture::OriginalBytes, JobFixture::translationWithLine("Finestra principale", "Finestra:"));
        QVERIFY(grid()->SetRow(7));
        action("menShowWarnings")->trigger();
        QCOMPARE(shownRows(), (QList<int>{1, 2, 6, 7}));
        const QString tip = grid()->table()->data(grid()->table()->index(1, 1), Qt::ToolTipRole).toString();
        QCOMPARE(tip, s("The translation ends with a colon and the original does not."));
        keyInGrid(Qt::Key_W);
        QCOMPARE(grid()->Row(), 2);
        keyInGrid(Qt::Key_W); // the only one: found again, round the end
        QCOMPARE(grid()->Row(), 2);

        action("menShowEdited")->trigger();
        QCOMPARE(shownRows(), (QList<int>{1, 2}));
        action("menShowAll")->trigger();
        QCOMPARE(shownRows().size(), 8);
    }

    void anotherProgramsChangeShowsTheBarAndIsNotOverwritten()
    {
        FileChangedBar* bar = tools()->changedBar();
        typeInCell(3, s("Va bene")); // our own write
        settle();
        QVERIFY(!bar->isVisible());

        // Another program changes Title.
        const QByteArray theirs = translationBytes().replace("Finestra principale", "Titolo loro");
        QVERIFY(test::writeBytes(m_job->translation(), theirs));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->message().contains(s("it.lng")));
        QVERIFY(bar->y() < grid()->mapTo(m_window.get(), QPoint()).y());

        // An edit of another key writes that key only.
        typeInCell(7, s("Apri"));
        QUILLBY_COMPARE_BYTES(translationBytes(), QByteArray(theirs).replace("Apri file", "Apri"));
        QVERIFY(m_recorder->messages.isEmpty());

        // An edit of Title asks first; No keeps their text and the typed one as not saved.
        m_recorder->answer = QMessageBox::No;
        typeInCell(2, s("Titolo mio"));
        settleWrites();
        QCOMPARE(m_recorder->messages.size(), 2); // the question, then the failed write
        QVERIFY(m_recorder->messages[0].text.contains(s("Titolo loro")));
        QCOMPARE(m_recorder->messages[0].defaultButton, QMessageBox::No);
        QVERIFY(translationBytes().contains("Title=Titolo loro"));
        QCOMPARE(m_window->jobStore()->row(2).state, RowState::NotSaved);
        QCOMPARE(grid()->TextMatrix(2, 1), s("Titolo mio"));

        // Yes overwrites it.
        m_recorder->answer = QMessageBox::Yes;
        QVERIFY(grid()->SetRow(2));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(translationBytes().contains("Title=Titolo mio"));

        // Loading again takes the bar away.
        action("cmdReloadChanged")->trigger();
        QVERIFY(!bar->isVisible());
        QCOMPARE(grid()->TextMatrix(2, 1), s("Titolo mio"));
    }

    // Another program writes two keys while Global Replace asks; the replace then asks once,
    // naming both keys it would overwrite, and No keeps the file as the other program left
    // it. A later edit of another changed key asks too: nothing was taken for our own.
    void aChangeMadeWhileACommandAsksIsNotOverwritten()
    {
        QVERIFY(grid()->SetRow(3));
        // An earlier write of ours, for the undo below.
        QVERIFY(m_window->jobStore()->setTranslation(4, s("Cancel")));
        const QByteArray theirs = translationBytes()
                                      .replace("OK=OK", "OK=Bene")
                                      .replace("Cancel=Cancel", "Cancel=Annulla loro")
                                      .replace("Apri file", "Apri loro");
        const QString file = m_job->translation();
        auto changed = std::make_shared<bool>(false);
        m_recorder->respond = [file, theirs, changed](const MessageBox::Message&) {
            if (*changed)
                return QMessageBox::No;
            *changed = true; // Global Replace's question: the other program writes meanwhile
            if (!test::writeBytes(file, theirs))
                qFatal("could not write the other program's change");
            return QMessageBox::Yes;
        };
        keyInGrid(Qt::Key_F5, Qt::NoModifier);
        const QList<MessageBox::Message>& asked = m_recorder->messages;
        QVERIFY(asked.size() >= 2);
        QVERIFY(asked[1].text.contains(s("Bene")));
        QUILLBY_COMPARE_BYTES(translationBytes(), theirs);

        // Undo of our own earlier write of Cancel asks as well, naming the other program's text.
        m_recorder->messages.clear();
        keyInGrid(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!asked.isEmpty());
        QVERIFY(asked.first().text.contains(s("Annulla loro")));
        QUILLBY_COMPARE_BYTES(translationBytes(), theirs);

        // A later edit of Open asks before it overwrites the other program's text.
        m_recorder->messages.clear();
        typeInCell(7, s("Apri mio"));
        settleWrites(); // the writer finds their text and hands the question back
        QVERIFY(!asked.isEmpty());
        QVERIFY(asked.first().text.contains(s("Apri loro")));
        QUILLBY_COMPARE_BYTES(translationBytes(), theirs);
        m_recorder->respond = nullptr;
    }

    void theOriginalChangingShowsTheBar()
    {
        QVERIFY(test::writeBytes(m_job->original(), JobFixture::OriginalBytes + "Quit=Quit\r\n"));
        FileChangedBar* bar = tools()->changedBar();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->message().contains(s("en.lng")));
        action("cmdDismissChanged")->trigger();
        QVERIFY(!bar->isVisible());
        QCOMPARE(grid()->Rows(), 9); // nothing was loaded
    }

    // Both files changed: the long message wraps, the buttons stay on the bar at the
    // window's size, and they speak the interface language.
    void theBarKeepsItsButtonsInSightAndInTheLanguage()
    {
        const QString german = m_job->path(s("Deutsch.lng"));
        QVERIFY(test::writeBytes(german, "[frmTranslator]\r\ncmdReloadChanged=Neu laden\r\n"));
        InterfaceLanguages::SetInterfaceLanguageFile(german);
        QVERIFY(test::writeBytes(m_job->original(), JobFixture::OriginalBytes + "Quit=Quit\r\n"));
        QVERIFY(test::writeBytes(m_job->translation(), JobFixture::TranslationBytes + "Quit=Esci\r\n"));
        FileChangedBar* bar = tools()->changedBar();
        QTRY_VERIFY(bar->isVisible());
        QTRY_VERIFY(bar->message().contains(s("it.lng")));
        InterfaceLanguages::SetInterfaceLanguageFile(QString());
        settle();
        for (const char* name : {"cmdReloadChanged", "cmdDismissChanged"}) {
            QWidget* button = bar->widgetForAction(action(name));
            QVERIFY2(button && button->isVisible(), name);
            QVERIFY(bar->rect().contains(button->geometry()));
        }
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->text() == bar->message())
                QVERIFY(label->isVisible() && label->width() > bar->width() / 3);
        }
        auto* overflow = bar->findChild<QWidget*>(s("qt_toolbar_ext_button"));
        QVERIFY(!overflow || !overflow->isVisible());
        QCOMPARE(action("cmdReloadChanged")->text(), s("Neu laden"));
        QCOMPARE(action("cmdDismissChanged")->text(), s("Dismiss")); // a key the file lacks
    }
};

QTEST_MAIN(ReviewToolsTest)
#include "tst_reviewtools.moc"
