#pragma once

#include "review/TranslationCheck.h"

#include <QList>
#include <QObject>

namespace quillby {

class JobStore;

// The checks of every key row of the job against its original, on what the row shows:
// run for all rows after a load, and again for each row the store changes.
class RowWarnings : public QObject
{
    Q_OBJECT

public:
    explicit RowWarnings(const JobStore* store, QObject* parent = nullptr);

    // The kinds of warning of a row, as CheckWarning::Kind bits; 0 for none.
    unsigned kinds(int row) const { return row >= 1 && row <= m_kinds.size() ? m_kinds[row - 1] : 0; }
    bool has(int row) const { return kinds(row) != 0; }
    // The warnings with their texts, worked out afresh.
    QList<CheckWarning> warnings(int row) const;
    // Rows with at least one warning.
    int count() const { return m_count; }

    void checkAll();
    void checkRow(int row);

signals:
    // A row's warnings changed; 0 after checking all rows.
    void changed(int row);

private:
    unsigned compute(int row) const;

    const JobStore* m_store; // not owned
    QList<quint8> m_kinds;   // by row - 1
    int m_count = 0;
};

} // namespace quillby
