#include "mainwindow/RowEditing.h"

#include "app/MessageBox.h"
#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "job/JobStore.h"
#include "models/SectionTree.h"
#include "job/ShownText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>

namespace quillby {

namespace {

// Focus that moves between the window's controls. A menu, a popup (the box's own context
// menu included) or another window takes the focus only for a while and gives it back.
bool isRealFocusMove(const QEvent* event)
{
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return false;
    default:
        return true;
    }
}

// Shows a text in a box without letting its length freeze the window: long texts are not
// wrapped, and texts too long to lay out at all are shown shortened and cannot be edited
// there, so that nothing can write the shortened text back.
void showText(QPlainTextEdit* box, const QString& text, bool editable)
{
    const bool tooLong = text.size() > ShownText::EditLimit;
    box->setLineWrapMode(text.size() > ShownText::WrapLimit ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    box->setReadOnly(!editable || tooLong);
    if (tooLong) {
        box->setPlainText(ShownText::shortened(text, ShownText::ShortenedSize) +
                          RowEditing::tr("\n\n[%L1 characters in all, too many to show or edit here. The whole "
                                         "text is kept.]")
                              .arg(text.size()));
    } else {
        box->setPlainText(text);
    }
    box->document()->setModified(false);
}

} // namespace

RowEditing::RowEditing(const Controls& controls, JobStore& store, const bool& moveAfterEnter, QWidget* window)
    : QObject(window)
    , m_controls(controls)
    , m_store(store)
    , m_moveAfterEnter(moveAfterEnter)
    , m_window(window)
{
    Grid* grid = m_controls.grid;
    connect(grid, &Grid::RowColChange, this, &RowEditing::showCurrentRow);
    connect(grid, &Grid::EnterCell, this, [this] { m_enteredCellText = m_controls.grid->Text(); });
    connect(grid, &Grid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
        // A cell editor lays out its whole text; one too long for that is not edited in place.
        cancel = col == 0 || m_controls.grid->TextMatrix(row, col).size() > ShownText::EditLimit;
    });
    connect(grid, &Grid::AfterEdit, this, &RowEditing::afterEdit);
    connect(grid, &Grid::KeyDown, this, [this](int& keyCode, int) { enterPressed(keyCode); });
    connect(grid, &Grid::KeyDownEdit, this, [this](int, int, int& keyCode, int) { enterPressed(keyCode); });
    connect(m_controls.tree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { selectRowFromNode(m_controls.nodes->nodeOfIndex(index)); });
    // The tree's keys (arrows, paging, type-ahead, collapsing) move the row as a click does.
    connect(m_controls.tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RowEditing::treeNodeChanged);
    connect(&m_store, &JobStore::rowChanged, this, &RowEditing::storeRowChanged);
    connect(&m_store, &JobStore::rowsReset, this, [this] { m_boxRow = 0; });
    m_controls.translation->installEventFilter(this);
}

void RowEditing::selectRowFromNode(int node)
{
    if (!m_controls.grid->SetRow(node))
        return;
    m_controls.grid->ShowCell(node, 1);
}

void RowEditing::showNode(int node)
{
    const QModelIndex index = m_controls.nodes->indexOfNode(node);
    if (!index.isValid())
        return;
    m_showingNode = true;
    m_controls.tree->setCurrentIndex(index);
    m_controls.tree->scrollTo(index);
    m_showingNode = false;
}

void RowEditing::treeNodeChanged(const QModelIndex& node)
{
    if (m_showingNode || !node.isValid())
        return;
    selectRowFromNode(m_controls.nodes->nodeOfIndex(node));
}

void RowEditing::showCurrentRow()
{
    const int row = m_controls.grid->Row();
    // What the box holds belongs to the row it shows, not to the one coming.
    if (row != m_boxRow)
        commitBox();

    showNode(row);
    m_controls.path->setText(m_controls.nodes->FullPath(row));
    showText(m_controls.original, m_store.isRow(row) ? m_store.row(row).original : QString(), false);
    showInBox(row);

    if (!m_store.isKeyRow(row)) {
        m_currentSection.clear();
        m_currentKey.clear();
        m_controls.reference->clear();
        return;
    }
    const JobRow& current = m_store.row(row);
    m_currentSection = current.section;
    m_currentKey = current.key;
    m_controls.reference->setText(ShownText::shortened(m_store.referenceText(row), ShownText::CellLimit));
}

void RowEditing::showInBox(int row)
{
    m_boxRow = row;
    showText(m_controls.translation, m_store.isKeyRow(row) ? m_store.row(row).shownTranslation() : QString(), true);
}

void RowEditing::storeRowChanged(int row)
{
    if (row == m_boxRow && !boxChanged()) {
        const QTextCursor cursor = m_controls.translation->textCursor();
        const int position = cursor.position();
        showInBox(row);
        QTextCursor kept = m_controls.translation->textCursor();
        kept.setPosition(std::min(position, m_controls.translation->document()->characterCount() - 1));
        m_controls.translation->setTextCursor(kept);
    }
}

void RowEditing::afterEdit(int row, int col)
{
    Grid* grid = m_controls.grid;
    const QString text = grid->TextMatrix(row, col);
    if (!m_store.isKeyRow(row))
        grid->SetTextMatrix(row, col, QString());
    else
        commit(row, text);
}

void RowEditing::enterPressed(int keyCode)
{
    if (keyCode != KeyCodes::Enter || !m_moveAfterEnter)
        return;
    // Queued, so that the grid finishes with the Enter (and stores an edit) before it moves;
    // a write that fails in between takes the move back.
    m_moveQueued = true;
    QMetaObject::invokeMethod(this, &RowEditing::moveDownIfStillWanted, Qt::QueuedConnection);
}

void RowEditing::moveDownIfStillWanted()
{
    if (!m_moveQueued)
        return;
    m_moveQueued = false;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(m_controls.grid, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(m_controls.grid, &release);
}

bool RowEditing::commit(int row, const QString& text)
{
    if (!m_store.isKeyRow(row))
        return true;
    const JobRow& target = m_store.row(row);
    if (text == target.translation && target.state != RowState::NotSaved)
        return true;
    const Result written = m_store.setTranslation(row, text);
    if (written)
        return true;
    m_moveQueued = false;
    MessageBox::show(
        m_window,
        tr("The translation of %1\\%2 was not saved.\n\n%3\n\nThe text is kept in the table, marked as not "
           "saved, so you can correct it or copy it.")
            .arg(target.section, target.key, written.error()),
        QString(), QMessageBox::Ok, QMessageBox::Critical);
    return false;
}

QString RowEditing::boxText() const
{
    // The document keeps every character as it is; only its paragraph breaks (from a pasted
    // line break) are line breaks again.
    QString text = m_controls.translation->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

bool RowEditing::boxChanged() const
{
    const QPlainTextEdit* box = m_controls.translation;
    return box->document()->isModified() && !box->isReadOnly();
}

QString RowEditing::TypedText() const
{
    return boxChanged() ? boxText() : QString();
}

bool RowEditing::commitBox()
{
    if (!boxChanged())
        return true;
    const QString text = boxText();
    m_controls.translation->document()->setModified(false);
    // An emptied box is written by Enter only; leaving it empty may be a slip.
    if (text.isEmpty())
        return true;
    if (!m_store.isKeyRow(m_boxRow)) {
        if (m_boxRow == m_controls.grid->Row())
            m_controls.translation->clear();
        return true;
    }
    return commit(m_boxRow, text);
}

void RowEditing::commitPending()
{
    m_controls.grid->finishEditing();
    commitBox();
}

bool RowEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_controls.translation)
        return QObject::eventFilter(watched, event);
    QPlainTextEdit* box = m_controls.translation;
    Grid* grid = m_controls.grid;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isRealFocusMove(event))
            box->selectAll();
        break;
    case QEvent::FocusOut:
        if (isRealFocusMove(event))
            commitBox();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            showInBox(m_boxRow);
            box->moveCursor(QTextCursor::End);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = m_boxRow;
            // Enter also tries again a row whose last write failed.
            const bool retry = m_store.isKeyRow(row) && m_store.row(row).state == RowState::NotSaved;
            bool written = true;
            if (boxChanged() || (retry && !box->isReadOnly())) {
                const QString text = boxText();
                box->document()->setModified(false);
                if (m_store.isKeyRow(row))
                    written = commit(row, text);
                else
                    box->clear();
            }
            // Ctrl+Enter goes on to the next row and stays in the box, ready for the next string;
            // a failed write keeps the row, so that its text stays where it was typed.
            if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier) {
                if (written && grid->SetRow(row + 1))
                    grid->ShowCell(row + 1, TranslationTable::TranslationColumn);
                box->selectAll();
                return true;
            }
            grid->SetFocus();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillby
