/*
 * Keeps the section tree as a flat list of nodes numbered from 1. Each node holds its text, its
 * parent's number, its row among its siblings and its children's numbers; m_roots holds the
 * numbers of top-level nodes. Number 0 stands for no node and for the invisible top. Model indexes
 * carry the node number as their internal id, which indexOfNode() and nodeOfIndex() translate.
 * Nodes are only appended: bulk updates nest and become one model reset, while outside them each
 * add signals a single row insert.
 */
#include "models/SectionTree.h"

#include "session/JobSession.h"

namespace quillby {

SectionTree::SectionTree(QObject* parent)
    : QAbstractItemModel(parent)
{}

void SectionTree::setSession(const JobSession* session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session)
        connect(session, &JobSession::loaded, this, &SectionTree::rebuild);
}

void SectionTree::rebuild()
{
    beginBulkUpdate();
    m_nodes.clear();
    m_roots.clear();
    const JobStore& store = m_session->store();
    m_nodes.reserve(store.rowCount());
    int section = 0;
    for (const JobRow& row : store.rows()) {
        // A key row that comes before any section row has no root to hang on, so it becomes a root
        // itself, with its section text.
        if (row.isKey() && section != 0)
            AddChild(section, row.key);
        else
            section = AddRoot(row.section);
    }
    endBulkUpdate();
}

int SectionTree::AddRoot(const QString& text)
{
    return add(0, text);
}

int SectionTree::AddChild(int parent, const QString& text)
{
    return isNode(parent) ? add(parent, text) : 0;
}

int SectionTree::add(int parent, const QString& text)
{
    // The new node's row is its parent's child count before the append, so the insert signal names
    // the row the node will take.
    const int row = parent == 0 ? static_cast<int>(m_roots.size()) : Children(parent);
    if (m_bulkDepth == 0)
        beginInsertRows(indexOfNode(parent), row, row);
    m_nodes.append(Node{text, parent, row, {}});
    const int number = Count();
    // Only now: appending may have moved the parent's node.
    (parent == 0 ? m_roots : node(parent).children).append(number);
    if (m_bulkDepth == 0)
        endInsertRows();
    return number;
}

QString SectionTree::Text(int number) const
{
    return isNode(number) ? node(number).text : QString();
}

int SectionTree::Parent(int number) const
{
    return isNode(number) ? node(number).parent : 0;
}

int SectionTree::Children(int number) const
{
    return isNode(number) ? static_cast<int>(node(number).children.size()) : 0;
}

QString SectionTree::FullPath(int number) const
{
    if (!isNode(number))
        return {};
    QString path = node(number).text;
    // Walks the parents up to the top, prepending each text: a key "Open" under section "File"
    // gives "File\Open".
    for (int up = node(number).parent; up != 0; up = node(up).parent)
        path = node(up).text + QLatin1Char('\\') + path;
    return path;
}

QModelIndex SectionTree::indexOfNode(int number) const
{
    if (!isNode(number))
        return {};
    return createIndex(node(number).rowInParent, 0, quintptr(number));
}

int SectionTree::nodeOfIndex(const QModelIndex& index) const
{
    // An index from another model, or one whose number is stale, maps to 0, which index(),
    // parent() and data() treat as the top or as nothing.
    if (!index.isValid() || index.model() != this)
        return 0;
    const int number = static_cast<int>(index.internalId());
    return isNode(number) ? number : 0;
}

void SectionTree::beginBulkUpdate()
{
    // Only the outermost begin resets the model; add() checks the depth to skip its per-row
    // signals while a reset is open.
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void SectionTree::endBulkUpdate()
{
    // Extra end calls at depth 0 are ignored rather than ending a reset that was never begun.
    if (m_bulkDepth > 0 && --m_bulkDepth == 0)
        endResetModel();
}

QModelIndex SectionTree::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const int parentNode = nodeOfIndex(parent);
    if (parent.isValid() && parentNode == 0)
        return {};
    const QList<int>& siblings = parentNode == 0 ? m_roots : node(parentNode).children;
    if (row >= siblings.size())
        return {};
    return createIndex(row, 0, quintptr(siblings[row]));
}

QModelIndex SectionTree::parent(const QModelIndex& child) const
{
    // A root's parent is 0, which indexOfNode() turns into the invalid index that stands for the
    // top.
    return indexOfNode(Parent(nodeOfIndex(child)));
}

int SectionTree::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_roots.size());
    return Children(nodeOfIndex(parent));
}

int SectionTree::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SectionTree::data(const QModelIndex& index, int role) const
{
    const int number = nodeOfIndex(index);
    if (number == 0 || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return node(number).text;
}

} // namespace quillby
