#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QString>

namespace quillby {

class JobSession;

// The section tree: one root node per section line, one child per key line, numbered from 1
// in the order they were added, so that node i and table row i stand for the same line.
// Also the item model behind the tree view.
//
// Attached to a job session, the tree is a view of it: each load rebuilds the nodes from the
// session's rows, a root for each section row and a child for each key row.
class SectionTree : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit SectionTree(QObject* parent = nullptr);

    void setSession(const JobSession* session);

    int AddRoot(const QString& text);
    // Adds a node as the last child of parent; returns its number, or 0 when parent is not a node.
    int AddChild(int parent, const QString& text);

    int Count() const { return static_cast<int>(m_nodes.size()); }
    bool isNode(int node) const { return node >= 1 && node <= Count(); }
    QString Text(int node) const;
    int Parent(int node) const; // 0 for a root or a number that is not a node
    int Children(int node) const;
    bool isRoot(int node) const { return isNode(node) && Parent(node) == 0; }
    // The texts from the root down, joined with "\".
    QString FullPath(int node) const;

    QModelIndex indexOfNode(int node) const;
    int nodeOfIndex(const QModelIndex& index) const;

    void beginBulkUpdate();
    void endBulkUpdate();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node
    {
        QString text;
        int parent = 0;
        int rowInParent = 0;
        QList<int> children;
    };

    const Node& node(int number) const { return m_nodes[number - 1]; }
    Node& node(int number) { return m_nodes[number - 1]; }
    int add(int parent, const QString& text);
    void rebuild();

    QList<Node> m_nodes;
    QList<int> m_roots;
    int m_bulkDepth = 0;
    QPointer<const JobSession> m_session;
};

} // namespace quillby
