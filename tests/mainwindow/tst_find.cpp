/*
 * Exercises Find First, Find Next and the choice of column through the window's keys and menu
 * items. An InputBoxRecorder answers each request for a text from its queue. Every test begins
 * with the window on row 2.
 */
#include "InputBoxRecorder.h"
#include "WindowTest.h"

#include "grid/Grid.h"
#include "job/JobStore.h"
#include "mainwindow/FindCommand.h"
#include "mainwindow/RowEditing.h"
#include "models/SectionTree.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// The values are the suffixes of the menWhere0 and menWhere1 action names, so choose() builds the
// name from the number.
enum Where
{
    InOriginal = 0,
    InTranslation = 1
};

} // namespace

// Rows of the fixture job, Original / Translation:
//  1 [General] /          2 Main window / Finestra principale   3 OK / OK   4 Cancel / Cancel
//  5 [Empty] /            6 [Menu] /     7 Open file / Apri file            8 Save file / Save file
class FindTest : public test::WindowTest
{
    Q_OBJECT

private:
    std::unique_ptr<test::InputBoxRecorder> m_input;

    FindCommand* find() const { return m_window->findCommand(); }
    QAction* action(const QString& name) const { return m_window->findChild<QAction*>(name); }

    // The answer is queued before the trigger because choosing a column runs Find First, which
    // asks for the text at once.
    void choose(Where where, const QString& text)
    {
        m_input->answers.append(text);
        action(QStringLiteral("menWhere%1").arg(int(where)))->trigger();
    }

private slots:
    void init()
    {
        WindowTest::init();
        m_input = std::make_unique<test::InputBoxRecorder>();
        m_job->writeSettings();
        QVERIFY(startWindow());
        QCOMPARE(grid()->Row(), 2);
    }

    // The window closes before the input recorder goes, so any input box asked while closing is
    // still answered.
    void cleanup()
    {
        WindowTest::cleanup();
        m_input.reset();
    }

    // Find First, then Find Next three times; after a miss the row stays and the next
    // search starts again at row 1.
    void findFirstThenNextWrapsAround_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows");

        // Searching "file" in the originals: Find First stops on row 7 "Open file" and Find Next
        // on row 8 "Save file". The next Find Next misses and stays on 8, and the one after starts
        // again at row 1 and finds row 7.
        QTest::newRow("original") << int(InOriginal) << "file" << QList<int>{7, 8, 8, 7};
        QTest::newRow("translation, capitals") << int(InTranslation) << "FILE" << QList<int>{7, 8, 8, 7};
        QTest::newRow("match on the last row") << int(InOriginal) << "save" << QList<int>{8, 8, 8, 8};
        // Section lines count in the Original column: rows 1, 5 and 6, then a miss that keeps row
        // 6.
        QTest::newRow("section lines in the original") << int(InOriginal) << "[" << QList<int>{1, 5, 6, 6};
        // Section rows have no translation, so "[" matches nothing and the row stays at 2.
        QTest::newRow("no section row in translation") << int(InTranslation) << "[" << QList<int>{2, 2, 2, 2};
        QTest::newRow("nowhere") << int(InTranslation) << "zzz" << QList<int>{2, 2, 2, 2};
    }

    void findFirstThenNextWrapsAround()
    {
        QFETCH(int, where);
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        // The Original case switches column through choose(), which searches at once. The
        // Translation column is already chosen, so its case only queues the text and presses
        // Ctrl+F.
        if (where == InOriginal)
            choose(InOriginal, text); // runs Find First
        else
            m_input->answers.append(text);
        if (where == InTranslation)
            QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(grid()->Row(), rows[0]);
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_F3);
            QCOMPARE(grid()->Row(), rows[i]);
        }
        QCOMPARE(m_input->requests.size(), 1); // Find Next asks nothing while there is a text
        QCOMPARE(find()->FindText(), text);
        QVERIFY(m_recorder->messages.isEmpty()); // a miss says nothing
        QVERIFY(grid()->hasFocus());
    }

    // Both triggers are Find First, and the second box offers the first text. "finestra" is found
    // on row 2, so the next search is set to start one row below, at 3.
    void theInputBoxAsksWithTheTextOfBefore()
    {
        m_input->answers = {QStringLiteral("file"), QStringLiteral("finestra")};
        action(QStringLiteral("menFind0"))->trigger();
        action(QStringLiteral("menFind0"))->trigger();
        QCOMPARE(m_input->requests.size(), 2);
        for (const InputBox::Request& request : std::as_const(m_input->requests)) {
            QCOMPARE(request.prompt, QStringLiteral("What?"));
            QCOMPARE(request.title, QStringLiteral("Find"));
        }
        QCOMPARE(m_input->requests[0].defaultText, QString());
        QCOMPARE(m_input->requests[1].defaultText, QStringLiteral("file"));
        QCOMPARE(grid()->Row(), 2); // Find First starts again at row 1
        QCOMPARE(find()->FindStartRow(), 3);
    }

    // F3 with no text yet asks for one and searches from row 1, not from the current row 8. The
    // first translation holding "e" is "Finestra principale" on row 2.
    void findNextWithoutATextAsksAndStartsAtRowOne()
    {
        QVERIFY(grid()->SetRow(8));
        m_input->answers = {QStringLiteral("e")};
        QTest::keyClick(m_window.get(), Qt::Key_F3);
        QCOMPARE(m_input->requests.size(), 1);
        QCOMPARE(grid()->Row(), 2); // "Finestra principale"
    }

    void cancelSearchesTheEmptyText_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("row");
        QTest::newRow("original: the first row") << int(InOriginal) << 1;
        QTest::newRow("translation: the first key row") << int(InTranslation) << 2;
    }

    // Cancelling leaves the empty text, which matches the first row searched. In the Original
    // column that is row 1; in the Translation column it is row 2, since section row 1 has no
    // translation. F3 then asks again.
    void cancelSearchesTheEmptyText()
    {
        QFETCH(int, where);
        QFETCH(int, row);
        QVERIFY(grid()->SetRow(7));
        m_input->answers = {QStringLiteral("file")};
        action(QStringLiteral("menFind0"))->trigger();
        m_input->answers = {std::nullopt};
        action(QStringLiteral("menWhere%1").arg(where))->trigger();
        QCOMPARE(m_input->requests.size(), 2);
        QCOMPARE(m_input->requests[1].defaultText, QStringLiteral("file"));
        QCOMPARE(find()->FindText(), QString());
        QCOMPARE(grid()->Row(), row);
        QTest::keyClick(m_window.get(), Qt::Key_F3); // still no text: asks again
        QCOMPARE(m_input->requests.size(), 3);
    }

    void theColumnItemsAreOneExclusivePair()
    {
        QAction* inOriginal = action(QStringLiteral("menWhere0"));
        QAction* inTranslation = action(QStringLiteral("menWhere1"));
        // The Translation column is the one chosen at start.
        QVERIFY(m_window->FindInTranslation());
        for (const Where where : {InOriginal, InOriginal, InTranslation, InTranslation}) {
            choose(where, QStringLiteral("x"));
            QCOMPARE(inOriginal->isChecked(), where == InOriginal);
            QCOMPARE(inTranslation->isChecked(), where == InTranslation);
            QCOMPARE(m_window->FindInTranslation(), where == InTranslation);
        }
        QCOMPARE(m_input->requests.size(), 4); // each choice runs Find First
    }

    // The grid sits on the Original column of row 2 with the focus in the translation box. Ctrl+F
    // finds "APRI" on row 7 regardless of case. It must update everything a row change does: the
    // path label, both boxes, the reference in the status bar, the tree node and the scrolling.
    void theFoundRowIsShownAsAnyRowChange()
    {
        grid()->setCurrentIndex(grid()->table()->index(1, 0)); // row 2, the Original column
        QCOMPARE(grid()->Col(), 0);
        box()->setFocus();
        QTRY_VERIFY(box()->hasFocus());
        m_input->answers = {QStringLiteral("APRI")};
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);

        QCOMPARE(grid()->Row(), 7);
        QCOMPARE(grid()->Col(), 0); // the column is not changed
        QTRY_VERIFY(grid()->hasFocus());
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("LabelPath"))->text(), QStringLiteral("Menu\\Open"));
        QCOMPARE(m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtOriginal"))->toPlainText(),
                 QStringLiteral("Open file"));
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file"));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"))->text(),
                 QStringLiteral(u"Datei öffnen"));
        QCOMPARE(m_window->sectionTree()->nodeOfIndex(tree()->currentIndex()), 7);
        QCOMPARE(m_window->jobStore()->row(grid()->Row()).key, QStringLiteral("Open"));
        // Model row 6 is grid row 7: grid rows count from 1 and the model's from 0, as index(1, 0)
        // for row 2 above shows.
        QVERIFY(grid()->viewport()->rect().intersects(grid()->visualRect(grid()->table()->index(6, 1))));
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->translation()), JobFixture::TranslationBytes);
    }

    // Text typed in the box for row 4 is committed to row 4 before the search moves the grid to
    // row 8, and row 8 keeps its own text.
    void typedTextIsWrittenForItsOwnRow()
    {
        QVERIFY(grid()->SetRow(4));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), QStringLiteral("Annulla"));
        m_input->answers = {QStringLiteral("save")};
        QTest::keyClick(box(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(grid()->Row(), 8);
        QTRY_VERIFY(grid()->hasFocus());
        QByteArray expected = JobFixture::TranslationBytes;
        expected.replace("OK=OK\r\n", "OK=OK\r\nCancel=Annulla\r\n");
        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        QCOMPARE(grid()->TextMatrix(8, 1), QStringLiteral("Save file"));
    }

    // The first key opens the cell editor and the rest goes into it. Ctrl+F with the editor open
    // commits "Annulla" first, so the search finds it on row 4 and sets the next start to 5.
    void anOpenCellEditIsCommittedBeforeTheSearch()
    {
        QVERIFY(grid()->SetRow(4));
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClicks(grid(), QStringLiteral("A"));
        QTRY_VERIFY(grid()->findChild<QLineEdit*>());
        QTest::keyClicks(grid()->findChild<QLineEdit*>(), QStringLiteral("nnulla"));
        m_input->answers = {QStringLiteral("annulla")};
        QTest::keyClick(grid()->findChild<QLineEdit*>(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!grid()->findChild<QLineEdit*>());
        QByteArray expected = JobFixture::TranslationBytes;
        expected.replace("OK=OK\r\n", "OK=OK\r\nCancel=Annulla\r\n");
        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        QCOMPARE(m_input->requests.size(), 1);
        QCOMPARE(grid()->Row(), 4);
        QCOMPARE(find()->FindStartRow(), 5); // found in the store, where the commit put it
    }

    // A reload moves the grid to the stored bookmark, row 2 here, but keeps the find text and the
    // next start row. F3 therefore goes on from row 8 and finds "Save file" without asking.
    void theTextAndTheRowOutliveAReload()
    {
        m_input->answers = {QStringLiteral("file")};
        action(QStringLiteral("menFind0"))->trigger();
        QCOMPARE(grid()->Row(), 7);
        m_recorder->answer = QMessageBox::Yes;
        action(QStringLiteral("menReset"))->trigger();
        QCOMPARE(grid()->Row(), 2); // the bookmark: none stored
        QTest::keyClick(m_window.get(), Qt::Key_F3);
        QCOMPARE(grid()->Row(), 8);
        QCOMPARE(m_input->requests.size(), 1);
    }

    // Empty settings leave no job loaded. Even the empty text, which would match any loaded row,
    // finds nothing, so the next start row stays 1.
    void nothingLoadedFindsNothing()
    {
        closeWindow();
        QVERIFY(test::writeBytes(m_job->settings(), QByteArray()));
        QVERIFY(startWindow());
        m_input->answers = {QString()}; // the empty text would match any loaded row
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_input->requests.size(), 1);
        QCOMPARE(find()->FindStartRow(), 1); // a miss
        QVERIFY(grid()->hasFocus());
    }
};

QTEST_MAIN(FindTest)
#include "tst_find.moc"
