#pragma once

#include <QStyledItemDelegate>

namespace quillby {

class JobProgress;
class SectionTree;

// Paints each section node of the tree with its progress after its name, "12/40", and a
// check mark once every key of it is done. The node's text stays the section's name.
class SectionProgressDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SectionProgressDelegate(const JobProgress* progress, const SectionTree* tree, QObject* parent = nullptr);

    // What is painted after a node's name; empty for a key node or a section without keys.
    QString progressText(int node) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const JobProgress* m_progress; // not owned
    const SectionTree* m_tree;     // not owned
};

} // namespace quillby
