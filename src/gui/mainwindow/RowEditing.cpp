#include "mainwindow/RowEditing.h"

#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "job/ShownText.h"
#include "models/SectionTree.h"
#include "session/EditSession.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"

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
// wrapped, and texts too long to lay out at all are shown shortened, read-only, so that
// nothing can write the shortened text back.
void showText(QPlainTextEdit* box, const QString& text, bool editable)
{
    const bool tooLong = !EditSession::editableInBox(text);
    box->setLineWrapMode(text.size() > ShownText::WrapLimit ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    box->setReadOnly(!editable || tooLong);
    if (tooLong) {
        box->setPlainText(ShownText::shortened(text, ShownText::ShortenedSize) +
                          RowEditing::tr("\n\n[%L1 characters in all, too many to show or edit here. The whole "
                                         "text is kept.]",
                                         "TextTooLong")
                              .arg(text.size()));
    } else {
        box->setPlainText(text);
    }
    box->document()->setModified(false);
}

} // namespace

RowEditing::RowEditing(const Controls& controls, JobSession& session, CommandHost& host, QWidget* window)
    : QObject(window)
    , m_controls(controls)
    , m_session(session)
    , m_rules(new EditSession(session, *this, host, this))
{
    Grid* grid = m_controls.grid;
    connect(grid, &Grid::RowColChange, this, &RowEditing::showCurrentRow);
    connect(grid, &Grid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
        // A cell editor lays out its whole text; one too long for that is not edited in place.
        cancel = col == 0 || !EditSession::editableInBox(m_controls.grid->TextMatrix(row, col));
    });
    connect(grid, &Grid::cellEdited, this, [this](int row, int, const QString& text) { m_rules->commit(row, text); });
    connect(grid, &Grid::KeyDown, this, [this](int& keyCode, int) {
        // A failed write stays on its row, as it does from the box.
        if (keyCode == KeyCodes::Enter && !m_rules->enterInGrid(m_controls.grid->Row()))
            return;
        enterPressed(keyCode);
    });
    connect(grid, &Grid::KeyDownEdit, this, [this](int, int, int& keyCode, int) { enterPressed(keyCode); });
    connect(m_rules, &EditSession::failed, this, [this] { m_moveQueued = false; });
    connect(m_controls.tree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { selectRowFromNode(m_controls.nodes->nodeOfIndex(index)); });
    // The tree's keys (arrows, paging, type-ahead, collapsing) move the row as a click does.
    connect(m_controls.tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RowEditing::treeNodeChanged);
    m_controls.translation->installEventFilter(this);
}

RowEditing::~RowEditing()
{
    m_controls.translation->removeEventFilter(this);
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
    m_rules->showRow(row);
    showNode(row);
    JobStore& store = m_session.store();
    m_controls.path->setText(m_session.pathOf(row));
    showText(m_controls.original, store.isRow(row) ? store.row(row).original : QString(), false);
    const QString reference = store.isKeyRow(row) ? store.referenceText(row) : QString();
    m_controls.reference->setText(ShownText::shortened(reference, ShownText::CellLimit));
    m_controls.reference->setToolTip(ShownText::forToolTip(reference));
    showText(m_controls.referenceBox, reference, false);
    // Read-only, but moved in and selected from the keyboard, to be read and copied.
    m_controls.referenceBox->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

void RowEditing::enterPressed(int keyCode)
{
    if (keyCode != KeyCodes::Enter || !m_session.options().moveAfterEnter())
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
    m_rules->setReachedByCommit(m_controls.grid->Row());
}

void RowEditing::commitPending()
{
    m_controls.grid->finishEditing();
    m_rules->commitBox();
}

int RowEditing::currentRow() const
{
    return m_controls.grid->Row();
}

bool RowEditing::setCurrentRow(int row)
{
    // The current row always shows, whatever the filter.
    if (row >= 1 && row < m_controls.grid->Rows())
        m_controls.grid->setRowHidden(row - 1, false);
    if (!m_controls.grid->SetRow(row))
        return false;
    m_controls.grid->ShowCell(row, TranslationTable::TranslationColumn);
    return true;
}

void RowEditing::focusGrid()
{
    m_controls.grid->SetFocus();
}

bool RowEditing::editingCell() const
{
    return m_controls.grid->isEditing();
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

void RowEditing::showInBox(const QString& text, bool editable, Cursor cursor)
{
    QPlainTextEdit* box = m_controls.translation;
    const int position = box->textCursor().position();
    showText(box, text, editable);
    if (cursor == Cursor::End) {
        box->moveCursor(QTextCursor::End);
    } else if (cursor == Cursor::Start && box->hasFocus()) {
        // Another row reached while typing here (next untranslated, Go to Key): its text is
        // selected, as when the box is reached with Tab, so that typing replaces it.
        box->selectAll();
    } else if (cursor == Cursor::Kept) {
        QTextCursor kept = box->textCursor();
        kept.setPosition(std::min(position, box->document()->characterCount() - 1));
        box->setTextCursor(kept);
    }
}

void RowEditing::selectAllInBox()
{
    m_controls.translation->selectAll();
}

bool RowEditing::typingInBox() const
{
    const QPlainTextEdit* box = m_controls.translation;
    return box->hasFocus() && !box->isReadOnly();
}

void RowEditing::undoInBox(bool redo)
{
    redo ? m_controls.translation->redo() : m_controls.translation->undo();
}

bool RowEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_controls.translation)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isRealFocusMove(event))
            m_controls.translation->selectAll();
        break;
    case QEvent::FocusOut:
        if (isRealFocusMove(event))
            m_rules->commitBox();
        break;
    case QEvent::ShortcutOverride: {
        // Undo and redo belong to the box only while it holds a change of its own; otherwise
        // the Edit menu's items take them, and act on the committed edits.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) && !boxChanged()) {
            key->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (KeyCodes::isUnusedCommand(*key))
            return true;
        if (key->key() == Qt::Key_Escape) {
            m_rules->revertBox();
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Ctrl+Enter goes on to the next row and stays in the box, ready for the next string.
            m_rules->enterInBox(key->modifiers() & Qt::ControlModifier);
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
