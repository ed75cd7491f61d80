#pragma once

#include <QList>
#include <QObject>

namespace quillby {

class IdenticalMarks;
class JobStore;

// How far the translation has come, for the whole job and for each section: key rows whose
// translation differs from the original, or that are marked as identical on purpose. Kept
// up to date with every row the store changes.
class JobProgress : public QObject
{
    Q_OBJECT

public:
    JobProgress(const JobStore* store, const IdenticalMarks* marks, QObject* parent = nullptr);

    int done() const { return m_done; }
    int total() const { return m_total; }
    // Key rows counted as done because they are marked identical on purpose.
    int marked() const { return m_marked; }
    // A key row that is translated, or marked while it equals its original.
    bool isDone(int row) const;
    bool isMarked(int row) const;
    // The section row that a row stands in (itself for a section row); 0 before any.
    int sectionOf(int row) const;
    int sectionDone(int sectionRow) const;
    int sectionTotal(int sectionRow) const;

    // Counts every row again; after a load, or when the marks were read again.
    void recount();
    // Counts one row again; after its mark was set or cleared.
    void refreshRow(int row);

signals:
    // A section's figures changed; 0 after a recount.
    void changed(int sectionRow);

private:
    struct Counts
    {
        int done = 0;
        int total = 0;
    };

    bool computeMarked(int row) const;
    // Translated, nothing to translate, marked identical on purpose, or still to do.
    quint8 stateOf(int row) const;

    const JobStore* m_store;       // not owned
    const IdenticalMarks* m_marks; // not owned
    QList<int> m_sectionOf;        // by row - 1
    QList<quint8> m_rowDone;       // by row - 1: 0 not done, 1 translated, 2 marked
    QList<Counts> m_sections;      // by row - 1, used at section rows
    int m_done = 0;
    int m_total = 0;
    int m_marked = 0;
};

} // namespace quillby
