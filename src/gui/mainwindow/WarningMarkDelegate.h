#pragma once

#include "grid/GridItemDelegate.h"

#include <QIcon>

namespace quillby {

class OriginalChanges;
class RowWarnings;

// The grid's delegate, which also paints a warning sign at the right end of the translation
// cell of a row that a check warns about, and a violet corner in the original cell of a row
// whose original changed since it was translated. The table's tooltip says what either is.
class WarningMarkDelegate : public GridItemDelegate
{
    Q_OBJECT

public:
    // changes: nullptr marks none.
    WarningMarkDelegate(Grid* grid, const RowWarnings* warnings, const OriginalChanges* changes = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RowWarnings* m_warnings;    // not owned
    const OriginalChanges* m_changes; // not owned
    QIcon m_sign;
};

} // namespace quillby
