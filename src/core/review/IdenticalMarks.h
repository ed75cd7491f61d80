#pragma once

#include "ini/Result.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillby {

// Keys that the translator marked as rightly the same as the original ("OK", "Menu"). The
// marks live in a small INI file of our own beside the translated file, so that the
// translated file, which other programs read, keeps its format:
//
//   [Section]
//   Key=<the original text when it was marked>
//
// A mark holds only while the original still reads the same: a changed original needs a
// new look. Names match as the translated file's lookups do (case and surrounding spaces
// ignored). The file is written only when the translator sets or clears a mark.
class IdenticalMarks
{
public:
    static QString pathFor(const QString& translationFile);

    // Reads the marks kept for the translated file; a missing file gives none. On failure
    // no mark is known and none can be set, so that the unreadable file is not replaced.
    Result load(const QString& translationFile);
    void clear();

    bool isMarked(const QString& section, const QString& key, const QString& original) const;
    int count() const { return static_cast<int>(m_marks.size()); }

    // Sets or clears a mark and writes the file at once, atomically. On failure the marks
    // and the file stay as they were.
    Result setMarked(const QString& section, const QString& key, const QString& original, bool marked);

private:
    struct Mark
    {
        QString section;
        QString key;
        QString original;
    };

    static QString lookupKey(const QString& section, const QString& key);
    QByteArray toBytes(const QList<Mark>& marks) const;
    void rebuildIndex();

    QString m_path;
    Result m_loaded = Result::failure(QString());
    QList<Mark> m_marks;
    QHash<QString, qsizetype> m_index;
};

} // namespace quillby
