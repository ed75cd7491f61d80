#pragma once

#include <QString>

#include <functional>

namespace quillby::RowSearch {

// The text of one row in the column searched. Rows count from 1.
using RowText = std::function<const QString&(int row)>;

// The first row from first to last whose text holds what, both compared in upper case
// (full Unicode, so "straße" finds "STRASSE"). An empty text never matches; an empty what
// matches every other. Returns 0 when no row matches, also when first lies past last.
int findRow(const QString& what, int first, int last, const RowText& textOf);

} // namespace quillby::RowSearch
