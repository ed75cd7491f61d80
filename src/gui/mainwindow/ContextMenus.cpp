#include "mainwindow/ContextMenus.h"

#include "grid/Grid.h"
#include "job/JobStore.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SpellingTools.h"
#include "session/EditSession.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace quillby {

ContextMenus::ContextMenus(Grid* grid, QPlainTextEdit* box, JobStore& store, RowEditing& editing,
                           SpellingTools& spelling, QWidget* window)
    : QObject(window)
    , m_grid(grid)
    , m_box(box)
    , m_store(store)
    , m_editing(editing)
    , m_spelling(spelling)
    , m_gridMenu(new QMenu(grid))
{
    m_gridMenu->setObjectName(QStringLiteral("GridMenu"));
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
        if (m_store.isKeyRow(row))
            m_editing.rules().commit(row, QGuiApplication::clipboard()->text());
    });
    connect(m_copyOriginal, &QAction::triggered, this, &ContextMenus::copyOriginal);

    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &ContextMenus::showGridMenu);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, &ContextMenus::showBoxMenu);
}

void ContextMenus::showGridMenu(const QPoint& at)
{
    const bool keyRow = m_store.isKeyRow(m_grid->Row());
    m_copy->setEnabled(m_grid->Row() >= 1);
    m_paste->setEnabled(keyRow && !QGuiApplication::clipboard()->text().isEmpty());
    m_copyOriginal->setEnabled(keyRow);
    m_forBox = false;
    m_gridMenu->popup(m_grid->viewport()->mapToGlobal(at));
}

void ContextMenus::showBoxMenu(const QPoint& at)
{
    QMenu* menu = m_box->createStandardContextMenu(at);
    menu->setObjectName(QStringLiteral("BoxMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(m_copyOriginal);
    m_copyOriginal->setEnabled(m_store.isKeyRow(m_editing.rules().boxRow()) && m_editing.rules().boxEditable());
    m_spelling.addBoxItems(menu, at);
    m_forBox = true;
    menu->popup(m_box->viewport()->mapToGlobal(at));
}

void ContextMenus::copyOriginal()
{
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
