#include "mainwindow/ReviewTools.h"

#include "app/MessageBox.h"
#include "grid/Grid.h"
#include "models/SectionTree.h"
#include "mainwindow/FileChangedBar.h"
#include "mainwindow/ProgressPanel.h"
#include "mainwindow/SectionProgressDelegate.h"
#include "mainwindow/WarningMarkDelegate.h"
#include "review/ChangedKeys.h"
#include "review/EditHistory.h"
#include "review/JobProgress.h"
#include "review/RowWarnings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeView>

namespace quillby {

ReviewTools::ReviewTools(const Controls& controls, JobStore& store, std::function<void()> reload)
    : QObject(controls.window)
    , m_controls(controls)
    , m_store(store)
    , m_reload(std::move(reload))
{
    // The marks are read before the progress counts the new rows, and the filter is applied
    // after: slots run in the order they were connected.
    connect(&store, &JobStore::rowsReset, this, &ReviewTools::beforeReset);
    m_progress = new JobProgress(&store, &m_marks, this);
    m_warnings = new RowWarnings(&store, this);
    m_history = new EditHistory(&store, this);
    connect(&store, &JobStore::rowsReset, this, &ReviewTools::afterReset);
    connect(&store, &JobStore::rowChanged, this, &ReviewTools::rowChanged);

    m_detector = new FileChangeDetector(this);
    connect(m_detector, &FileChangeDetector::changed, this, &ReviewTools::fileChanged);
    connect(&store, &JobStore::written, this, [this] { m_detector->acceptCurrent(FileChangeDetector::Translation); });
    store.setWriteCheck([this](const QList<JobStore::Edit>& edits) { return checkBeforeWrite(edits); });

    m_panel = new ProgressPanel(m_progress, controls.window->statusBar());
    controls.window->statusBar()->addPermanentWidget(m_panel);

    auto* treeDelegate = new SectionProgressDelegate(m_progress, controls.nodes, controls.tree);
    controls.tree->setItemDelegate(treeDelegate);
    connect(m_progress, &JobProgress::changed, controls.tree->viewport(), qOverload<>(&QWidget::update));

    QAbstractItemDelegate* plain = controls.grid->itemDelegate();
    controls.grid->setItemDelegate(new WarningMarkDelegate(controls.grid, m_warnings));
    delete plain;
    controls.grid->table()->setRowExtras(
        {[this](int row) { return m_progress->isMarked(row); },
         [this](int row) { return TranslationCheck::describe(m_warnings->warnings(row)); }});
    connect(m_warnings, &RowWarnings::changed, this, [this](int row) {
        if (row == 0)
            m_controls.grid->viewport()->update();
        else
            m_controls.grid->table()->rowExtrasChanged(row);
    });

    connect(controls.grid, &Grid::RowColChange, this, &ReviewTools::currentRowChanged);
    connect(m_history, &EditHistory::changed, this, &ReviewTools::updateActions);
    buildMenu(controls.editMenu);
    updateActions();
}

ReviewTools::~ReviewTools()
{
    m_store.setWriteCheck({});
}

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
        action->setText(QStringLiteral("-"));
    };

    separator("menSepUndo");
    m_undo = addItem(edit, "menUndo", tr("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(m_undo, &QAction::triggered, this, [this] { undo(false); });
    m_redo = addItem(edit, "menRedo", tr("Redo"),
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(m_redo, &QAction::triggered, this, [this] { undo(true); });

    separator("menSepGoTo");
    QAction* next = addItem(edit, "menNextUntranslated", tr("Next Untranslated"),
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
    connect(next, &QAction::triggered, this, [this] { goToUntranslated(true); });
    QAction* previous = addItem(edit, "menPreviousUntranslated", tr("Previous Untranslated"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
    connect(previous, &QAction::triggered, this, [this] { goToUntranslated(false); });
    QAction* warning =
        addItem(edit, "menNextWarning", tr("Next Warning"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)});
    connect(warning, &QAction::triggered, this, &ReviewTools::goToWarning);

    separator("menSepCopy");
    QAction* original = addItem(edit, "menCopyOriginal", tr("Copy Original"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    connect(original, &QAction::triggered, this, [this] { copyIntoBox(false); });
    QAction* reference = addItem(edit, "menCopyReference", tr("Copy Reference"), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(reference, &QAction::triggered, this, [this] { copyIntoBox(true); });
    m_identical =
        addItem(edit, "menIdentical", tr("Identical on Purpose"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)});
    m_identical->setCheckable(true);
    connect(m_identical, &QAction::triggered, this, &ReviewTools::toggleMark);

    separator("menSepShow");
    QMenu* show = edit->addMenu(tr("Show"));
    show->setObjectName(QStringLiteral("menShow"));
    show->menuAction()->setObjectName(QStringLiteral("menShow"));
    m_show = new QActionGroup(this);
    const std::pair<const char*, QString> modes[] = {
        {"menShowAll", tr("All Rows")},
        {"menShowUntranslated", tr("Untranslated Rows")},
        {"menShowEdited", tr("Rows Edited in This Run")},
        {"menShowWarnings", tr("Rows with Warnings")},
    };
    for (int mode = RowFilter::All; mode <= RowFilter::WithWarnings; ++mode) {
        QAction* item = addItem(show, modes[mode].first, modes[mode].second);
        item->setCheckable(true);
        item->setChecked(mode == RowFilter::All);
        item->setData(mode);
        m_show->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode] { setFilter(RowFilter::Mode(mode)); });
    }
}

void ReviewTools::beforeReset()
{
    // Hints only: marks that cannot be read are none, and setting one will say why.
    static_cast<void>(m_marks.load(m_store.job().TranslationFile));
}

void ReviewTools::afterReset()
{
    m_detector->watch(m_store.job());
    if (m_bar)
        m_bar->clear();
    m_lastRow = 0;
    applyFilter();
    updateActions();
}

void ReviewTools::rowChanged(int row)
{
    // A batch changes many rows one after another; their rows are shown or hidden together.
    if (m_filter != RowFilter::All) {
        if (m_pendingRows.isEmpty())
            QMetaObject::invokeMethod(this, &ReviewTools::refreshPendingRows, Qt::QueuedConnection);
        m_pendingRows.insert(row);
    }
    if (row == m_controls.grid->Row())
        updateActions();
}

void ReviewTools::currentRowChanged()
{
    const int row = m_controls.grid->Row();
    const int left = m_lastRow;
    m_lastRow = row;
    showRow(row);
    // The row just left may no longer pass the filter.
    if (left != row)
        refreshVisibility(left);
    updateActions();
}

void ReviewTools::updateActions()
{
    m_undo->setEnabled(m_history->canUndo());
    m_redo->setEnabled(m_history->canRedo());
    const int row = m_controls.grid->Row();
    const bool identical = m_store.isKeyRow(row) && !m_store.row(row).isTranslated();
    m_identical->setEnabled(identical);
    m_identical->setChecked(identical && m_progress->isMarked(row));
}

bool ReviewTools::rowShows(int row) const
{
    if (m_filter == RowFilter::All || row == m_controls.grid->Row())
        return true;
    const RowFilter filter(m_store, *m_progress, *m_warnings);
    if (m_store.isKeyRow(row))
        return filter.keyRowPasses(m_filter, row);
    for (int key = row + 1; m_store.isKeyRow(key); ++key) {
        if (filter.keyRowPasses(m_filter, key) || key == m_controls.grid->Row())
            return true;
    }
    return false;
}

void ReviewTools::applyFilter()
{
    m_pendingRows.clear();
    Grid* grid = m_controls.grid;
    const int current = grid->Row();
    const QList<bool> visible = RowFilter(m_store, *m_progress, *m_warnings).visibleRows(m_filter);
    // With its updates off, the header does not work out every row's position again for each
    // row hidden; that made a large job take seconds.
    QHeaderView* header = grid->verticalHeader();
    header->setUpdatesEnabled(false);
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
    if (!m_store.isRow(row))
        return;
    Grid* grid = m_controls.grid;
    grid->setRowHidden(row - 1, !rowShows(row));
    const int section = m_progress->sectionOf(row);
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
    showRow(m_controls.grid->Row());
    m_controls.grid->viewport()->update();
}

void ReviewTools::showRow(int row)
{
    // The current row always shows, and so does its section's row.
    if (!m_store.isRow(row))
        return;
    m_controls.grid->setRowHidden(row - 1, false);
    if (const int section = m_progress->sectionOf(row); section != 0)
        m_controls.grid->setRowHidden(section - 1, false);
}

void ReviewTools::setFilter(RowFilter::Mode mode)
{
    m_filter = mode;
    for (QAction* item : m_show->actions())
        item->setChecked(item->data().toInt() == mode);
    applyFilter();
    m_controls.grid->ShowCell(m_controls.grid->Row(), 1);
}

void ReviewTools::ownWrite(const std::function<void()>& write)
{
    m_detector->checkNow(FileChangeDetector::Original);
    m_detector->checkNow(FileChangeDetector::Translation);
    m_detector->setWriting(FileChangeDetector::Translation, true);
    write();
    m_detector->setWriting(FileChangeDetector::Translation, false);
    m_detector->acceptCurrent(FileChangeDetector::Translation);
}

void ReviewTools::goTo(const RowStepper::Found& found)
{
    if (found.row == 0 || found.wrapped)
        QApplication::beep();
    if (found.row == 0)
        return;
    Grid* grid = m_controls.grid;
    showRow(found.row);
    grid->SetRow(found.row);
    grid->ShowCell(found.row, 1);
}

void ReviewTools::goToUntranslated(bool forward)
{
    goTo(RowStepper::next(m_controls.grid->Row(), m_store.rowCount(), forward,
                          [this](int row) { return m_store.isKeyRow(row) && !m_progress->isDone(row); }));
}

void ReviewTools::goToWarning()
{
    goTo(RowStepper::next(m_controls.grid->Row(), m_store.rowCount(), true,
                          [this](int row) { return m_warnings->has(row); }));
}

void ReviewTools::copyIntoBox(bool reference)
{
    Grid* grid = m_controls.grid;
    grid->finishEditing();
    const int row = grid->Row();
    QPlainTextEdit* box = m_controls.translation;
    const QString text = !m_store.isKeyRow(row) ? QString()
                         : reference            ? m_store.referenceText(row)
                                                : m_store.row(row).original;
    if (!m_store.isKeyRow(row) || box->isReadOnly() || (reference && text.isEmpty())) {
        QApplication::beep();
        return;
    }
    // As if typed: the box's own undo takes it back, and the ordinary commit writes it.
    box->setFocus(Qt::ShortcutFocusReason);
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    box->setTextCursor(cursor);
}

bool ReviewTools::typingInBox() const
{
    const QPlainTextEdit* box = m_controls.translation;
    return box->hasFocus() && !box->isReadOnly();
}

void ReviewTools::undo(bool forward)
{
    // A box being typed in keeps its own text undo; an open cell editor keeps its own too.
    if (typingInBox()) {
        forward ? m_controls.translation->redo() : m_controls.translation->undo();
        return;
    }
    if (m_controls.grid->isEditing())
        return;
    const QList<EditHistory::Step>& steps = forward ? m_history->redoSteps() : m_history->undoSteps();
    if (steps.isEmpty()) {
        QApplication::beep();
        return;
    }
    const int row = steps.last().rows.first();
    const Result result = forward ? m_history->redo() : m_history->undo();
    if (!result) {
        MessageBox::show(
            m_controls.window,
            (forward ? tr("The redo was not saved.\n\n%1") : tr("The undo was not saved.\n\n%1")).arg(result.error()),
            QString(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    // The row of the step becomes current, so that the translator sees what changed.
    showRow(row);
    m_controls.grid->SetRow(row);
    m_controls.grid->ShowCell(row, 1);
}

void ReviewTools::toggleMark()
{
    const int row = m_controls.grid->Row();
    if (!m_store.isKeyRow(row) || m_store.row(row).isTranslated()) {
        updateActions();
        return;
    }
    const JobRow& target = m_store.row(row);
    const bool mark = !m_progress->isMarked(row);
    const Result result = m_marks.setMarked(target.section, target.key, target.original, mark);
    if (!result) {
        MessageBox::show(m_controls.window, tr("The mark was not saved.\n\n%1").arg(result.error()), QString(),
                         QMessageBox::Ok, QMessageBox::Critical);
    } else {
        // Rows that share the section and key share the mark.
        m_progress->recount();
        m_controls.grid->viewport()->update();
        applyFilter();
    }
    updateActions();
}

Result ReviewTools::checkBeforeWrite(const QList<JobStore::Edit>& edits)
{
    m_detector->checkNow(FileChangeDetector::Original);
    m_detector->checkNow(FileChangeDetector::Translation);
    if (!m_detector->changedSinceWatch(FileChangeDetector::Translation))
        return Result::success();
    const QList<ChangedKeys::Conflict> conflicts = ChangedKeys::find(m_store, edits);
    if (conflicts.isEmpty())
        return Result::success();
    const JobRow& first = m_store.row(conflicts.first().row);
    QString text = tr("Another program changed %1\\%2 in the translated file since the job was loaded. The file now "
                      "holds:\n\n%3\n\n")
                       .arg(first.section, first.key, conflicts.first().inFile);
    if (conflicts.size() > 1)
        text += tr("%n more key(s) of this write changed there too.\n\n", nullptr, int(conflicts.size() - 1));
    text += tr("Overwrite the other program's text?");
    if (MessageBox::show(m_controls.window, text, QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                         QMessageBox::No) == QMessageBox::Yes)
        return Result::success();
    return Result::failure(tr("Another program changed %1\\%2 in the translated file, and its text was kept. Load "
                              "the job again to see it.")
                               .arg(first.section, first.key));
}

void ReviewTools::fileChanged(FileChangeDetector::File file)
{
    // The reference is read again by the store when it changes; nothing to offer for it.
    if (file != FileChangeDetector::Reference)
        changedBar()->showChange(file, m_detector->path(file));
}

FileChangedBar* ReviewTools::changedBar()
{
    // Made when first needed: most sessions never show it, and the start need not build it.
    if (!m_bar) {
        m_bar = new FileChangedBar(m_controls.window);
        m_controls.window->addToolBar(Qt::TopToolBarArea, m_bar);
        m_bar->hide();
        connect(m_bar, &FileChangedBar::reloadRequested, this, [this] { m_reload(); });
    }
    return m_bar;
}

} // namespace quillby
