#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace quillby {

// The key rows whose original changed since their translation was last confirmed, each with
// the original the translation was made for. Kept beside the rows, not in them: the mark is
// the memory's finding, and the store's rows and writes know nothing of it.
class OriginalChanges : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool has(int row) const { return m_was.contains(row); }
    // The original the row's translation was made for; "" when the row has no mark.
    QString was(int row) const { return m_was.value(row); }
    int count() const { return static_cast<int>(m_was.size()); }

    // Every mark at once, after a load; none before the memory has answered.
    void reset(QHash<int, QString> was = {});
    void clear(int row);

signals:
    // One row's mark went; 0 when every mark may have changed.
    void changed(int row);

private:
    QHash<int, QString> m_was;
};

} // namespace quillby
