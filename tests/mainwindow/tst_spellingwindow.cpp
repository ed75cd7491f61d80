/*
 * Drives the main window through its spelling features on an Italian job. It covers underlining
 * mistakes as they are typed, the edit box's context menu with suggestions, add and ignore,
 * reporting a language that has no dictionary, and marks in the grid with the F7 jump and the
 * spelling filter. It also covers the per-job language menu. init() writes the job's settings,
 * skips when the Italian dictionary is absent and opens the window. Tests that need other files
 * close the window, rewrite the files and start the window again. The checks read the box's text
 * layout, grid pixels, the session's RowSpelling and the saved settings.
 */
#include "WindowTest.h"

#include "ini/ProfileAccess.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"
#include "spelling/RowSpelling.h"
#include "spelling/SpellChecker.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

// Rows of the fixture job: 1 [General], 2 Title, 3 OK, 4 Cancel, 5 [Empty], 6 [Menu], 7 Open, 8 Save.
// The translated file is it.lng: Italian.
class SpellingWindowTest : public test::WindowTest
{
    Q_OBJECT

private:
    // The ranges of the box's first line that carry the spelling underline.
    QList<std::pair<int, int>> underlined() const
    {
        // Each kept format range is a (start, length) pair in characters of the first line, so
        // "Apri file grandde" gives {10, 7} for its last word.
        QList<std::pair<int, int>> ranges;
        for (const QTextLayout::FormatRange& range : box()->document()->firstBlock().layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                ranges.append({range.start, range.length});
        }
        return ranges;
    }

private slots:
    // Words added to the dictionary go to a folder of the tests' own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        WindowTest::init();
        m_job->writeSettings();
        // The window is started only after this check, so a skipped test never opens it.
        if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), QStringLiteral("it")).isEmpty())
            QSKIP("the Italian dictionary is not installed (scripts/install-deps.sh test)");
        QVERIFY(startWindow());
    }

    void typedMistakesAreUnderlinedAndASuggestionReplacesThem()
    {
        QVERIFY(grid()->SetRow(7)); // Open file / Apri file
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QCOMPARE(underlined(), (QList<std::pair<int, int>>{}));

        QTest::keyClick(box(), Qt::Key_End);
        QTest::keyClicks(box(), QStringLiteral(" grandde"));
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file grandde"));
        // The underline may appear after the keystrokes, so QTRY_COMPARE waits until it covers the
        // 7 letters of "grandde" from offset 10, after "Apri file ".
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{{10, 7}}));

        // The menu for the word: suggestions first, then the two choices.
        QTest::keyClick(box(), Qt::Key_Left);
        // Left moved the cursor into the misspelt word, and the menu is asked for at the cursor,
        // so its choices concern that word.
        emit box()->customContextMenuRequested(box()->cursorRect().center());
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("BoxMenu"));
        QVERIFY(menu);
        auto* first = m_window->findChild<QAction*>(QStringLiteral("menSpellSuggestion1"));
        QVERIFY(menu->actions().contains(first));
        QVERIFY(menu->actions().contains(m_window->findChild<QAction*>(QStringLiteral("menSpellAdd"))));
        QVERIFY(menu->actions().contains(m_window->findChild<QAction*>(QStringLiteral("menSpellIgnore"))));
        // Suggestions are placed after the copy-original action.
        QVERIFY(menu->actions().indexOf(first) >
                menu->actions().indexOf(m_window->findChild<QAction*>(QStringLiteral("menContextCopyOriginal"))));
        QCOMPARE(first->text(), QStringLiteral("grande"));
        // The first suggestion replaces the whole word in the box, after which the underline is
        // gone.
        first->trigger();
        menu->close();
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file grande"));
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{}));

        // Committed as typing is.
        QTest::keyClick(box(), Qt::Key_Return);
        // Return commits the row, and the translation file then holds the corrected line where the
        // fixture had "Apri file".
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Apri file", "Apri file grande"));
    }

    void ignoredWordsAndWordsOfTheOriginalAreNotMarked()
    {
        QVERIFY(grid()->SetRow(2)); // Main window
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), QStringLiteral("Window principalle"));
        // Only "principalle", 11 letters from offset 7, is underlined; "Window" before it is not.
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{{7, 11}}));

        QTest::keyClick(box(), Qt::Key_Left);
        emit box()->customContextMenuRequested(box()->cursorRect().center());
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("BoxMenu"));
        QVERIFY(menu);
        // Ignoring removes the mark and sends no message to the user, as the empty recorder shows.
        m_window->findChild<QAction*>(QStringLiteral("menSpellIgnore"))->trigger();
        menu->close();
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{}));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void aMissingDictionaryIsReportedOnce()
    {
        // The test needs a language code without a dictionary, so it cannot run where one for "vo"
        // is installed.
        if (!SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), QStringLiteral("vo")).isEmpty())
            QSKIP("a Volapuk dictionary is installed, and this needs a language without one");
        closeWindow();
        // The [Info] sections give English for the original and Volapuk for the translation, so on
        // start the window looks for a "vo" dictionary and names that code in the status bar.
        QVERIFY(test::writeBytes(m_job->original(), JobFixture::OriginalBytes + "[Info]\r\nLANGUAGE=English\r\n"));
        QVERIFY(
            test::writeBytes(m_job->translation(), JobFixture::TranslationBytes + "[Info]\r\nLANGUAGE=Volapuk\r\n"));
        QVERIFY(startWindow());
        QVERIFY2(m_window->statusBar()->currentMessage().contains(QStringLiteral("\"vo\"")),
                 qPrintable(m_window->statusBar()->currentMessage()));

        QVERIFY(grid()->SetRow(7));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), QStringLiteral("xqzzt"));
        QCOMPARE(underlined(), (QList<std::pair<int, int>>{}));

        // Not again on a reload of the same job.
        m_window->statusBar()->clearMessage();
        // After a reload of the same job the cleared status bar stays empty, so the missing
        // dictionary is reported only once for that job.
        m_window->reloadJob();
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    }

    void mistakesAreMarkedInTheGridFilteredAndVisitedInTurn()
    {
        closeWindow();
        // Row 2's translation gets one misspelt word, so a finished check of the whole job finds
        // exactly that mistake.
        QVERIFY(test::writeBytes(m_job->translation(), JobFixture::translationWithLine("Title=Finestra principale",
                                                                                       "Title=Finestra prinicpale")));
        QVERIFY(startWindow());
        const RowSpelling& spelling = m_window->session()->spelling();
        QTRY_VERIFY(!spelling.isChecking());
        // The span is "prinicpale": "Finestra " takes 9 characters and the word takes 10.
        QCOMPARE(spelling.spans(2), (QList<RowSpelling::Span>{{9, 10}}));
        QVERIFY(!spelling.has(7));

        // A red wave under the word in the Translation cell, and none in a cell without one.
        auto redPixels = [this](int row) {
            // Model rows count from 0, hence row - 1, and column 1 is the Translation cell. The
            // grab covers that cell only, and only pixels of exactly pure red are counted.
            const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 1));
            const QImage image = grid()->viewport()->grab(cell).toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    red += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
            return red;
        };
        QVERIFY(grid()->SetRow(4));
        QVERIFY(redPixels(2) > 10);
        QCOMPARE(redPixels(7), 0);

        // F7 goes to the next row with a mistake, round the end with a beep.
        QVERIFY(grid()->SetRow(4));
        // No row after 4 has a mistake, so the search wraps round to row 2.
        m_window->findChild<QAction*>(QStringLiteral("menNextSpelling"))->trigger();
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("menNextSpelling"))->shortcut(),
                 QKeySequence(Qt::Key_F7));

        // The filter shows its row and section only; a fix on commit takes the row out.
        m_window->findChild<QAction*>(QStringLiteral("menShowSpelling"))->trigger();
        QCOMPARE(m_window->session()->options().filter(), RowFilter::WithSpelling);
        // Grid rows 0 and 1 are the [General] section and row 2, which the filter keeps; row 7, at
        // index 6, is hidden.
        QVERIFY(!grid()->isRowHidden(0) && !grid()->isRowHidden(1));
        QVERIFY(grid()->isRowHidden(6));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        box()->selectAll();
        // Typing over the selection puts back the right spelling. After Return, the recheck drops
        // row 2 and the count falls to 0.
        QTest::keyClicks(box(), QStringLiteral("Finestra principale"));
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(!spelling.has(2));
        QCOMPARE(spelling.count(), 0);
    }

    void theJobsLanguageIsChosenInAMenuAndKept()
    {
        QMenu* menu = m_window->findChild<QMenu*>(QStringLiteral("menSpellLanguage"));
        QVERIFY(menu);
        QVERIFY(m_window->findChild<QMenu*>(QStringLiteral("menOptions"))->actions().last() == menu->menuAction());
        // Emitting aboutToShow does what opening the menu does before its items are searched.
        // Guessing the language is the checked choice at first.
        emit menu->aboutToShow();
        QAction* guess = m_window->findChild<QAction*>(QStringLiteral("menSpellLanguageGuess"));
        QVERIFY(guess->isChecked());
        QAction* german = nullptr;
        for (QAction* item : menu->actions()) {
            // Items carry the dictionary name in their data, so German is found by "de_DE" and not
            // by its label.
            if (item->data().toString() == QStringLiteral("de_DE"))
                german = item;
        }
        if (!german)
            QSKIP("the German dictionary is not installed (scripts/install-deps.sh test)");
        german->trigger();
        const RowSpelling& spelling = m_window->session()->spelling();
        QCOMPARE(spelling.language(), QStringLiteral("de_DE"));
        QTRY_VERIFY(!spelling.isChecking());
        // "Apri file" holds a word that is not German, so the recheck in the new language marks
        // row 7.
        QVERIFY(spelling.has(7)); // "Apri" is no German word
        // The choice is saved in the job's entry among the recent jobs, which is why it survives
        // the restart below.
        QCOMPARE(
            ReadProfileValue(m_job->settings(), QStringLiteral("Recent Jobs"), QStringLiteral("Language1"), QString()),
            QStringLiteral("de_DE"));

        // The next start of the job checks it in German again; guessing goes back to Italian.
        closeWindow();
        QVERIFY(startWindow());
        QCOMPARE(m_window->session()->spelling().language(), QStringLiteral("de_DE"));
        // Going back to guessing picks the translation's Italian again and empties the saved
        // language. The fallback "none" differs from the expected empty value, so a fallback
        // answer would fail the comparison.
        m_window->findChild<QAction*>(QStringLiteral("menSpellLanguageGuess"))->trigger();
        QCOMPARE(m_window->session()->spelling().language(), QStringLiteral("it"));
        QCOMPARE(ReadProfileValue(m_job->settings(), QStringLiteral("Recent Jobs"), QStringLiteral("Language1"),
                                  QStringLiteral("none")),
                 QString());
    }
};

QTEST_MAIN(SpellingWindowTest)
#include "tst_spellingwindow.moc"
