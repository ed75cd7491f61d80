/*
 * Builds one shared menu for the grid and the tree, and a fresh menu each time for the translation
 * box, and routes both mouse and keyboard requests to them. Mouse requests arrive through
 * customContextMenuRequested, while keyboard requests are caught by the event filter and placed at
 * the current cell, node or text cursor. Each show first enables its items from the row's state in
 * JobStore, then sets m_forBox, so copyOriginal acts on whichever control opened the menu last.
 * Writes from the grid side go through RowEditing's commit; writes from the box side edit the
 * box's document.
 */
#include "mainwindow/ContextMenus.h"

#include "grid/Grid.h"
#include "job/JobStore.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SpellingTools.h"
#include "session/EditSession.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

namespace quillby {

ContextMenus::ContextMenus(const Controls& controls, JobStore& store, RowEditing& editing, SpellingTools& spelling,
                           QWidget* window)
    : QObject(window)
    , m_grid(controls.grid)
    , m_tree(controls.tree)
    , m_box(controls.box)
    , m_store(store)
    , m_editing(editing)
    , m_spelling(spelling)
    , m_gridMenu(new QMenu(controls.grid))
{
    m_gridMenu->setObjectName(QStringLiteral("GridMenu"));
    // Actions are parented to the window, not to the menu, and named so that language files reach
    // them; the box menu reuses m_copyOriginal.
    auto item = [window](const QString& name, const QString& caption) {
        auto* action = new QAction(caption, window);
        action->setObjectName(name);
        return action;
    };
    m_copy = item(QStringLiteral("menCopyCell"), QStringLiteral("&Copy"));
    m_paste = item(QStringLiteral("menPasteTranslation"), QStringLiteral("&Paste into translation"));
    m_copyOriginal = item(QStringLiteral("menContextCopyOriginal"), QStringLiteral("Copy &original to translation"));
    m_gridMenu->addActions({m_copy, m_paste, m_copyOriginal});

    connect(m_copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(m_grid->Text()); });
    connect(m_paste, &QAction::triggered, this, [this] {
        const int row = m_grid->Row();
        // Only key rows are written; on any other row the action does nothing.
        if (m_store.isKeyRow(row))
            m_editing.rules().commit(row, QGuiApplication::clipboard()->text());
    });
    connect(m_copyOriginal, &QAction::triggered, this, &ContextMenus::copyOriginal);

    // With a custom policy the widget emits its point instead of building a menu of its own; the
    // tree and the box below do the same.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showGridMenu(m_grid->viewport(), at); });
    // A click on a node makes its row current first; the menu then acts on it as the grid's does.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showGridMenu(m_tree->viewport(), at); });
    m_box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_box, &QWidget::customContextMenuRequested, this, &ContextMenus::showBoxMenu);
    for (QWidget* control :
         {static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_box)})
        control->installEventFilter(this);
}

bool ContextMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers must match exactly, so Ctrl+Menu or Ctrl+Shift+F10 pass through to the
        // control.
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (menuKey || shiftF10) {
            showAtCurrent(watched);
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The window system's own Menu key, or a screen reader's "show menu": where the
        // keyboard is, not where the mouse pointer happens to be.
        showAtCurrent(watched);
        // Consumed so the control never handles the event itself, which would emit
        // customContextMenuRequested and open the menu a second time.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ContextMenus::showAtCurrent(QObject* control)
{
    if (control == m_box) {
        showBoxMenu(m_box->cursorRect().center());
    } else if (control == m_tree) {
        // With no current node the rect is invalid, and the menu opens at QPoint(), the viewport's
        // top-left corner.
        const QRect node = m_tree->visualRect(m_tree->currentIndex());
        showGridMenu(m_tree->viewport(), node.isValid() ? node.center() : QPoint());
    } else {
        const QRect cell = m_grid->visualRect(m_grid->currentIndex());
        showGridMenu(m_grid->viewport(), cell.isValid() ? cell.center() : QPoint());
    }
}

// Items are enabled from the grid's current row even when the menu is opened on the tree.
void ContextMenus::showGridMenu(QWidget* viewport, const QPoint& at)
{
    const bool keyRow = m_store.isKeyRow(m_grid->Row());
    m_copy->setEnabled(m_grid->Row() >= 1);
    m_paste->setEnabled(keyRow && !QGuiApplication::clipboard()->text().isEmpty());
    m_copyOriginal->setEnabled(keyRow);
    m_forBox = false;
    m_gridMenu->popup(viewport->mapToGlobal(at));
}

void ContextMenus::showBoxMenu(const QPoint& at)
{
    // A new menu each time, deleted on close, with the box's standard editing items first.
    QMenu* menu = m_box->createStandardContextMenu(at);
    menu->setObjectName(QStringLiteral("BoxMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(m_copyOriginal);
    // The same two tests are repeated in copyOriginal before anything is written.
    m_copyOriginal->setEnabled(m_store.isKeyRow(m_editing.rules().boxRow()) && m_editing.rules().boxEditable());
    m_spelling.addBoxItems(menu, at);
    m_forBox = true;
    menu->popup(m_box->viewport()->mapToGlobal(at));
}

void ContextMenus::copyOriginal()
{
    // m_forBox holds the value the last show set, so a stale grid menu and a box menu never act on
    // the same target.
    if (m_forBox) {
        const int row = m_editing.rules().boxRow();
        if (!m_store.isKeyRow(row) || !m_editing.rules().boxEditable())
            return;
        // An edit of the document, as a paste would be: undoable, and committed as typing is.
        QTextCursor all(m_box->document());
        all.select(QTextCursor::Document);
        all.insertText(m_store.row(row).original);
        return;
    }
    const int row = m_grid->Row();
    if (m_store.isKeyRow(row))
        m_editing.rules().commit(row, m_store.row(row).original);
}

} // namespace quillby
