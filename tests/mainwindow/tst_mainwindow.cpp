/*
 * Drives the translator main window through Qt Test to check its designed menus, its accessibility
 * names, the reference pane, the tree and option toggles, the settings it reads and writes back,
 * window placement, fonts, focus drawing, load errors and the refusal of a second instance. Most
 * tests write a settings file through the job fixture, start the window, act through keys or menu
 * actions, then close it and read the stored values back with ReadProfileValue from the
 * "frmTranslator" section. The fixture members m_job, m_window and m_recorder, and startWindow,
 * closeWindow and grid, come from test::WindowTest. A slot named X_data supplies the rows that the
 * slot X runs once each.
 */
#include "WindowTest.h"

#include "app/DesignFonts.h"
#include "app/MessageBox.h"
#include "app/Twips.h"
#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "mainwindow/FileChangedBar.h"
#include "mainwindow/ReviewTools.h"
#include "mainwindow/frmTranslator.h"
#include "models/SectionTree.h"
#include "splitter/xSplitter.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

using namespace quillby;

namespace {

// Finds a menu item by object name anywhere under the window; returns null when no item has that
// name.
QAction* action(QWidget* window, const QString& name)
{
    return window->findChild<QAction*>(name);
}

// The "<absent>" default lets a test tell a key that was never written from one written empty.
QString setting(const QString& settingsFile, const QString& key)
{
    return ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), key, QStringLiteral("<absent>"));
}

// The controls a screen reader can reach and focus, found the way it finds them: down the
// accessibility tree from the window. Items of the grid and the tree are their views' own.
void focusableControls(QAccessibleInterface* node, QList<QAccessibleInterface*>& found)
{
    // An invisible node is skipped along with its whole subtree, as a screen reader would skip it.
    if (!node || node->state().invisible)
        return;
    QObject* object = node->object();
    // Only widget-backed nodes count, so the collected list holds controls and not item-level
    // interfaces.
    if (!object || !object->isWidgetType())
        return;
    if (node->state().focusable)
        found << node;
    // A table or tree is collected itself, if focusable, but the walk stops there so its cells and
    // items are not added as separate controls.
    if (node->role() == QAccessible::Table || node->role() == QAccessible::Tree)
        return;
    // Depth-first: children are visited in accessibility order after their parent has been added.
    for (int i = 0; i < node->childCount(); ++i)
        focusableControls(node->child(i), found);
}

} // namespace

// Private slots are run by QtTest in the order they are declared; a _data slot feeds rows to the
// slot of the same name without the suffix.
class MainWindowTest : public test::WindowTest
{
    Q_OBJECT

private slots:
    // One row per designed menu entry: an empty menu column means a top-level entry on the menu
    // bar, and the caption "-" marks a separator.
    void menuTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("checked");

        // The row tag doubles as the action's object name; shortcut defaults to none and the check
        // mark to off.
        auto row = [](const char* name, const char* menu, const char* caption, QKeySequence keys = {},
                      bool checked = false) {
            // The caption is read as UTF-8 so non-ASCII captions compare as text.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(menu) << QString::fromUtf8(caption)
                                << keys << checked;
        };
        row("menFile", "", "File");
        row("menSetup", "menFile", "Select Job");
        row("menSep1", "menFile", "-");
        row("menReset", "menFile", "Reset Colors");
        row("menPurge", "menFile", "Purge Trans");
        row("menExtract", "menFile", "Extract Different");
        row("menSep3", "menFile", "-");
        row("menExit", "menFile", "Exit Program");
        row("menEdit", "", "Edit");
        row("menWhere0", "menEdit", "Find in Original");
        // Of these rows, only this one and "Move After Enter" start checked.
        row("menWhere1", "menEdit", "Find in Translation", {}, true);
        row("mensep4", "menEdit", "-");
        row("menFind0", "menEdit", "Find First", QKeySequence(Qt::CTRL | Qt::Key_F));
        row("menFind1", "menEdit", "Find Next", QKeySequence(Qt::Key_F3));
        row("menSep2", "menEdit", "-");
        row("menReplace", "menEdit", "Replace Identicals", QKeySequence(Qt::Key_F5));
        row("menGoToKey", "menEdit", "Go to Key", QKeySequence(Qt::CTRL | Qt::Key_G));
        row("menOptions", "", "Options");
        row("menTreeView", "menOptions", "Show TreeView", QKeySequence(Qt::Key_F1));
        row("menMoveDown", "menOptions", "Move After Enter", QKeySequence(Qt::Key_F4), true);
        row("menSafeMode", "menOptions", "Safe (Slow) Mode");
        row("menLang", "menOptions", "Language");
        row("menLangList0", "menLang", "English", {}, true);
        row("menTools", "", "Tools");
        row("menHelpTools", "", "Help");
        row("menAbout", "menHelpTools", "About");
    }

    // Walks the widget tree: any widget that can take focus and is visible within the window must
    // have a non-blank accessible name.
    void everyControlTheKeyboardReachesHasAName()
    {
        // TreeView=1 shows the section tree so it is checked too.
        m_job->writeSettings("TreeView=1\r\n");
        QVERIFY(startWindow());
        QStringList unnamed;
        for (QWidget* widget : m_window->findChildren<QWidget*>()) {
            // isVisibleTo is relative to the window, so widgets hidden inside it, such as the tree
            // when turned off, are left out.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(m_window.get()))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // A failure lists each unnamed control as objectName:className.
            if (accessible->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << widget->objectName() + QLatin1Char(':') +
                               QString::fromLatin1(widget->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // The status panels are named as what they show, not by the text they show.
        for (const char* name : {"StatusBarPanel1", "StatusBarPanel2"}) {
            auto* panel = m_window->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(panel, name);
            // The name must differ from the panel's text, so a screen reader hears what the panel
            // is, not just its changing content.
            QCOMPARE_NE(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name), panel->text());
        }
    }

    // Unlike the widget walk above, this follows the accessibility tree from the window, the path
    // assistive tools take.
    void theAccessibilityTreeNamesEveryFocusableControl()
    {
        m_job->writeSettings("TreeView=1\r\n");
        QVERIFY(startWindow());
        // Shows the file-changed bar for the translation file so its buttons are in the tree; QTRY
        // waits until it has actually appeared.
        m_window->reviewTools()->changedBar()->showChange(FileChangeDetector::Translation, m_job->translation());
        QTRY_VERIFY(m_window->reviewTools()->changedBar()->isVisible());
        QList<QAccessibleInterface*> controls;
        focusableControls(QAccessible::queryAccessibleInterface(m_window.get()), controls);
        QStringList names;
        QStringList unnamed;
        for (QAccessibleInterface* control : std::as_const(controls)) {
            // Entries are recorded as objectName:name; the bar's buttons are expected with an
            // empty object name, hence ":Load Again" and ":Dismiss".
            const QString name = control->text(QAccessible::Name).trimmed();
            (name.isEmpty() ? unnamed : names) << control->object()->objectName() + QLatin1Char(':') + name;
        }
        // Fails listing every focusable control without a name.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // Every part the keyboard works in is there, by what it is.
        for (const char* expected : {"TV:Sections", "Grid:Keys", "txtTrans:Translation",
                                     "txtReference:Reference (Deutsch)", ":Load Again", ":Dismiss"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), qPrintable(names.join(QStringLiteral(", "))));
        // What only shows is named too, and says what it holds.
        for (const char* name : {"lblFindings", "StatusBarPanel1", "StatusBarPanel2", "FileChangedBar"}) {
            QAccessibleInterface* shown =
                QAccessible::queryAccessibleInterface(m_window->findChild<QWidget*>(QString::fromLatin1(name)));
            QVERIFY2(shown && !shown->text(QAccessible::Name).isEmpty(), name);
            // StatusBarPanel2 needs only a name; the other shown-only widgets must also carry a
            // description.
            if (QString::fromLatin1(name) != QStringLiteral("StatusBarPanel2"))
                QVERIFY2(!shown->text(QAccessible::Description).isEmpty(), name);
        }
    }

    // The title is the translation file's name, an em dash, then the program name.
    void theTitleNamesTheJob()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("it.lng \u2014 Quillby"));
        // Another job's file, loaded: its name; the path label still names the row.
        const QString other = m_job->path(QStringLiteral("Italiano.lng"));
        // A copy of the translation under another name, so only the name in the title changes.
        QVERIFY(test::writeBytes(other, test::JobFixture::TranslationBytes));
        m_window->useJobFiles(m_job->original(), other, m_job->reference());
        // QTRY because the title is updated once the new files have been loaded, not within
        // useJobFiles.
        QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("Italiano.lng \u2014 Quillby"));
        QVERIFY(grid()->SetRow(2));
        // The path label shows section and key joined by a backslash for the current row.
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("LabelPath"))->text(), QStringLiteral("General\\Title"));
    }

    // Three cases: the pane's default with a reference, the pane turned off in settings, and no
    // reference file at all.
    void theReferencePaneShowsTheWholeReference_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("withReference");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on by default with a reference") << QByteArray() << true << true;
        QTest::newRow("turned off") << QByteArray("ReferencePane=0\r\n") << true << false;
        QTest::newRow("no reference") << QByteArray() << false << false;
    }

    void theReferencePaneShowsTheWholeReference()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, withReference);
        QFETCH(bool, shown);
        // A reference longer than the status bar shows, with what a tooltip would take for a tag.
        const QString longText = QStringLiteral("<b>Hauptfenster</b> ") + QString(1200, QLatin1Char('x'));
        QVERIFY(test::writeBytes(m_job->reference(), "[General]\r\nTitle=" + longText.toUtf8() + "\r\n"));
        // With the file gone the pane has nothing to show and stays hidden whatever the setting
        // says.
        if (!withReference)
            QVERIFY(QFile::remove(m_job->reference()));
        m_job->writeSettings(settings);
        QVERIFY(startWindow());
        auto* pane = m_window->findChild<QWidget*>(QStringLiteral("ReferencePane"));
        auto* box = m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtReference"));
        auto* panel = m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"));
        QAction* item = action(m_window.get(), QStringLiteral("menReferencePane"));
        QCOMPARE(pane->isVisible(), shown);
        // The menu mark follows only the setting, so with no reference it stays checked while the
        // pane is hidden.
        QCOMPARE(item->isChecked(), !settings.contains("=0"));
        QVERIFY(grid()->SetRow(2));
        if (withReference) {
            QCOMPARE(box->toPlainText(), longText);
            QVERIFY(box->isReadOnly());
            // The label names the reference's language.
            QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("lblReference"))->text(),
                     QStringLiteral("Reference (Deutsch)"));
            // The status bar's panel as it was, with the whole text in its tooltip, as text.
            QCOMPARE(panel->text().size(), 1001);
            // The tooltip must hold the HTML-escaped text, so "<b>" shows literally instead of
            // turning the tooltip bold.
            QVERIFY(panel->toolTip().contains(longText.toHtmlEscaped()));
        }

        // The item turns the pane on and off, and the choice is kept.
        item->trigger();
        // After one toggle: default row goes from shown to hidden (true && false), turned-off row
        // to shown (true && true), and with no reference it stays hidden (false).
        QCOMPARE(pane->isVisible(), withReference && !shown);
        // Hiding the pane must not leave the focus inside it; either the grid has it or it is
        // elsewhere outside the pane.
        QVERIFY(grid()->hasFocus() || !pane->isAncestorOf(QApplication::focusWidget()));
        const QString kept = item->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // Closing writes the settings, so the toggled choice can be read back from the file.
        closeWindow();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("ReferencePane")), kept);
    }

    void everySeparatorIsAPlainLine()
    {
        // A separator with text draws that text beside its line in some styles.
        frmTranslator window;
        for (const QMenu* menu : window.findChildren<QMenu*>()) {
            for (const QAction* item : menu->actions()) {
                // Reports the failing separator as menu/action by object name.
                if (item->isSeparator())
                    QVERIFY2(item->text().isEmpty(),
                             qPrintable(menu->objectName() + QLatin1Char('/') + item->objectName()));
            }
        }
    }

    void menuTree()
    {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, checked);

        frmTranslator window; // the menu as designed, before any settings are read
        QAction* item = action(&window, name);
        QVERIFY2(item, qPrintable(name));
        // "-" marks a separator: a plain line, with no text drawn beside it.
        QCOMPARE(item->isSeparator(), caption == QStringLiteral("-"));
        // A separator's text is expected empty, not "-".
        QCOMPARE(item->text(), item->isSeparator() ? QString() : caption);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->isChecked(), checked);
        if (menu.isEmpty()) {
            // A top-level entry sits directly on the menu bar.
            QVERIFY(window.menuBar()->actions().contains(item));
        } else {
            auto* parentMenu = window.findChild<QMenu*>(menu);
            QVERIFY(parentMenu);
            QVERIFY(parentMenu->actions().contains(item));
        }
        // Among these rows, only the Tools menu is hidden.
        QCOMPARE(item->isVisible(), name != QStringLiteral("menTools"));
    }

    void missingSettingsGiveTheDefaults()
    {
        // No settings were written, so every value comes from its default.
        QVERIFY(startWindow());
        QVERIFY(!action(m_window.get(), QStringLiteral("menSafeMode"))->isChecked());
        QVERIFY(!action(m_window.get(), QStringLiteral("menTreeView"))->isChecked());
        QVERIFY(!m_window->findChild<QTreeView*>(QStringLiteral("TV"))->isVisible());
        QVERIFY(action(m_window.get(), QStringLiteral("menMoveDown"))->isChecked());
        QVERIFY(m_window->MoveAfterEnter());
        QVERIFY(m_window->FindInTranslation());
        // "Select" stands for no file chosen.
        QCOMPARE(m_window->job().OriginalFile, QStringLiteral("Select"));
        QCOMPARE(m_window->job().ReferenceFile, QStringLiteral("Select"));
        // Nothing was loaded, so the grid keeps its designed 50 rows.
        QCOMPARE(grid()->Rows(), 50); // nothing loaded: the grid as designed
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Quillby"));

        // Closing writes the defaults out, so a fresh settings file holds them afterwards.
        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("Original")), QStringLiteral("Select"));
        QCOMPARE(setting(m_job->settings(), QStringLiteral("MoveDown")), QStringLiteral("1"));
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("English"));
    }

    // Only the exact text "1" turns an option on; "0", "-1", a word and an empty value all read as
    // off.
    void optionsReadOnlyTheNumberOne_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-1") << QByteArray("-1") << false;
        QTest::newRow("word") << QByteArray("yes") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void optionsReadOnlyTheNumberOne()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, on);
        // One stored value is used for all three options in each row.
        m_job->writeSettings("SafeMode=" + stored + "\r\nTreeView=" + stored + "\r\nMoveDown=" + stored + "\r\n");
        QVERIFY(startWindow());
        QCOMPARE(action(m_window.get(), QStringLiteral("menSafeMode"))->isChecked(), on);
        QCOMPARE(action(m_window.get(), QStringLiteral("menTreeView"))->isChecked(), on);
        // The tree's visibility follows its option, not just the menu mark.
        QCOMPARE(m_window->findChild<QTreeView*>(QStringLiteral("TV"))->isVisible(), on);
        QCOMPARE(m_window->MoveAfterEnter(), on);
    }

    // startUp only prepares the window; the job is loaded when it is first shown, and later
    // repaints must not load it again.
    void loadsTheJobOnceAtTheFirstPaint()
    {
        m_job->writeSettings();
        frmTranslator window;
        // Each load resets the grid's model, so counting modelReset counts loads.
        QSignalSpy loads(window.grid()->table(), &QAbstractItemModel::modelReset);
        QVERIFY(window.startUp(m_job->environment()));
        QVERIFY(!window.JobLoaded());
        // Nothing loaded before the window is shown.
        QCOMPARE(loads.count(), 0);
        window.show();
        QTRY_VERIFY(window.JobLoaded());
        QCOMPARE(loads.count(), 1);
        // Three forced repaints with their events processed still leave the count at one.
        for (int i = 0; i < 3; ++i) {
            window.repaint();
            QCoreApplication::processEvents();
        }
        QCOMPARE(loads.count(), 1);
        // The fixture's job gives 9 rows, with the translated text of row 2 in column 1.
        QCOMPARE(window.grid()->Rows(), 9);
        QCOMPARE(window.grid()->TextMatrix(2, 1), QStringLiteral("Finestra principale"));
        QCOMPARE(window.windowTitle(), QStringLiteral("it.lng \u2014 Quillby"));
        // After loading, the grid holds the keyboard focus.
        QVERIFY(window.grid()->hasFocus());
    }

    // F1 shows the tree at a third of the central area's width, to the left of the splitter's
    // client area, and hides it again.
    void f1ShowsAndHidesTheTree()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        auto* tree = m_window->findChild<QTreeView*>(QStringLiteral("TV"));
        auto* client = m_window->findChild<xSplitter*>(QStringLiteral("xSplitterClient"));
        Grid* grid = m_window->grid();

        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QTRY_VERIFY(tree->isVisible());
        QVERIFY(action(m_window.get(), QStringLiteral("menTreeView"))->isChecked());
        const int third = m_window->centralWidget()->width() / 3;
        // Within 2 pixels of a third; a 900-pixel central area gives 300, so 298 to 302 passes.
        QVERIFY2(qAbs(tree->width() - third) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(tree->width()).arg(third)));
        QVERIFY(client->x() > tree->x() + tree->width());
        // Column 0 stays near half the grid's width, within 15 pixels, whether the tree is shown
        // or not.
        QVERIFY(qAbs(grid->ColWidth(0) - grid->Width() / 2) <= 15);

        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QTRY_VERIFY(!tree->isVisible());
        QVERIFY(!action(m_window.get(), QStringLiteral("menTreeView"))->isChecked());
        QVERIFY(qAbs(grid->ColWidth(0) - grid->Width() / 2) <= 15);
    }

    // F4 flips Move After Enter and its check mark; Safe Mode has no key and is toggled through
    // its action.
    void f4AndSafeModeToggleTheirMarks()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        QTest::keyClick(m_window.get(), Qt::Key_F4);
        QVERIFY(!action(m_window.get(), QStringLiteral("menMoveDown"))->isChecked());
        QVERIFY(!m_window->MoveAfterEnter());
        QTest::keyClick(m_window.get(), Qt::Key_F4);
        QVERIFY(m_window->MoveAfterEnter());

        QAction* safe = action(m_window.get(), QStringLiteral("menSafeMode"));
        safe->trigger();
        QVERIFY(safe->isChecked());
        safe->trigger();
        QVERIFY(!safe->isChecked());
    }

    // Heights are in twips; at 96 DPI 15 twips make a pixel, so 4200 is 280 pixels and 11000 about
    // 733.
    void theBookmarkedRowIsInSightAtStart_data()
    {
        QTest::addColumn<QByteArray>("height"); // of the window, in twips
        QTest::addColumn<QByteArray>("tree");
        QTest::newRow("small window") << QByteArray("4200") << QByteArray("0");
        QTest::newRow("small window, tree shown") << QByteArray("4200") << QByteArray("1");
        QTest::newRow("tall window") << QByteArray("11000") << QByteArray("0");
    }

    // Starting on row 150 of 200, the current cell must lie inside the grid's viewport.
    void theBookmarkedRowIsInSightAtStart()
    {
        QFETCH(QByteArray, height);
        QFETCH(QByteArray, tree);
        // One section with keys Key0 to Key199, enough rows to need scrolling.
        QByteArray original = "[Long]\r\n";
        for (int i = 0; i < 200; ++i)
            original += "Key" + QByteArray::number(i) + "=Text " + QByteArray::number(i) + "\r\n";
        QVERIFY(test::writeBytes(m_job->original(), original));
        // WindowState=0 and a fixed size make the window's own height decide how many rows fit.
        m_job->writeSettings("Bookmark=150\r\nWindowState=0\r\nWidth=9000\r\nHeight=" + height +
                             "\r\nTreeView=" + tree + "\r\n");
        QVERIFY(startWindow());
        Grid* grid = m_window->grid();
        QCOMPARE(grid->Row(), 150);
        // Once the window has settled: the panes' layout must not push the row out of sight.
        QCoreApplication::processEvents();
        const QRect cell = grid->visualRect(grid->currentIndex());
        // On failure, reports the row's top and bottom against the viewport's height.
        QVERIFY2(grid->viewport()->rect().contains(cell), qPrintable(QStringLiteral("row at %1..%2, view 0..%3")
                                                                         .arg(cell.top())
                                                                         .arg(cell.bottom())
                                                                         .arg(grid->viewport()->height())));
    }

    // Changes options, tree, row and size, closes, restarts and checks each of them comes back.
    void aRestartKeepsOptionsJobBookmarkAndPlacement()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        action(m_window.get(), QStringLiteral("menSafeMode"))->trigger();
        QTest::keyClick(m_window.get(), Qt::Key_F4);
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QVERIFY(grid()->SetRow(8));
        m_window->resize(700, 500);
        // QTRY because the resize may be applied asynchronously by the window system.
        QTRY_COMPARE(m_window->size(), QSize(700, 500));
        // The frame size, including decorations, is what the restored window is compared against.
        const QSize size = m_window->frameGeometry().size();
        closeWindow();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("Bookmark")), QStringLiteral("8"));
        // A resized normal window is stored as state 0.
        QCOMPARE(setting(m_job->settings(), QStringLiteral("WindowState")), QStringLiteral("0"));

        QVERIFY(startWindow());
        QVERIFY(action(m_window.get(), QStringLiteral("menSafeMode"))->isChecked());
        QVERIFY(!m_window->MoveAfterEnter());
        QVERIFY(m_window->findChild<QTreeView*>(QStringLiteral("TV"))->isVisible());
        // The job's files are restored from the settings too.
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
        QCOMPARE(m_window->job().ReferenceFile, m_job->reference());
        QCOMPARE(grid()->Row(), 8);
        // One pixel of difference is tolerated in each dimension; the message also shows the
        // stored width.
        QVERIFY2(qAbs(m_window->frameGeometry().width() - size.width()) <= 1,
                 qPrintable(QStringLiteral("%1x%2 vs %3x%4 stored %5")
                                .arg(m_window->frameGeometry().width())
                                .arg(m_window->frameGeometry().height())
                                .arg(size.width())
                                .arg(size.height())
                                .arg(setting(m_job->settings(), QStringLiteral("Width")))));
        QVERIFY(qAbs(m_window->frameGeometry().height() - size.height()) <= 1);
    }

    // Substitutes are registered for design fonts; the check of resolved families is skipped when
    // the free fonts are not installed.
    void designFontsGetFreeTwins()
    {
        DesignFonts::substitute();
        QVERIFY(QFont::substitutes(QStringLiteral("Arial"))
                    .contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
        QVERIFY(
            QFont::substitutes(QStringLiteral("Verdana")).contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive));
        if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")) ||
            !QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            QSKIP("fonts-liberation and fonts-dejavu-core are not installed (scripts/install-deps.sh test)");
        frmTranslator window;
        auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("txtTrans"));
        QCOMPARE(QFontInfo(box->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(window.grid()->font()).family(), QStringLiteral("Liberation Sans"));
        // Text boxes and grid resolve to the Arial twin, the window itself to the Verdana twin.
        QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("DejaVu Sans"));
    }

    // Both editable text boxes are checked the same way.
    void textBoxesShowTheFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("txtTrans") << "txtTrans";
        QTest::newRow("txtOriginal") << "txtOriginal";
    }

    // Compares grabs of the box before and after it takes the focus: edge pixels must change while
    // the text area keeps its geometry.
    void textBoxesShowTheFocus()
    {
        QFETCH(QString, name);
        m_job->writeSettings();
        QVERIFY(startWindow());
        // The window must be active, or focus changes from the click would not be delivered.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* box = m_window->findChild<QPlainTextEdit*>(name);
        // Starting from the grid makes sure the box is unfocused in the first grab.
        grid()->setFocus();
        QTRY_VERIFY(grid()->hasFocus());
        const QImage unfocused = box->grab().toImage();
        const QRect text = box->viewport()->geometry();
        // A click inside the viewport at (5,5) gives the box the focus, as a user would.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(box->hasFocus());
        const QImage focused = box->grab().toImage();
        // The frame changes on every edge; the text inside stays where it was.
        const int midY = unfocused.height() / 2;
        const int midX = unfocused.width() / 2;
        // Sampled on the left edge (two columns), the top middle and the right middle of the
        // frame.
        for (const QPoint edge :
             {QPoint(0, midY), QPoint(1, midY), QPoint(midX, 0), QPoint(unfocused.width() - 1, midY)})
            QVERIFY2(unfocused.pixel(edge) != focused.pixel(edge),
                     qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
        // The viewport must not move or shrink, so the text does not shift when focus changes.
        QCOMPARE(box->viewport()->geometry(), text);
    }

    // When loading fails, the stored bookmark must survive closing rather than be overwritten.
    void theBookmarkStaysWhenNoJobWasLoaded()
    {
        m_job->writeSettings("Bookmark=7\r\n");
        // With the original gone the job cannot load.
        QVERIFY(QFile::remove(m_job->original())); // an unplugged drive
        QVERIFY(startWindow());
        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("Bookmark")), QStringLiteral("7"));
    }

    // Each row breaks one job file and names the phrase the message must contain.
    void aJobThatCannotBeLoadedSaysWhy_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("says");
        QTest::newRow("original missing") << "en.lng"
                                          << "does not exist";
        QTest::newRow("translated file is a folder") << "it.lng"
                                                     << "is not a file";
    }

    void aJobThatCannotBeLoadedSaysWhy()
    {
        QFETCH(QString, broken);
        QFETCH(QString, says);
        m_job->writeSettings();
        QVERIFY(QFile::remove(m_job->path(broken)));
        if (broken == QLatin1String("it.lng"))
            QVERIFY(QDir().mkdir(m_job->path(broken)));
        QVERIFY(startWindow());
        // Exactly one message is shown for the failed load.
        QCOMPARE(m_recorder->messages.size(), 1);
        const QString text = m_recorder->messages[0].text;
        // The message names the broken path in the platform's own separators, says why, and points
        // to "Select Job".
        QVERIFY2(text.contains(QDir::toNativeSeparators(m_job->path(broken))), qPrintable(text));
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Select Job")), qPrintable(text));
    }

    // With no job configured, there is no message box; the status panel suggests "Select Job"
    // instead.
    void noJobAtAllIsToldQuietly()
    {
        QVERIFY(startWindow());
        QVERIFY(m_recorder->messages.isEmpty());
        const QString panel = m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"))->text();
        QVERIFY2(panel.contains(QStringLiteral("Select Job")), qPrintable(panel));
    }

    // Stored sizes too large, negative, or not fitting any integer must all give a window that
    // fits the screen.
    void aStoredSizeIsBoundedByTheScreen_data()
    {
        QTest::addColumn<QByteArray>("width");
        QTest::addColumn<QByteArray>("height");
        QTest::newRow("larger than the screen") << QByteArray("30000") << QByteArray("24000");
        QTest::newRow("huge") << QByteArray("999999999") << QByteArray("999999999");
        QTest::newRow("negative") << QByteArray("-5") << QByteArray("-5");
        QTest::newRow("beyond any integer") << QByteArray("1e300") << QByteArray("1e300");
    }

    void aStoredSizeIsBoundedByTheScreen()
    {
        QFETCH(QByteArray, width);
        QFETCH(QByteArray, height);
        m_job->writeSettings("Width=" + width + "\r\nHeight=" + height + "\r\n");
        QVERIFY(startWindow());
        const QRect available = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        QVERIFY2(frame.width() <= available.width() && frame.height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        // The frame is never smaller than 200 by 150.
        QVERIFY(frame.width() >= 200 && frame.height() >= 150);
        // The frame's top-left corner lies within the available area.
        QVERIFY(frame.top() >= available.top() && frame.left() >= available.left());
    }

    // The status bar sits at the window's bottom, and each visible panel on it lies within the bar
    // at no less than its minimum height.
    void statusBarPanelsFitInTheBar()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        QStatusBar* bar = m_window->statusBar();
        QCOMPARE(bar->geometry().bottom(), m_window->rect().bottom());
        int panels = 0;
        // Only direct children are panels; their own children are not counted.
        for (QWidget* panel : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!panel->isVisible())
                continue;
            ++panels;
            const QString name = panel->objectName();
            QVERIFY2(bar->rect().contains(panel->geometry()), qPrintable(name));
            QVERIFY2(panel->height() >= panel->minimumSizeHint().height(), qPrintable(name));
        }
        QVERIFY(panels >= 1);
    }

    // While one window runs, a second startUp fails with one warning and leaves the settings file
    // untouched.
    void aSecondInstanceIsRefused()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        QVERIFY(m_recorder->messages.isEmpty());

        frmTranslator second;
        QVERIFY(!second.startUp(m_job->environment()));
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(m_recorder->messages[0].text, QStringLiteral("Il programma è già in funzione"));
        QCOMPARE(m_recorder->messages[0].caption, QStringLiteral("Quillby"));
        QCOMPARE(m_recorder->messages[0].icon, QMessageBox::Warning);
        // Read before the refused window closes, so any write on closing would show.
        const QByteArray before = test::readBytes(m_job->settings());
        second.close();
        QCOMPARE(test::readBytes(m_job->settings()), before); // the refused instance saves nothing

        // Once the first window has closed, a new instance may start.
        m_window->close();
        frmTranslator third;
        QVERIFY(third.startUp(m_job->environment()));
    }
};

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
