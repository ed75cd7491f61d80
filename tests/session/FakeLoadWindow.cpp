/*
 * Counts FakeLoadWindow's data rows, from the table if one is set.
 */
#include "FakeLoadWindow.h"

#include "models/TranslationTable.h"

namespace quillby::test {

int FakeLoadWindow::dataRows() const
{
    return table ? table->Rows() - 1 : rows;
}

} // namespace quillby::test
