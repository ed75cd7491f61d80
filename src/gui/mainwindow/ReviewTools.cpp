/*
 * Connects the job session's signals to the grid, tree, status bar and Edit menu. The constructor
 * swaps in the grid's marking delegate, adds the progress panel and builds the menu; the owned
 * RowNavigator and UndoController carry out the moves and undos. Row visibility under a filter is
 * kept three ways: applyFilter recomputes every row, rowChanged gathers changed rows for one
 * queued refreshPendingRows, and currentRowChanged rechecks the row just left. showRow keeps the
 * current row and its section row visible whatever the filter decides.
 */
#include "mainwindow/ReviewTools.h"

#include "commands/PurgeRemovals.h"
#include "grid/Grid.h"
#include "localisation/TranslateForm.h"
#include "mainwindow/FileChangedBar.h"
#include "mainwindow/ProgressPanel.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SectionProgressDelegate.h"
#include "mainwindow/SpellingMarkDelegate.h"
#include "models/SectionTree.h"
#include "review/EditHistory.h"
#include "review/JobProgress.h"
#include "review/RowWarnings.h"
#include "session/CommandHost.h"
#include "session/EditSession.h"
#include "session/JobSession.h"
#include "session/RowNavigator.h"
#include "session/SessionOptions.h"
#include "session/UndoController.h"
#include "spelling/RowSpelling.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

namespace quillby {

ReviewTools::ReviewTools(const Controls& controls, JobSession& session, RowEditing& editing, CommandHost& host,
                         std::function<void()> reload)
    : QObject(controls.window)
    , m_controls(controls)
    , m_session(session)
    , m_editing(editing)
    , m_host(host)
    , m_reload(std::move(reload))
    , m_navigator(std::make_unique<RowNavigator>(session, editing, host))
    , m_undoing(std::make_unique<UndoController>(session, editing, host))
{
    connect(&session, &JobSession::loaded, this, &ReviewTools::afterLoad);
    connect(&session, &JobSession::rowChanged, this, &ReviewTools::rowChanged);
    // A mark can change whether a row passes the filter and whether Identical on Purpose is
    // checked, so the grid is repainted, filtered again and its actions updated.
    connect(&session, &JobSession::marksChanged, this, [this] {
        m_controls.grid->viewport()->update();
        applyFilter();
        updateActions();
    });
    connect(&session, &JobSession::fileChanged, this, &ReviewTools::fileChanged);
    connect(&session, &JobSession::historyChanged, this, &ReviewTools::updateActions);
    connect(&session.options(), &SessionOptions::filterChanged, this, &ReviewTools::filterChanged);
    connect(&session.store(), &JobStore::rewritten, this, &ReviewTools::countKeysNotInOriginal);

    // A permanent widget sits at the status bar's right and is not covered by temporary messages.
    m_panel = new ProgressPanel(&session.progress(), controls.window->statusBar(), &session.originalChanges());
    controls.window->statusBar()->addPermanentWidget(m_panel);

    auto* treeDelegate = new SectionProgressDelegate(&session.progress(), controls.nodes, controls.tree);
    controls.tree->setItemDelegate(treeDelegate);
    // The tree's delegate draws progress figures, so its viewport is repainted whenever progress
    // changes.
    connect(&session.progress(), &JobProgress::changed, controls.tree->viewport(), qOverload<>(&QWidget::update));

    // Qt views do not own their delegates, so the old one is deleted by hand, and only after the
    // new one is set, so the grid never points at a deleted delegate.
    QAbstractItemDelegate* plain = controls.grid->itemDelegate();
    controls.grid->setItemDelegate(
        new SpellingMarkDelegate(controls.grid, &session.warnings(), &session.spelling(), &session.originalChanges()));
    delete plain;
    connect(&session.warnings(), &RowWarnings::changed, this, [this](int row) {
        // Only a change reported with row 0 repaints the grid here, and it repaints the whole
        // viewport.
        if (row == 0)
            m_controls.grid->viewport()->update();
    });
    // The job's spelling is found after the load, on a thread of its own: its rows join the
    // filter as it comes.
    connect(&session.spelling(), &RowSpelling::changed, this, &ReviewTools::spellingChanged);

    connect(controls.grid, &Grid::RowColChange, this, &ReviewTools::currentRowChanged);
    buildMenu(controls.editMenu);
    updateActions();
}

ReviewTools::~ReviewTools() = default;

// Captions are English text here; the object name identifies the item, like the window's other
// named items.
QAction* ReviewTools::addItem(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    return action;
}

void ReviewTools::buildMenu(QMenu* edit)
{
    auto separator = [edit](const char* name) {
        QAction* action = edit->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
    };

    separator("menSepUndo");
    m_undo = addItem(edit, "menUndo", QStringLiteral("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(m_undo, &QAction::triggered, this, [this] { undo(false); });
    m_redo = addItem(edit, "menRedo", QStringLiteral("Redo"),
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Undo and Redo both go through undo(bool), where true means redo.
    connect(m_redo, &QAction::triggered, this, [this] { undo(true); });

    separator("menSepGoTo");
    QAction* next = addItem(edit, "menNextUntranslated", QStringLiteral("Next Untranslated"),
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
    connect(next, &QAction::triggered, this, [this] { goToUntranslated(true); });
    QAction* previous = addItem(edit, "menPreviousUntranslated", QStringLiteral("Previous Untranslated"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
    connect(previous, &QAction::triggered, this, [this] { goToUntranslated(false); });
    QAction* warning = addItem(edit, "menNextWarning", QStringLiteral("Next Warning"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)});
    connect(warning, &QAction::triggered, this, &ReviewTools::goToWarning);
    QAction* changedOriginal = addItem(edit, "menNextChangedOriginal", QStringLiteral("Next Changed Original"),
                                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)});
    connect(changedOriginal, &QAction::triggered, this, &ReviewTools::goToChangedOriginal);
    QAction* spelling =
        addItem(edit, "menNextSpelling", QStringLiteral("Next Spelling Mistake"), {QKeySequence(Qt::Key_F7)});
    connect(spelling, &QAction::triggered, this, &ReviewTools::goToSpellingMistake);

    separator("menSepCopy");
    QAction* original =
        addItem(edit, "menCopyOriginal", QStringLiteral("Copy Original"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    connect(original, &QAction::triggered, this, [this] { copyIntoBox(false); });
    QAction* reference =
        addItem(edit, "menCopyReference", QStringLiteral("Copy Reference"), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(reference, &QAction::triggered, this, [this] { copyIntoBox(true); });
    m_identical = addItem(edit, "menIdentical", QStringLiteral("Identical on Purpose"),
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)});
    // Being checkable, the item flips its own check on each trigger; toggleMark ends with
    // updateActions, which sets the check back to the stored mark.
    m_identical->setCheckable(true);
    connect(m_identical, &QAction::triggered, this, &ReviewTools::toggleMark);

    separator("menSepShow");
    QMenu* show = edit->addMenu(QStringLiteral("Show"));
    show->setObjectName(QStringLiteral("menShow"));
    show->menuAction()->setObjectName(QStringLiteral("menShow"));
    m_show = new QActionGroup(this);
    // Indexed by the mode's numeric value, so this table's order has to follow RowFilter::Mode
    // from All to WithSpelling.
    const std::pair<const char*, QString> modes[] = {
        {"menShowAll", QStringLiteral("All Rows")},
        {"menShowUntranslated", QStringLiteral("Untranslated Rows")},
        {"menShowEdited", QStringLiteral("Rows Edited in This Run")},
        {"menShowWarnings", QStringLiteral("Rows with Warnings")},
        {"menShowChangedOriginals", QStringLiteral("Rows with Changed Originals")},
        {"menShowSpelling", QStringLiteral("Rows with Spelling Mistakes")},
    };
    for (int mode = RowFilter::All; mode <= RowFilter::WithSpelling; ++mode) {
        QAction* item = addItem(show, modes[mode].first, modes[mode].second);
        item->setCheckable(true);
        item->setChecked(mode == RowFilter::All);
        // The mode kept in the item's data is what filterChanged compares to decide which item to
        // check.
        item->setData(mode);
        m_show->addAction(item);
        // A click only stores the option; filterChanged, reached through the option's signal,
        // checks the item and filters. That keeps the menu in step when the filter is set
        // elsewhere.
        connect(item, &QAction::triggered, this, [this, mode] { setFilter(RowFilter::Mode(mode)); });
    }
}

void ReviewTools::afterLoad()
{
    // A new load clears the changed-files notice, and m_lastRow goes back to 0 so no row of the
    // previous job is rechecked on the next row change.
    if (m_bar)
        m_bar->clear();
    m_lastRow = 0;
    applyFilter();
    updateActions();
    countKeysNotInOriginal();
}

void ReviewTools::countKeysNotInOriginal()
{
    // Read from the file after the load has been shown, not before.
    QTimer::singleShot(0, m_panel, [this] {
        m_panel->setNotInOriginal(m_session.store().hasJob() ? PurgeRemovals::count(m_session.store()).keys : 0);
    });
}

void ReviewTools::rowChanged(int row)
{
    // A batch changes many rows one after another; their rows are shown or hidden together.
    if (m_session.options().filter() != RowFilter::All) {
        // Only the first changed row queues a refresh; later ones just join the set, and the set
        // absorbs repeats. A batch touching rows 5, 9 and 5 leads to one call that rechecks rows 5
        // and 9.
        if (m_pendingRows.isEmpty())
            QMetaObject::invokeMethod(this, &ReviewTools::refreshPendingRows, Qt::QueuedConnection);
        m_pendingRows.insert(row);
    }
    // The actions depend only on the current row, so other rows' changes leave them as they are.
    if (row == m_controls.grid->Row())
        updateActions();
}

void ReviewTools::currentRowChanged()
{
    const int row = m_controls.grid->Row();
    const int left = m_lastRow;
    m_lastRow = row;
    // The new row is shown before the old one is rechecked. Under the Untranslated filter, row 12
    // translated and then left for 13 passes while it is current, and is hidden once
    // refreshVisibility(12) runs.
    showRow(row);
    // The row just left may no longer pass the filter.
    if (left != row)
        refreshVisibility(left);
    updateActions();
}

void ReviewTools::updateActions()
{
    m_undo->setEnabled(m_session.history().canUndo());
    m_redo->setEnabled(m_session.history().canRedo());
    const int row = m_controls.grid->Row();
    const JobStore& store = m_session.store();
    // Enabled only on a key row that is untranslated, and checked only when that row is also
    // marked. A translated key row gives disabled and unchecked.
    const bool identical = store.isKeyRow(row) && !store.row(row).isTranslated();
    m_identical->setEnabled(identical);
    m_identical->setChecked(identical && m_session.isMarked(row));
}

bool ReviewTools::rowShows(int row) const
{
    // A RowFilter is built for each call from the session's current state; the current row is
    // passed along to rowShows.
    return RowFilter(m_session.store(), m_session.progress(), m_session.warnings(), &m_session.originalChanges(),
                     &m_session.spelling())
        .rowShows(m_session.options().filter(), row, m_controls.grid->Row());
}

void ReviewTools::applyFilter()
{
    // Every row is recomputed below, so rows waiting for a refresh need nothing more.
    m_pendingRows.clear();
    Grid* grid = m_controls.grid;
    const int current = grid->Row();
    const QList<bool> visible = RowFilter(m_session.store(), m_session.progress(), m_session.warnings(),
                                          &m_session.originalChanges(), &m_session.spelling())
                                    .visibleRows(m_session.options().filter());
    // With its updates off, the header does not work out every row's position again for each
    // row hidden; that made a large job take seconds.
    QHeaderView* header = grid->verticalHeader();
    header->setUpdatesEnabled(false);
    // Store rows are numbered from 1 and grid rows from 0: row r is grid row r-1 and visible[r-1].
    // With current row 2 and visible {true,false,false}, row 1 shows, row 2 stays shown as
    // current, and row 3 is hidden. Only rows whose state differs are touched.
    for (int row = 1; row <= visible.size(); ++row) {
        const bool hide = !visible[row - 1] && row != current;
        if (grid->isRowHidden(row - 1) != hide)
            grid->setRowHidden(row - 1, hide);
    }
    header->setUpdatesEnabled(true);
    showRow(current);
    grid->viewport()->update();
}

void ReviewTools::refreshVisibility(int row)
{
    // Anything that is not a store row is skipped, row 0 included.
    if (!m_session.store().isRow(row))
        return;
    Grid* grid = m_controls.grid;
    grid->setRowHidden(row - 1, !rowShows(row));
    const int section = m_session.progress().sectionOf(row);
    // The row's section row is rechecked as well, unless the row has no section (0) or is its own
    // section.
    if (section != 0 && section != row)
        grid->setRowHidden(section - 1, !rowShows(section));
}

void ReviewTools::refreshPendingRows()
{
    if (m_pendingRows.isEmpty())
        return;
    QHeaderView* header = m_controls.grid->verticalHeader();
    header->setUpdatesEnabled(false);
    for (int row : std::as_const(m_pendingRows))
        refreshVisibility(row);
    m_pendingRows.clear();
    header->setUpdatesEnabled(true);
    // Whatever the checks decided, the current row and its section row are shown again.
    showRow(m_controls.grid->Row());
    m_controls.grid->viewport()->update();
}

void ReviewTools::showRow(int row)
{
    // The current row always shows, and so does its section's row.
    if (!m_session.store().isRow(row))
        return;
    m_controls.grid->setRowHidden(row - 1, false);
    // A section of 0 means the row has none.
    if (const int section = m_session.progress().sectionOf(row); section != 0)
        m_controls.grid->setRowHidden(section - 1, false);
}

void ReviewTools::setFilter(RowFilter::Mode mode)
{
    m_session.options().setFilter(mode);
}

void ReviewTools::filterChanged(RowFilter::Mode mode)
{
    for (QAction* item : m_show->actions())
        item->setChecked(item->data().toInt() == mode);
    applyFilter();
    // Hiding and showing rows can move the current row out of view, so it is scrolled back into
    // sight.
    m_controls.grid->ShowCell(m_controls.grid->Row(), 1);
}

void ReviewTools::goToUntranslated(bool forward)
{
    EditSession& rules = m_editing.rules();
    // Whether the current row was reached by a commit is passed on as fromCurrent. The record is
    // reset to 0 so it counts for one jump only.
    const bool fromCurrent = rules.reachedByCommit(m_controls.grid->Row());
    rules.setReachedByCommit(0);
    m_navigator->goToUntranslated(forward, fromCurrent);
}

void ReviewTools::goToWarning()
{
    m_navigator->goToWarning();
}

void ReviewTools::goToChangedOriginal()
{
    m_navigator->goToChangedOriginal();
}

void ReviewTools::goToSpellingMistake()
{
    m_navigator->goToSpellingMistake();
}

void ReviewTools::spellingChanged(int row)
{
    if (m_session.options().filter() == RowFilter::WithSpelling) {
        // Row 0 stands for the whole job and filters every row again; a single row waits in the
        // pending set like any other change, and only under the spelling filter.
        if (row == 0)
            applyFilter();
        else
            rowChanged(row);
    }
    if (row == 0)
        m_controls.grid->viewport()->update();
    else
        m_controls.grid->update(m_controls.grid->model()->index(row - 1, TranslationTable::TranslationColumn));
}

void ReviewTools::copyIntoBox(bool reference)
{
    // Any open cell editor is closed first, so its edit is stored before the text is read.
    m_controls.grid->finishEditing();
    const int row = m_controls.grid->Row();
    JobStore& store = m_session.store();
    const QString text = !store.isKeyRow(row) ? QString()
                         : reference          ? store.referenceText(row)
                                              : store.row(row).original;
    // A missing reference beeps. An original always goes on to putIntoBox, which beeps for a
    // non-key row and otherwise replaces the box's text, even with empty text.
    if (reference && text.isEmpty()) {
        m_host.beep();
        return;
    }
    putIntoBox(text);
}

void ReviewTools::putIntoBox(const QString& text)
{
    m_controls.grid->finishEditing();
    QPlainTextEdit* box = m_controls.translation;
    // Nothing goes in when the current row is not a key row or the rules say the box cannot be
    // edited.
    if (!m_session.store().isKeyRow(m_controls.grid->Row()) || !m_editing.rules().boxEditable()) {
        m_host.beep();
        return;
    }
    // As if typed: the box's own undo takes it back, and the ordinary commit writes it.
    box->setFocus(Qt::ShortcutFocusReason);
    // Selecting the whole document and inserting over it replaces everything in one edit, which
    // marks the document modified; RowEditing then sends Ctrl+Z to the box instead of the Edit
    // menu.
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    box->setTextCursor(cursor);
}

void ReviewTools::undo(bool forward)
{
    forward ? m_undoing->redo() : m_undoing->undo();
}

void ReviewTools::toggleMark()
{
    const int row = m_controls.grid->Row();
    const JobStore& store = m_session.store();
    // On a non-key or translated row the click only brings the item's check state back in line
    // with the row.
    if (!store.isKeyRow(row) || store.row(row).isTranslated()) {
        updateActions();
        return;
    }
    // The mark is flipped. When saving it fails the error is reported; updateActions then shows
    // the mark as stored either way.
    if (const Result result = m_session.setMarked(row, !m_session.isMarked(row)); !result)
        m_host.tell(tr("The mark was not saved.\n\n%1", "MarkNotSaved").arg(result.error()), QString(),
                    CommandHost::Icon::Critical);
    updateActions();
}

void ReviewTools::fileChanged(FileChangeDetector::File file)
{
    // The reference is read again by the store when it changes; nothing to offer for it.
    if (file != FileChangeDetector::Reference)
        changedBar()->showChange(file, m_session.detector().path(file));
}

FileChangedBar* ReviewTools::changedBar()
{
    // Made when first needed: most sessions never show it, and the start need not build it.
    if (!m_bar) {
        // The bar is made hidden and stays so until showChange. TranslateForm is then run over the
        // whole window so the new buttons take the interface language.
        m_bar = new FileChangedBar(m_controls.window);
        m_controls.window->addToolBar(Qt::TopToolBarArea, m_bar);
        m_bar->hide();
        // Its buttons take the interface language, as the window's items took it at start.
        TranslateForm(m_controls.window);
        connect(m_bar, &FileChangedBar::reloadRequested, this, [this] { m_reload(); });
    }
    return m_bar;
}

} // namespace quillby
