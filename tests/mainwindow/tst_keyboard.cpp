/*
 * Drives the translator's main window through the keyboard and mouse under Qt Test and checks
 * where focus, the current row, the panes and the translation file end up. KeyboardTest builds on
 * test::WindowTest, which supplies the window, the job files, the message recorder and the grid(),
 * box() and tree() accessors used throughout. Each test first writes the job's settings and opens
 * and activates the window through start() or startTall(), then sends events, and finally compares
 * grid()->Row(), the focused widget, the box text and translationBytes() against fixed
 * expectations. The long random test instead checks after every step through panesDisagree(),
 * fileDisagrees() and foreignText(), so a failure names the first step that went wrong.
 */
#include "WindowTest.h"

#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "job/JobStore.h"
#include "mainwindow/RowEditing.h"
#include "models/SectionTree.h"
#include "session/EditSession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// A job a little taller than the grid, so that paging and scrolling have somewhere to go:
// rows 1 [Main], 2-9 M1..M8, 10 [Empty], 11 [Dialog], 12-19 D1..D8, 20 [Tail], 21 Last.
QByteArray tallOriginal()
{
    // Lines end in CRLF. The loop makes rows 2 to 9, so "M3=Main text 3" is row 4.
    QByteArray bytes = "[Main]\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "M" + QByteArray::number(i) + "=Main text " + QByteArray::number(i) + "\r\n";
    // [Empty] has no keys, so row 10 is a section row followed directly by the section row
    // [Dialog].
    bytes += "[Empty]\r\n[Dialog]\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "D" + QByteArray::number(i) + "=Dialog text " + QByteArray::number(i) + "\r\n";
    // [Tail] and its one key make rows 20 and 21, for 21 rows in all.
    return bytes + "[Tail]\r\nLast=The end\r\n";
}

// Only M2, M5 and D1 are translated. Every other key in the tall job has no line in the
// translation file, so rows with and without a translation are mixed among each other.
const QByteArray TallTranslation = "[Main]\r\nM2=Testo 2\r\nM5=Testo 5\r\n[Dialog]\r\nD1=Finestra 1\r\n";

// Each piece of text typed carries its own number, so a write can be traced to where it was typed.
const QRegularExpression Token(QStringLiteral("q(\\d+)z"));

} // namespace

// Each private slot is one test and each _data slot feeds rows to the test of the same name. The
// helpers are valid only once start() has created the window.
class KeyboardTest : public test::WindowTest
{
    Q_OBJECT

private:
    // Dereferences the store pointer without a check, so it may only be called after the window
    // exists.
    JobStore& store() const { return *m_window->jobStore(); }
    // The Original box is looked up by object name on every call, so it follows whatever widget
    // the window currently has under that name.
    QPlainTextEdit* originalBox() const { return m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtOriginal")); }
    // Returns the first QLineEdit inside the grid, or null while none exists. Callers wait with
    // QTRY_VERIFY(editor()) for one to appear, and the random test also checks isVisible(),
    // because an editor can exist while hidden.
    QLineEdit* editor() const { return grid()->findChild<QLineEdit*>(); }

    // The settings are written before the window starts so that it reads them while opening. A
    // failed QVERIFY here returns only from this helper, but the failure is still recorded against
    // the test.
    void start(const QByteArray& settings = QByteArray())
    {
        m_job->writeSettings(settings);
        QVERIFY(startWindow());
        // Key clicks go to the active window, so the test waits until the window really is active
        // before sending any.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Both job files are replaced before start(), so the window opens on the 21-row job instead of
    // the fixture's own.
    void startTall(const QByteArray& settings = QByteArray())
    {
        QVERIFY(test::writeBytes(m_job->original(), tallOriginal()));
        QVERIFY(test::writeBytes(m_job->translation(), TallTranslation));
        start(settings);
    }

    // Focus arrives through events, so the check retries until the widget reports it.
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }

    // Tree nodes are numbered like grid rows; panesDisagree compares nodeOfIndex() with Row().
    // Scrolling first makes visualRect() fall inside the viewport, where the click can reach it.
    void clickTreeNode(int node)
    {
        const QModelIndex index = m_window->sectionTree()->indexOfNode(node);
        tree()->scrollTo(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(index).center());
    }

    // row is 1-based like Grid::Row(), while col is the model's 0-based column. Column 1 is the
    // column whose visual rect other tests use for the translation cell.
    void clickCell(int row, int col, bool twice = false)
    {
        const QModelIndex index = grid()->table()->index(row - 1, col);
        grid()->scrollTo(index);
        const QPoint at = grid()->visualRect(index).center();
        if (twice)
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }

    // What the panes must show after any step: the current row's texts from the store, or in
    // the box and the cell editor what the user typed there for this very row.
    QString panesDisagree(const QHash<int, int>& typedFor) const
    {
        // Returns a description of the first mismatch found, or an empty string when every pane
        // agrees with the store.
        const int row = grid()->Row();
        if (!store().isRow(row))
            return QStringLiteral("no current row");
        const JobRow& current = store().row(row);
        // The expected LabelPath is the section, a backslash and the key for a key row, and the
        // section alone for a section row.
        const QString path = current.isKey() ? current.section + QLatin1Char('\\') + current.key : current.section;
        if (m_window->findChild<QLabel*>(QStringLiteral("LabelPath"))->text() != path)
            return QStringLiteral("LabelPath does not show row %1").arg(row);
        if (originalBox()->toPlainText() != current.original)
            return QStringLiteral("txtOriginal shows \"%1\" on row %2").arg(originalBox()->toPlainText()).arg(row);
        // The tree must follow the grid, so its current node number must equal the current row.
        if (m_window->sectionTree()->nodeOfIndex(tree()->currentIndex()) != row)
            return QStringLiteral("the tree is not on row %1").arg(row);
        const QString boxText = box()->toPlainText();
        // A modified box holds typing that is not yet committed. That typing must belong to this
        // row according to rules().boxRow(), and every token in it must have been typed for this
        // row.
        if (box()->document()->isModified()) {
            if (m_window->rowEditing()->rules().boxRow() != row)
                return QStringLiteral("the box holds a change for row %1 on row %2")
                    .arg(m_window->rowEditing()->rules().boxRow())
                    .arg(row);
            if (const QString wrong = foreignText(boxText, row, typedFor); !wrong.isEmpty())
                return QStringLiteral("the box on row %1 holds %2").arg(row).arg(wrong);
        } else {
            // An unmodified box must show the store's shown translation for a key row and stay
            // empty on a section row.
            const QString shown = current.isKey() ? current.shownTranslation() : QString();
            if (boxText != shown)
                return QStringLiteral("the box shows \"%1\" on row %2, whose translation is \"%3\"")
                    .arg(boxText)
                    .arg(row)
                    .arg(shown);
        }
        // A hidden editor left behind in the grid is not checked; only an open one is.
        if (const QLineEdit* open = editor(); open && open->isVisible()) {
            if (const QString wrong = foreignText(open->text(), row, typedFor); !wrong.isEmpty())
                return QStringLiteral("the cell editor on row %1 holds %2").arg(row).arg(wrong);
        }
        return {};
    }

    // Pieces of text in text that were typed for another row than row.
    static QString foreignText(const QString& text, int row, const QHash<int, int>& typedFor)
    {
        // Each token's number is looked up in typedFor. Numbers that are missing, and those
        // recorded as -1 because they were typed where no text is taken, both yield -1, which
        // never equals a real row. For example, "q12z q40z" on row 3 with {12:3, 40:5} gives "q40z
        // (typed for row 5)".
        QStringList wrong;
        for (const QRegularExpressionMatch& match : Token.globalMatch(text)) {
            const int typedRow = typedFor.value(match.captured(1).toInt(), -1);
            if (typedRow != row)
                wrong << QStringLiteral("%1 (typed for row %2)").arg(match.captured(0)).arg(typedRow);
        }
        return wrong.join(QStringLiteral(", "));
    }

    // The translated file read back key by key against the store.
    QString fileDisagrees() const
    {
        // settleWrites() comes before any read, so the comparison is made against the file as the
        // window leaves it after this step.
        settleWrites();
        // Rows are 1-based and run through rowCount() inclusive. Section rows are skipped because
        // they have no value to read.
        for (int row = 1; row <= store().rowCount(); ++row) {
            const JobRow& r = store().row(row);
            if (!r.isKey())
                continue;
            // Reading trims a value's spaces, as the profile functions always have.
            const QString inFile = ReadProfileValue(m_job->translation(), r.section, r.key, r.original);
            // Only the first disagreeing key is reported; the comparison uses the store's
            // translation trimmed, because the read-back value is trimmed.
            if (inFile != r.translation.trimmed())
                return QStringLiteral("the file holds \"%1\" for %2\\%3, the store \"%4\"")
                    .arg(inFile, r.section, r.key, r.translation);
        }
        return {};
    }

private slots:
    // Random keys, clicks and typing, with the tree shown. After every step the panes show the
    // current row, every write holds only text typed for its own row, and the file holds what
    // the store says.
    void randomKeysKeepPanesAndWritesOnTheirRows()
    {
        // The tree is shown and fully expanded, so tree clicks and tree keys can reach every row.
        startTall("TreeView=1\r\n");
        tree()->expandAll();

        QHash<int, int> typedFor; // token number -> row it was typed for; -1 where nothing takes text
        QStringList steps;
        QString fault;
        // Counts the writes that carried typed text. The final check uses this count to show the
        // run exercised committing and did not merely move around.
        int typedWrites = 0;
        QObject watching; // ends the watch with this test
        // Every rowChanged is checked at the moment it happens, before later steps can overwrite
        // the row. Only the first fault is kept, so the report names the earliest one.
        connect(&store(), &JobStore::rowChanged, &watching, [&](int row) {
            const QString written = store().row(row).shownTranslation();
            if (written.contains(Token))
                ++typedWrites;
            const QString wrong = foreignText(written, row, typedFor);
            if (!wrong.isEmpty() && fault.isEmpty())
                fault = QStringLiteral("row %1 was written with %2").arg(row).arg(wrong);
        });

        // One key the random walk can press; name labels it in the step log.
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        // Backtab is sent with Shift, as a real keyboard delivers Shift+Tab. Enter appears both
        // plain and with Ctrl because the two take different paths.
        const Key keys[] = {
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Enter"},
            {Qt::Key_Escape, Qt::NoModifier, "Esc"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
            {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
            {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_F2, Qt::NoModifier, "F2"},
            {Qt::Key_F4, Qt::NoModifier, "F4"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        };
        // 18 keys, so the random choices below run from 0 to 23.
        constexpr int KeyCount = static_cast<int>(std::size(keys));

        // A fixed seed makes a failing run repeat the same steps, so the logged steps can be
        // replayed.
        QRandomGenerator random(20240611);
        const int rows = store().rowCount();
        // The walk ends after 400 steps or at the first fault, whichever comes first.
        for (int step = 1; step <= 400 && fault.isEmpty(); ++step) {
            // Keys go to the widget that has focus, or to the window when nothing does, just as a
            // real key press would.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
            // The log names the widget by object name, or by class name when it has none.
            const QString where = target->objectName().isEmpty()
                                      ? QString::fromLatin1(target->metaObject()->className())
                                      : target->objectName();
            // Out of 24 equal choices, 18 press a key, 3 type a token, and one each clicks a cell,
            // clicks a tree node, or clicks the box or the Original box. Typing therefore happens
            // on about one step in eight.
            const int choice = static_cast<int>(random.bounded(KeyCount + 6));
            if (choice < KeyCount) {
                steps << QStringLiteral("%1: %2 in %3").arg(step).arg(QString::fromLatin1(keys[choice].name), where);
                QTest::keyClick(target, keys[choice].key, keys[choice].modifiers);
            } else if (choice < KeyCount + 3) {
                // Text goes where the focus is: the box and the cell editor take it for the current
                // row, a cell of the Translation column opens its editor with it.
                const bool takesText = target == box() || target == editor() ||
                                       (target == grid() && grid()->Col() == TranslationTable::TranslationColumn);
                // The step number doubles as the token number, so each token is unique and maps to
                // the row it was meant for, or to -1 where the focused widget takes no text.
                typedFor.insert(step, takesText ? grid()->Row() : -1);
                const QString text = QStringLiteral("q%1z").arg(step);
                steps << QStringLiteral("%1: type %2 in %3 on row %4").arg(step).arg(text, where).arg(grid()->Row());
                // Each character goes to whatever has focus at that moment. The first character on
                // a Translation cell opens the cell editor, which then takes the rest; for example
                // "q7z" sends q to the grid and 7z to the editor.
                for (const QChar c : text) {
                    QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
                    QTest::keyClick(now, c.toLatin1());
                }
            } else if (choice == KeyCount + 3) {
                // Any row from 1 to rowCount() in column 0 or 1, with a double-click one time in
                // three.
                const int row = 1 + static_cast<int>(random.bounded(rows));
                const int col = static_cast<int>(random.bounded(2));
                const bool twice = random.bounded(3) == 0;
                steps << QStringLiteral("%1: %2 cell %3,%4")
                             .arg(step)
                             .arg(QLatin1String(twice ? "double-click" : "click"))
                             .arg(row)
                             .arg(col);
                clickCell(row, col, twice);
            } else if (choice == KeyCount + 4) {
                const int node = 1 + static_cast<int>(random.bounded(rows));
                steps << QStringLiteral("%1: click node %2").arg(step).arg(node);
                clickTreeNode(node);
            } else {
                // Picks the Translation or the Original box with equal odds. The point (5,5) lies
                // just inside the top-left of the box's viewport.
                QPlainTextEdit* clicked = random.bounded(2) ? box() : originalBox();
                steps << QStringLiteral("%1: click %2").arg(step).arg(clicked->objectName());
                QTest::mouseClick(clicked->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            }
            // Let a queued move after Enter arrive.
            QCoreApplication::processEvents();
            // The second pass handles events that were posted while the first pass ran.
            QCoreApplication::processEvents();

            // Panes are checked first, then the file, then any message the window showed. Once one
            // check fails, the rest are skipped and the loop stops.
            if (fault.isEmpty())
                fault = panesDisagree(typedFor);
            if (fault.isEmpty())
                fault = fileDisagrees();
            if (fault.isEmpty() && !m_recorder->messages.isEmpty())
                fault = QStringLiteral("a message: ") + m_recorder->messages.first().text;
        }
        // The failure report ends with the last 15 logged steps, which lead up to the fault.
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral("\nlast steps:\n") +
                                             steps.mid(steps.size() - 15).join(QLatin1Char('\n'))));
        // And the run did write what was typed, often enough to have tried the roads above.
        QVERIFY2(typedWrites >= 10, qPrintable(QString::number(typedWrites)));
    }

    void tabInACellEditorWritesItsRowAndReachesTheBox_data()
    {
        // Both Tab directions must commit the cell editor in the same way.
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab") << Qt::Key_Tab;
        QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
    }

    // Row 3 is the OK key, as the expected bytes show. Typing "B" on the grid opens the cell
    // editor holding B, the rest is typed into it, and Tab or Shift+Tab must commit "Bibliothek"
    // while moving focus to the box and leaving the row unchanged.
    void tabInACellEditorWritesItsRowAndReachesTheBox()
    {
        QFETCH(Qt::Key, key);
        start();
        QVERIFY(grid()->SetRow(3));
        focus(grid());
        QTest::keyClicks(grid(), QStringLiteral("B"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("ibliothek"));
        // Backtab is only what Qt reports for Shift+Tab, so the modifier is sent along with it.
        QTest::keyClick(editor(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(box()->hasFocus());
        QCOMPARE(grid()->Row(), 3);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Bibliothek"));

        // What is added in the box goes to the same key, and nowhere else.
        QTest::keyClick(box(), Qt::Key_End);
        // After End, " X" is appended to the committed text, and Return must write "Bibliothek X"
        // to the same key and hand focus back to the grid.
        QTest::keyClicks(box(), QStringLiteral(" X"));
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());
        // Every line other than OK matches the fixture's translation, so nothing else was written.
        QUILLBY_COMPARE_BYTES(translationBytes(), QByteArray("[General]\r\n"
                                                             "Title=Finestra principale\r\n"
                                                             "OK=Bibliothek X\r\n"
                                                             "[Menu]\r\n"
                                                             "Open=Apri file\r\n"));
    }

    // The English captions have no access letters, so Alt+F finds no shortcut: it types
    // nothing, in the box, in the grid or in a cell editor. Ctrl+Alt stays text (AltGr).
    void anUnusedAltLetterIsNeverText_data()
    {
        // The same key presses are tried in each place where typing could otherwise land.
        QTest::addColumn<QString>("where");
        QTest::newRow("box") << QStringLiteral("box");
        QTest::newRow("cell editor") << QStringLiteral("editor");
        QTest::newRow("grid") << QStringLiteral("grid");
    }

    void anUnusedAltLetterIsNeverText()
    {
        // Row 2 is the Title key. The box and the editor are left holding typed, uncommitted text,
        // while the grid case has nothing typed at all.
        QFETCH(QString, where);
        start();
        QVERIFY(grid()->SetRow(2));
        QWidget* target = nullptr;
        if (where == QStringLiteral("box")) {
            focus(box());
            QTest::keyClicks(box(), QStringLiteral("Titolo"));
            target = box();
        } else if (where == QStringLiteral("editor")) {
            focus(grid());
            QTest::keyClicks(grid(), QStringLiteral("T"));
            QTRY_VERIFY(editor());
            QTest::keyClicks(editor(), QStringLiteral("itolo"));
            target = editor();
        } else {
            focus(grid());
            target = grid();
        }
        // Neither Alt+F nor Meta+X may add a character; Meta+X is a second modifier that must not
        // type either.
        QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_X, Qt::MetaModifier);
        // On the grid, no cell editor may open and the file must still hold the fixture's bytes.
        if (where == QStringLiteral("grid")) {
            QVERIFY(!editor());
            QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
            return;
        }
        // Return commits whatever the target holds. "Title=Titolo" with nothing more shows that
        // neither f nor x was inserted.
        QTest::keyClick(target, Qt::Key_Return);
        QUILLBY_COMPARE_BYTES(translationBytes(),
                              JobFixture::translationWithLine("Title=Finestra principale", "Title=Titolo"));
    }

    // F10 is pressed from the box, where it might otherwise be taken as typing.
    void f10OpensTheMenuBar()
    {
        start();
        focus(box());
        // F10 must activate the menu bar on menFile and open that menu with menSetup highlighted.
        QTest::keyClick(box(), Qt::Key_F10);
        QTRY_VERIFY(m_window->menuBar()->activeAction());
        QCOMPARE(m_window->menuBar()->activeAction()->objectName(), QStringLiteral("menFile"));
        QMenu* file = m_window->menuBar()->activeAction()->menu();
        QTRY_VERIFY(file->isVisible());
        QCOMPARE(file->activeAction()->objectName(), QStringLiteral("menSetup"));
        file->close();
        // After the menu closes, the box must still be unmodified, so F10 reached the box as
        // nothing at all.
        QVERIFY(!box()->document()->isModified());
    }

    void tabGoesBetweenGridAndBox_data()
    {
        // Each Tab direction is tried with the tree hidden and with it shown.
        QTest::addColumn<bool>("treeShown");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab") << false << Qt::Key_Tab;
        QTest::newRow("Shift+Tab") << false << Qt::Key_Backtab;
        QTest::newRow("Tab, tree shown") << true << Qt::Key_Tab;
        QTest::newRow("Shift+Tab, tree shown") << true << Qt::Key_Backtab;
    }

    void tabGoesBetweenGridAndBox()
    {
        QFETCH(bool, treeShown);
        QFETCH(Qt::Key, key);
        // The settings concatenate an optional tree line and "ReferencePane=0", so the reference
        // pane is hidden in every row and Tab from the box cannot land there.
        start(QByteArray(treeShown ? "TreeView=1\r\n" : "") + "ReferencePane=0\r\n");
        const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        focus(grid());
        QTest::keyClick(grid(), key, shift);
        QTRY_VERIFY(box()->hasFocus());
        // Reaching the box selects its whole text, so typing replaces the translation.
        QCOMPARE(box()->textCursor().selectedText(), box()->toPlainText()); // ready to be typed over
        QTest::keyClick(box(), key, shift);
        // With the tree shown, Tab from the box may land on the tree, so only leaving the box is
        // required; the grid is required only when there is no tree.
        QTRY_VERIFY(!box()->hasFocus());
        QVERIFY(!originalBox()->hasFocus());
        if (!treeShown)
            QVERIFY(grid()->hasFocus());
        // The Original box is left out of the round, but a click still reaches it to copy from.
        QCOMPARE(originalBox()->focusPolicy(), Qt::ClickFocus);
    }

    // Tab goes round every pane shown, in reading order; Shift+Tab goes back, except that from
    // the grid both keys go to the box.
    void tabGoesRoundThePanes_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("forward");  // from the grid, Tab after Tab, back to the grid
        QTest::addColumn<QStringList>("backward"); // from the reference or the box, Shift+Tab after Shift+Tab
        // These are the object names the focus walk compares against.
        const QString tree = QStringLiteral("TV");
        const QString grid = QStringLiteral("Grid");
        const QString box = QStringLiteral("txtTrans");
        const QString reference = QStringLiteral("txtReference");
        // With everything shown, Tab runs Grid, box, reference, tree and back to Grid. Shift+Tab
        // from the reference runs back to the grid and then, as from the grid both keys do, on to
        // the box.
        QTest::newRow("all shown") << QByteArray("TreeView=1\r\n") << QStringList{grid, box, reference, tree, grid}
                                   << QStringList{reference, box, grid, box};
        QTest::newRow("no tree") << QByteArray() << QStringList{grid, box, reference, grid}
                                 << QStringList{reference, box, grid, box};
        QTest::newRow("no reference pane") << QByteArray("TreeView=1\r\nReferencePane=0\r\n")
                                           << QStringList{grid, box, tree, grid} << QStringList{box, grid, box};
    }

    void tabGoesRoundThePanes()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, forward);
        QFETCH(QStringList, backward);
        start(settings);
        // Records the starting widget and then each widget that takes focus. If focus does not
        // move within qWaitFor's wait, the walk stops early, and the shorter list then fails the
        // comparison.
        const auto walk = [](QWidget* from, Qt::Key key, qsizetype steps) {
            QStringList reached{from->objectName()};
            for (qsizetype i = 0; i < steps; ++i) {
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                if (!QTest::qWaitFor([focused] { return QApplication::focusWidget() != focused; }))
                    break;
                reached << QApplication::focusWidget()->objectName();
            }
            return reached;
        };
        focus(grid());
        // The count is one less than the list, because the first entry is the starting widget and
        // not a step.
        QCOMPARE(walk(grid(), Qt::Key_Tab, forward.size() - 1), forward);
        // The backward walk starts from the widget named first in the backward list, found by
        // object name.
        QWidget* last = m_window->findChild<QWidget*>(backward.first());
        focus(last);
        QCOMPARE(walk(last, Qt::Key_Backtab, backward.size() - 1), backward);
        // Moving focus around must write nothing to the file.
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    // The right-click menus open from the keyboard too, where the current cell, node or
    // cursor is, whether the window's Menu key or Shift+F10 asks.
    void theKeyboardOpensTheContextMenus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        // Three controls, each reached in three ways, give nine rows; the tree opens the same
        // GridMenu as the grid.
        for (const auto& [control, menu] :
             {std::pair{"Grid", "GridMenu"}, std::pair{"TV", "GridMenu"}, std::pair{"txtTrans", "BoxMenu"}}) {
            QTest::addRow("%s, Shift+F10", control)
                << QString::fromLatin1(control) << int(Qt::Key_F10) << QString::fromLatin1(menu);
            QTest::addRow("%s, Menu key", control)
                << QString::fromLatin1(control) << int(Qt::Key_Menu) << QString::fromLatin1(menu);
            // Key 0 stands for sending a keyboard-reason QContextMenuEvent directly, as the window
            // system does for its own Menu key.
            QTest::addRow("%s, the window system's Menu key", control)
                << QString::fromLatin1(control) << 0 << QString::fromLatin1(menu);
        }
    }

    void theKeyboardOpensTheContextMenus()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, menu);
        start("TreeView=1\r\n");
        // Row 7 gives a current item away from the top-left corner, where the pointer is placed.
        QVERIFY(grid()->SetRow(7));
        auto* target = m_window->findChild<QWidget*>(control);
        focus(target);
        // Far from the current item: the menu must not open where the pointer is.
        const QPoint pointer(2, 2);
        if (key == 0) {
            // The event carries the pointer position, but with Keyboard as its reason, so the menu
            // must be placed at the current item and not at (2,2).
            QContextMenuEvent event(QContextMenuEvent::Keyboard, pointer, target->mapToGlobal(pointer));
            QCoreApplication::sendEvent(target, &event);
        } else {
            QTest::keyClick(target, Qt::Key(key), key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QMenu* opened = nullptr;
        // The menu is looked up by object name on each retry until it exists and is shown.
        QTRY_VERIFY((opened = m_window->findChild<QMenu*>(menu)) && opened->isVisible());
        QVERIFY(!m_window->menuBar()->activeAction()); // Shift+F10 is not F10
        QRect current;
        // For a view, this is the current cell's rectangle in global coordinates; for the box, it
        // is its text cursor's rectangle.
        if (auto* view = qobject_cast<QAbstractItemView*>(target))
            current = QRect(view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).topLeft()),
                            view->visualRect(view->currentIndex()).size());
        else
            current = QRect(box()->viewport()->mapToGlobal(box()->cursorRect().topLeft()), box()->cursorRect().size());
        // The menu's top-left corner must fall inside that rectangle.
        QVERIFY2(current.contains(opened->pos()),
                 qPrintable(QStringLiteral("menu at %1,%2").arg(opened->x()).arg(opened->y())));
        opened->close();
        // Opening and closing the menu must leave the row and the file as they were.
        QCOMPARE(grid()->Row(), 7);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void treeKeysMoveTheGrid_data()
    {
        // Every row starts on grid row 2 in the fixture job with the tree expanded. End and
        // PageDown both reach 8, the last row, and Up from 2 reaches the section row 1.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 3;
        QTest::newRow("Down Down Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 3;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 8;
        QTest::newRow("End Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
        QTest::newRow("PageDown") << QList<int>{Qt::Key_PageDown} << 8;
        QTest::newRow("type-ahead") << QList<int>{Qt::Key_M} << 6;
        QTest::newRow("up to the section") << QList<int>{Qt::Key_Up} << 1;
    }

    void treeKeysMoveTheGrid()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        start("TreeView=1\r\n");
        tree()->expandAll();
        QVERIFY(grid()->SetRow(2));
        focus(tree());
        // Counts the grid's row and column changes, so the test can see whether the tree and the
        // grid echo moves back and forth.
        QSignalSpy moves(grid(), &Grid::RowColChange);
        for (const int key : std::as_const(keys))
            QTest::keyClick(tree(), static_cast<Qt::Key>(key));
        // The grid must follow the tree to the expected row, while focus stays on the tree.
        QTRY_COMPARE(grid()->Row(), row);
        QCOMPARE(m_window->sectionTree()->nodeOfIndex(tree()->currentIndex()), row);
        QVERIFY(tree()->hasFocus());
        QVERIFY(moves.size() <= keys.size()); // one move a key at most: the tree's echo does not loop
        QCOMPARE(originalBox()->toPlainText(), store().row(row).original);
        // The new row's translation cell must be at least partly inside the viewport, so the grid
        // scrolled to it.
        QVERIFY(grid()->visualRect(grid()->table()->index(row - 1, 1)).intersects(grid()->viewport()->rect()));
    }

    void ctrlEnterInTheBoxCommitsAndGoesOn_data()
    {
        // row is where the typing starts, expected is the file afterwards, and nextRow is where
        // Ctrl+Enter should leave the grid.
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("nextRow");
        QTest::newRow("to the next key") << 2
                                         << QByteArray(
                                                "[General]\r\nTitle=Nuovo\r\nOK=OK\r\n[Menu]\r\nOpen=Apri file\r\n")
                                         << 3;
        // Row 8 is the last row. Its key, Save, has no line in the fixture translation, so
        // committing appends "Save=Nuovo" under [Menu], and the row stays 8.
        QTest::newRow("last row stays") << 8
                                        << QByteArray("[General]\r\nTitle=Finestra principale\r\nOK=OK\r\n[Menu]\r\n"
                                                      "Open=Apri file\r\nSave=Nuovo\r\n")
                                        << 8;
    }

    void ctrlEnterInTheBoxCommitsAndGoesOn()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, expected);
        QFETCH(int, nextRow);
        start();
        QVERIFY(grid()->SetRow(row));
        focus(box());
        QTest::keyClicks(box(), QStringLiteral("Nuovo"));
        // Ctrl+Enter must commit and move the grid on in one step, without giving up focus in the
        // box.
        QTest::keyClick(box(), Qt::Key_Return, Qt::ControlModifier);
        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        QCOMPARE(grid()->Row(), nextRow);
        QVERIFY(box()->hasFocus());
        // The box shows the new row's text, and Ctrl+Enter added no line break to it.
        QCOMPARE(box()->toPlainText(), store().row(nextRow).shownTranslation());
        QVERIFY(!box()->toPlainText().contains(QLatin1Char('\n')));

        // Ready for the next string: typing replaces what the new row shows.
        if (nextRow != row) {
            // On the next row the typing must replace that row's text: "Va bene" is stored
            // exactly, and the grid moves on one more row.
            QTest::keyClicks(box(), QStringLiteral("Va bene"));
            QTest::keyClick(box(), Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(store().row(nextRow).translation, QStringLiteral("Va bene"));
            QCOMPARE(grid()->Row(), nextRow + 1);
        }
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void ctrlEnterThatFailsStaysOnTheRow()
    {
        start();
        // Owner and group can only read, so writing the translation is expected to fail.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(grid()->SetRow(2));
        focus(box());
        QTest::keyClicks(box(), QStringLiteral("Nuovo"));
        QTest::keyClick(box(), Qt::Key_Return, Qt::ControlModifier);
        // The failure shows exactly one message. The row, the typed text and the file stay as they
        // were, and the row is marked NotSaved.
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Nuovo"));
        QCOMPARE(store().row(2).state, RowState::NotSaved);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void gridMenuActsOnTheCurrentRow_data()
    {
        // item is the action's object name, row is the row right-clicked, and expected and
        // clipboard are the file and clipboard afterwards.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("clipboard");
        const QByteArray unchanged = JobFixture::TranslationBytes;
        // Copy puts row 2's translation on the clipboard and writes nothing.
        QTest::newRow("copy") << "menCopyCell" << 2 << unchanged << "Finestra principale";
        QTest::newRow("paste") << "menPasteTranslation" << 3
                               << QByteArray("[General]\r\nTitle=Finestra principale\r\nOK=Incollato\r\n[Menu]\r\n"
                                             "Open=Apri file\r\n")
                               << "Incollato";
        // Copy original writes row 2's original into its translation and leaves the preset
        // clipboard text alone.
        QTest::newRow("copy original") << "menContextCopyOriginal" << 2
                                       << QByteArray("[General]\r\nTitle=Main window\r\nOK=OK\r\n[Menu]\r\n"
                                                     "Open=Apri file\r\n")
                                       << "Incollato";
    }

    void gridMenuActsOnTheCurrentRow()
    {
        QFETCH(QString, item);
        QFETCH(int, row);
        QFETCH(QByteArray, expected);
        start();
        // The clipboard is preset, so paste has known text and copying visibly replaces it.
        QGuiApplication::clipboard()->setText(QStringLiteral("Incollato"));
        const QPoint at = grid()->visualRect(grid()->table()->index(row - 1, 1)).center();
        // The right click makes the row current. The menu itself is opened by the mouse-reason
        // QContextMenuEvent sent next.
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid()->viewport(), &click);
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("GridMenu"));
        QTRY_VERIFY(menu && menu->isVisible());
        QCOMPARE(grid()->Row(), row);
        QAction* action = m_window->findChild<QAction*>(item);
        // The action must be one of this menu's own items and enabled there, not just somewhere in
        // the window.
        QVERIFY(menu->actions().contains(action) && action->isEnabled());
        action->trigger();
        menu->close();

        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        // Compares the clipboard against this row's clipboard column.
        QTEST(QGuiApplication::clipboard()->text(), "clipboard");
        // The box must show the row's stored translation after the action.
        QCOMPARE(box()->toPlainText(), store().row(row).translation);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void gridMenuOnASectionRowWritesNothing()
    {
        start();
        // Row 1 is a section row, which has no translation to paste into or copy an original to.
        QVERIFY(grid()->SetRow(1));
        QContextMenuEvent click(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                grid()->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(grid()->viewport(), &click);
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("GridMenu"));
        QTRY_VERIFY(menu && menu->isVisible());
        // Both writing items must be disabled there.
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("menPasteTranslation"))->isEnabled());
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("menContextCopyOriginal"))->isEnabled());
        menu->close();
    }

    void boxMenuCopiesTheOriginalAsAnEdit()
    {
        start();
        QVERIFY(grid()->SetRow(2));
        focus(box());
        // The box's own context menu is opened with a mouse-reason event at (5,5).
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box()->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(box()->viewport(), &click);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_window->findChild<QMenu*>(QStringLiteral("BoxMenu"))) && menu->isVisible());
        QAction* copyOriginal = m_window->findChild<QAction*>(QStringLiteral("menContextCopyOriginal"));
        QVERIFY(menu->actions().contains(copyOriginal));
        // Copy original fills the box with row 2's original, "Main window", as an edit that is not
        // yet committed.
        copyOriginal->trigger();
        menu->close();
        QCOMPARE(box()->toPlainText(), QStringLiteral("Main window"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes); // not yet: the box commits
        // Return commits the edit, hands focus to the grid and writes Title.
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), QByteArray("[General]\r\nTitle=Main window\r\nOK=OK\r\n[Menu]\r\n"
                                                             "Open=Apri file\r\n"));
    }

    void movingKeepsRowsOfContextInView()
    {
        startTall();
        focus(grid());
        const int rows = store().rowCount();
        // Row visibility is judged against the viewport's rectangle, with rows assumed to be as
        // tall as the first.
        const QRect view = grid()->viewport()->rect();
        const int rowHeight = grid()->rowHeight(0);
        // Two rows of context above or below the current row need room for at least five rows;
        // fewer than six row heights skips the test.
        if (view.height() < 6 * rowHeight)
            QSKIP("the grid is too short to show context");
        // A row counts as fully shown only when its whole translation cell lies inside the
        // viewport, top and bottom alike.
        auto fullyShown = [&](int row) {
            const QRect cell = grid()->visualRect(grid()->table()->index(row - 1, 1));
            return cell.top() >= 0 && cell.bottom() < view.height();
        };
        QVERIFY(grid()->SetRow(1));
        // Going down, the row two below the current one must be fully shown, clamped to the last
        // row. At row 20 of 21, that means min(22, 21) = 21.
        for (int row = 2; row <= rows; ++row) {
            QTest::keyClick(grid(), Qt::Key_Down);
            QCOMPARE(grid()->Row(), row);
            QVERIFY2(fullyShown(std::min(row + 2, rows)), qPrintable(QString::number(row)));
        }
        // Going back up, the row two above must be fully shown, clamped to row 1.
        for (int row = rows - 1; row >= 1; --row) {
            QTest::keyClick(grid(), Qt::Key_Up);
            QVERIFY2(fullyShown(std::max(row - 2, 1)), qPrintable(QString::number(row)));
        }
    }
};

// Builds the application object and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
