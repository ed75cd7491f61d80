/*
 * Exercises the Grid widget over a JobSession of four key rows, checking which signals it raises
 * and in what order as the cursor moves, keys are pressed and cells are edited. Before each test,
 * init builds a new session and grid, loads rows o1..o4 with translations t1..t4, and logs every
 * signal as a line of text in m_events. Edits offered through cellEdited are logged in m_edits and
 * written into the session's store. Grid row 0 is the header, so grid row n is table row n-1.
 * Column 0 holds the original and column 1 the translation.
 */
#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "job/RowColours.h"
#include "session/JobSession.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// A session of key rows (original, translation) whose edits are written into a file of a
// temporary folder, as the window writes them.
void loadRows(JobSession& session, const QTemporaryDir& dir, const QList<QPair<QString, QString>>& texts)
{
    // A row whose translation equals its original is marked Untranslated.
    // aDarkPaletteKeepsTheCellsReadable relies on this to get its red cell.
    QList<JobRow> rows;
    for (const auto& [original, translation] : texts) {
        rows.append({RowKind::Key,
                     QStringLiteral("S"),
                     original,
                     original,
                     translation,
                     original == translation ? RowState::Untranslated : RowState::Translated,
                     {},
                     {}});
    }
    Job job;
    job.TranslationFile = dir.filePath(QStringLiteral("it.lng"));
    session.store().reset(job, rows);
}

} // namespace

// One test object serves the whole run, so m_dir and its folder are shared by every test, while
// the session and grid are rebuilt by init and freed by cleanup.
class GridTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    JobSession* m_session = nullptr;
    Grid* m_grid = nullptr;
    // Each signal as text, in the order raised; m_edits holds each cellEdited as "row,col text".
    QStringList m_events;
    QStringList m_edits;

    // Null means no line edit is open in the grid.
    QWidget* editor() const { return m_grid->findChild<QLineEdit*>(); }

    // The first key opens the editor, which then has the focus and takes the rest.
    void typeInGrid(const QString& text)
    {
        QTest::keyClicks(m_grid, text.left(1));
        // The editor opens only after the key event is processed, so this waits rather than
        // checking at once.
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), text.mid(1));
    }

private slots:
    void init()
    {
        // The session is attached before rows are loaded, and the handlers are connected before
        // show, so no signal from setup is missed.
        m_session = new JobSession;
        m_grid = new Grid;
        m_grid->resize(400, 300);
        m_grid->table()->setSession(m_session);
        QList<QPair<QString, QString>> texts;
        for (int row = 1; row <= 4; ++row)
            texts.append({QStringLiteral("o%1").arg(row), QStringLiteral("t%1").arg(row)});
        loadRows(*m_session, m_dir, texts);
        m_events.clear();
        m_edits.clear();
        // The grid only offers the text. This handler performs the store write, and TextMatrix
        // then reads the stored value back.
        connect(m_grid, &Grid::cellEdited, this, [this](int row, int col, const QString& text) {
            m_edits << QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(text);
            QVERIFY(m_session->store().setTranslation(row, text).ok());
        });
        connect(m_grid, &Grid::RowColChange, this, [this] { m_events << QStringLiteral("RowColChange"); });
        connect(m_grid, &Grid::EnterCell, this, [this] { m_events << QStringLiteral("EnterCell"); });
        connect(m_grid, &Grid::AfterEdit, this,
                [this](int row, int col) { m_events << QStringLiteral("AfterEdit %1,%2").arg(row).arg(col); });
        // Cancelling every edit in column 0 keeps the originals read-only. Only the translation
        // column ever opens an editor here.
        connect(m_grid, &Grid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
            m_events << QStringLiteral("BeforeEdit %1,%2").arg(row).arg(col);
            cancel = col == 0;
        });
        // The key is logged as the handler receives it, before the grid acts on it.
        connect(m_grid, &Grid::KeyDown, this,
                [this](int& key, int) { m_events << QStringLiteral("KeyDown %1").arg(key); });
        connect(m_grid, &Grid::KeyDownEdit, this, [this](int row, int col, int& key, int) {
            m_events << QStringLiteral("KeyDownEdit %1,%2 %3").arg(row).arg(col).arg(key);
        });
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid));
        // Key clicks go to the focused widget, so the tests need the grid focused before they
        // start typing.
        m_grid->SetFocus();
        QTRY_VERIFY(m_grid->hasFocus());
        // After setup the cursor rests on the first translation cell.
        QCOMPARE(m_grid->Row(), 1);
        QCOMPARE(m_grid->Col(), 1);
        // Setup may raise signals of its own; clearing here leaves each test only its own events.
        m_events.clear();
    }

    void cleanup()
    {
        delete m_grid;
        m_grid = nullptr;
        delete m_session;
        m_session = nullptr;
    }

    // Moving to a new row raises RowColChange and then EnterCell, and keeps the column.
    void rowPutRaisesRowColChangeThenEnterCell()
    {
        QVERIFY(m_grid->SetRow(3));
        QCOMPARE(m_events, QStringList({QStringLiteral("RowColChange"), QStringLiteral("EnterCell")}));
        QCOMPARE(m_grid->Row(), 3);
        QCOMPARE(m_grid->Col(), 1);
        QCOMPARE(m_grid->Text(), QStringLiteral("t3"));

        m_events.clear();
        // Putting the current row again succeeds silently. Row 0 is the header and row 5 is past
        // the last of four data rows, so both are refused and the row stays 3.
        QVERIFY(m_grid->SetRow(3));
        QVERIFY(!m_grid->SetRow(0));
        QVERIFY(!m_grid->SetRow(5));
        QVERIFY(m_events.isEmpty());
        QCOMPARE(m_grid->Row(), 3);
    }

    // A put is offered as an edit at once, and the cell shows it once it is written.
    void putsOfTextsAndLooksRaiseNothing()
    {
        QVERIFY(m_grid->SetRow(1));
        m_events.clear();
        // SetTextMatrix and SetText each offer an edit. Cell only changes a look. None of the
        // three raises a cursor or edit-cycle signal.
        m_grid->SetTextMatrix(1, 1, QStringLiteral("x"));
        m_grid->SetText(QStringLiteral("y"));
        m_grid->Cell(TranslationTable::ForeColour, 0, 0, 0, 1, RowColours::EditedColour);
        QVERIFY(m_events.isEmpty());
        QCOMPARE(m_edits, QStringList({QStringLiteral("1,1 x"), QStringLiteral("1,1 y")}));
        QCOMPARE(m_grid->TextMatrix(1, 1), QStringLiteral("y"));
        // Four data rows plus the header row.
        QCOMPARE(m_grid->Rows(), 5);
    }

    void typingAndEnterStoresTheTextBeforeAfterEdit()
    {
        QVERIFY(m_grid->SetRow(2));
        m_events.clear();
        // The first key, C, reaches KeyDown as 67 and then opens the editor through BeforeEdit.
        // The remaining letters go to the editor.
        typeInGrid(QStringLiteral("Ciao"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QCOMPARE(m_grid->TextMatrix(2, 1), QStringLiteral("Ciao"));
        QCOMPARE(m_events.mid(0, 2), QStringList({QStringLiteral("KeyDown 67"), QStringLiteral("BeforeEdit 2,1")}));
        // Once the editor is open, Return arrives through KeyDownEdit as KeyCodes::Enter, not
        // through KeyDown.
        QVERIFY(m_events.contains(QStringLiteral("KeyDownEdit 2,1 %1").arg(KeyCodes::Enter)));
        QCOMPARE(m_events.last(), QStringLiteral("AfterEdit 2,1"));
        // AfterEdit comes last and only once, after the text is already stored.
        QCOMPARE(m_events.count(QStringLiteral("AfterEdit 2,1")), 1);
        QCOMPARE(m_edits, QStringList(QStringLiteral("2,1 Ciao")));
        // Closing the editor gives the focus back to the grid.
        QTRY_VERIFY(m_grid->hasFocus());
    }

    void escapeLeavesTheCellAsItWas()
    {
        QVERIFY(m_grid->SetRow(2));
        // F2 opens the editor without typing anything into it.
        QTest::keyClick(m_grid, Qt::Key_F2);
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("zzz"));
        QTest::keyClick(editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editor());
        // Escape discards the typed text, so no edit is offered and no AfterEdit is raised.
        QCOMPARE(m_grid->TextMatrix(2, 1), QStringLiteral("t2"));
        QVERIFY(!m_events.join(QLatin1Char('|')).contains(QStringLiteral("AfterEdit")));
        QVERIFY(m_edits.isEmpty());
    }

    void cancelledBeforeEditOpensNoEditor()
    {
        // Table index (0,0) is grid row 1, column 0, which init's BeforeEdit handler cancels.
        m_grid->setCurrentIndex(m_grid->table()->index(0, 0));
        m_events.clear();
        QTest::keyClicks(m_grid, QStringLiteral("x"));
        QVERIFY(m_events.contains(QStringLiteral("BeforeEdit 1,0")));
        QVERIFY(!editor());
        QCOMPARE(m_grid->TextMatrix(1, 0), QStringLiteral("o1"));
    }

    void keyDownCanSwallowAKey()
    {
        QVERIFY(m_grid->SetRow(1));
        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(m_grid->Row(), 2);
        QVERIFY(m_events.contains(QStringLiteral("KeyDown %1").arg(KeyCodes::Down)));

        // Connected after the logging handler, this one runs second. It zeroes the key, and the
        // grid then ignores it.
        connect(m_grid, &Grid::KeyDown, this, [](int& key, int) { key = 0; });
        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(m_grid->Row(), 2);
    }

    void movingAwayCommitsTheOpenEditor()
    {
        QVERIFY(m_grid->SetRow(1));
        typeInGrid(QStringLiteral("abc"));
        m_events.clear();
        // Moving away while the editor is open first commits the text. AfterEdit therefore
        // precedes RowColChange and EnterCell.
        QVERIFY(m_grid->SetRow(3));
        QCOMPARE(m_grid->TextMatrix(1, 1), QStringLiteral("abc"));
        QCOMPARE(m_events.first(), QStringLiteral("AfterEdit 1,1"));
        QCOMPARE(m_edits, QStringList(QStringLiteral("1,1 abc")));
        QCOMPARE(m_events.mid(1), QStringList({QStringLiteral("RowColChange"), QStringLiteral("EnterCell")}));
    }

    void sizesAreInTwips()
    {
        // At 1440 twips to the inch, one pixel at 96 dpi is 15 twips. Converting to pixels and
        // back may be off by up to that much.
        m_grid->SetColWidth(0, 1440);
        QVERIFY(qAbs(m_grid->ColWidth(0) - 1440) <= 15);
        QVERIFY(m_grid->Width() > 0);
    }

    // The window sets the header's colours before the grid is first shown, and may again later.
    void theHeaderShowsItsColours_data()
    {
        QTest::addColumn<bool>("setWhileHidden");
        QTest::newRow("set while hidden") << true;
        QTest::newRow("set while shown") << false;
    }

    void theHeaderShowsItsColours()
    {
        // A grid and session of its own, separate from those init built, so the header colours can
        // be set before the first show.
        QFETCH(bool, setWhileHidden);
        JobSession session;
        Grid grid;
        grid.resize(400, 200);
        grid.table()->setSession(&session);
        loadRows(session, m_dir, {{QStringLiteral("Open"), QStringLiteral("Apri")}});
        auto setColours = [&grid] {
            grid.Cell(TranslationTable::BackColour, 0, 0, 0, 1, RowColours::HeaderBackColour);
            grid.Cell(TranslationTable::ForeColour, 0, 0, 0, 1, RowColours::HeaderForeColour);
            grid.Cell(TranslationTable::FontBold, 0, 0, 0, 1, 1);
        };
        if (setWhileHidden)
            setColours();
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (!setWhileHidden)
            setColours();
        // Some styles ignore the model's header colours; the style sheet reaches them all.
        const QString sheet = grid.horizontalHeader()->styleSheet();
        // Both the set-while-hidden and the set-while-shown paths must carry the header colours
        // and the bold font into the header's style sheet.
        QVERIFY2(sheet.contains(QStringLiteral("background-color: #000080")) &&
                     sheet.contains(QStringLiteral("color: #ffffff")) && sheet.contains(QStringLiteral("bold")),
                 qPrintable(sheet));
    }

    // Under a dark desktop palette the grid keeps its own black-on-white ground, so the
    // untranslated red stays readable.
    void aDarkPaletteKeepsTheCellsReadable()
    {
        // The old palette is put back at 263, before any check, so a failing check cannot leave
        // later tests under the dark palette.
        const QPalette before = QApplication::palette();
        QPalette night;
        // Dark grounds with light text, as a dark desktop theme gives.
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
            night.setColor(role, QColor(0x2a, 0x2a, 0x2e));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            night.setColor(role, QColor(0xe8, 0xe8, 0xe8));
        QApplication::setPalette(night);
        JobSession session;
        Grid grid;
        grid.resize(400, 200);
        grid.table()->setSession(&session);
        // Open equals its translation and is untranslated. Save is translated.
        loadRows(
            session, m_dir,
            {{QStringLiteral("Open"), QStringLiteral("Open")}, {QStringLiteral("Save"), QStringLiteral("Speichern")}});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SetRow(2); // the untranslated cell, in table row 1, is not the selected one
        const QImage image = grid.viewport()->grab().toImage();
        QApplication::setPalette(before);

        // Counts strongly red pixels and dark grey ones inside a cell, skipping two pixels at each
        // edge to miss grid lines and the focus frame. For example, pixel (200,40,40) counts as
        // red and (30,30,30) as dark.
        auto colours = [&image](const QRect& cell) {
            int red = 0;
            int dark = 0;
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y) {
                for (int x = cell.left() + 2; x < cell.right() - 1; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    red += c.red() > 150 && c.green() < 120 && c.blue() < 120;
                    dark += c.lightness() < 80 && c.saturation() < 40;
                }
            }
            return std::pair{red, dark};
        };
        const auto [untranslatedRed, untranslatedDark] = colours(grid.visualRect(grid.model()->index(0, 1)));
        QVERIFY2(untranslatedRed > 0, "the red text is not drawn");
        QCOMPARE(untranslatedDark, 0); // no dark ground behind it
        // The original cell's ground stays light despite the night palette's dark Base.
        QVERIFY(image.pixelColor(grid.visualRect(grid.model()->index(0, 0)).topLeft() + QPoint(2, 2)).lightness() >
                200);
        const auto [originalRed, originalDark] = colours(grid.visualRect(grid.model()->index(0, 0)));
        // Default text is dark on the light ground, never red.
        QCOMPARE(originalRed, 0);
        QVERIFY2(originalDark > 0, "the default text is not dark on its light ground");
    }
};

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
