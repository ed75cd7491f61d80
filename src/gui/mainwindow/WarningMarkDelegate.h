#pragma once

#include "grid/GridItemDelegate.h"

#include <QIcon>

namespace quillby {

class RowWarnings;

// The grid's delegate, which also paints a warning sign at the right end of the translation
// cell of a row that a check warns about. The table's tooltip says what the warning is.
class WarningMarkDelegate : public GridItemDelegate
{
    Q_OBJECT

public:
    WarningMarkDelegate(Grid* grid, const RowWarnings* warnings);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RowWarnings* m_warnings; // not owned
    QIcon m_sign;
};

} // namespace quillby
