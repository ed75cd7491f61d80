#include "WindowTest.h"

#include "spelling/SpellChecker.h"

#include <QAction>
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
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{{10, 7}}));

        // The menu for the word: suggestions first, then the two choices.
        QTest::keyClick(box(), Qt::Key_Left);
        emit box()->customContextMenuRequested(box()->cursorRect().center());
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("BoxMenu"));
        QVERIFY(menu);
        auto* first = m_window->findChild<QAction*>(QStringLiteral("menSpellSuggestion1"));
        QVERIFY(menu->actions().contains(first));
        QVERIFY(menu->actions().contains(m_window->findChild<QAction*>(QStringLiteral("menSpellAdd"))));
        QVERIFY(menu->actions().contains(m_window->findChild<QAction*>(QStringLiteral("menSpellIgnore"))));
        QVERIFY(menu->actions().indexOf(first) >
                menu->actions().indexOf(m_window->findChild<QAction*>(QStringLiteral("menContextCopyOriginal"))));
        QCOMPARE(first->text(), QStringLiteral("grande"));
        first->trigger();
        menu->close();
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file grande"));
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{}));

        // Committed as typing is.
        QTest::keyClick(box(), Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::translationWithLine("Apri file", "Apri file grande"));
    }

    void ignoredWordsAndWordsOfTheOriginalAreNotMarked()
    {
        QVERIFY(grid()->SetRow(2)); // Main window
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClicks(box(), QStringLiteral("Window principalle"));
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{{7, 11}}));

        QTest::keyClick(box(), Qt::Key_Left);
        emit box()->customContextMenuRequested(box()->cursorRect().center());
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("BoxMenu"));
        QVERIFY(menu);
        m_window->findChild<QAction*>(QStringLiteral("menSpellIgnore"))->trigger();
        menu->close();
        QTRY_COMPARE(underlined(), (QList<std::pair<int, int>>{}));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void aMissingDictionaryIsReportedOnce()
    {
        if (!SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), QStringLiteral("vo")).isEmpty())
            QSKIP("a Volapuk dictionary is installed, and this needs a language without one");
        closeWindow();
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
        m_window->reloadJob();
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    }
};

QTEST_MAIN(SpellingWindowTest)
#include "tst_spellingwindow.moc"
