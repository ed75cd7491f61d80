#pragma once

#include <QString>

#include <functional>

namespace quillby {
class JobStore;
}

namespace quillby::RowSearch {

// Whether text holds what, both compared in upper case (full Unicode, so "straße" holds
// "STRASSE"). An empty text holds nothing; every other text holds the empty what.
bool holds(const QString& text, const QString& what);

// The text of one row in the column searched. Rows count from 1.
using RowText = std::function<const QString&(int row)>;

// The first row from first to last whose text holds what. Returns 0 when no row does,
// also when first lies past last.
int findRow(const QString& what, int first, int last, const RowText& textOf);

// The same over every row of the store from first on, in the Original column (0) or the
// Translation column (1) as the grid shows them: a section row has no translation, and a
// row not saved shows the text that was typed.
int findRow(const JobStore& store, int column, const QString& what, int first);

} // namespace quillby::RowSearch
