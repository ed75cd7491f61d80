#pragma once

#include "session/LoadWindow.h"

#include <QList>
#include <QStringList>

namespace quillby {
class TranslationTable;
}

namespace quillby::test {

// Records what the loader asks of the window, one line per call, and keeps the current row
// the way the grid does: rows that do not exist are ignored.
class FakeLoadWindow : public LoadWindow
{
public:
    QStringList calls;
    QString windowCaption = QStringLiteral("Quillby");
    int currentRow = 0;
    int rows = 0; // data rows available, set by the test after or before loading
    const TranslationTable* table = nullptr;

    void setBusyPointer(bool busy) override { calls << QStringLiteral("busy %1").arg(busy); }
    void freezeDrawing() override { calls << QStringLiteral("freeze"); }
    void unfreezeDrawing() override { calls << QStringLiteral("unfreeze"); }
    void setPanesVisible(bool visible) override { calls << QStringLiteral("panes %1").arg(visible); }
    QString caption() const override { return windowCaption; }
    void setCaption(const QString& caption) override
    {
        windowCaption = caption;
        calls << QStringLiteral("caption ") + caption;
    }
    void setCurrentRow(int row) override
    {
        calls << QStringLiteral("row %1").arg(row);
        if (row >= 1 && row <= dataRows())
            currentRow = row;
    }
    void showCell(int row, int col) override { calls << QStringLiteral("show %1,%2").arg(row).arg(col); }
    void selectNode(int node) override { calls << QStringLiteral("select %1").arg(node); }
    void nodeClick(int node) override
    {
        calls << QStringLiteral("click %1").arg(node);
        if (node >= 1 && node <= dataRows())
            currentRow = node;
    }
    void focusTable() override { calls << QStringLiteral("focus"); }
    // Kept apart from the calls: how many come depends on how fast the files are read.
    QList<int> readingPercents;
    void whileReading(int percent) override { readingPercents << percent; }

private:
    int dataRows() const;
};

} // namespace quillby::test
