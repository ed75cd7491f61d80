#pragma once

#include "mainwindow/WarningMarkDelegate.h"

namespace quillby {

class OriginalChanges;
class RowSpelling;

// The grid's delegate, which also underlines the misspelled words of the translation cells
// with a red wave, as the translation box does. It paints what the session's spelling found
// and never checks a word itself, so that a repaint costs no dictionary lookup.
class SpellingMarkDelegate : public WarningMarkDelegate
{
    Q_OBJECT

public:
    SpellingMarkDelegate(Grid* grid, const RowWarnings* warnings, const RowSpelling* spelling,
                         const OriginalChanges* changes = nullptr);

protected:
    void paintOverText(QPainter* painter, const QStyleOptionViewItem& cell, const QModelIndex& index,
                       const QRect& textRect, const QString& shown) const override;

private:
    const RowSpelling* m_spelling; // not owned
};

} // namespace quillby
