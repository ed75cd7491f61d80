#pragma once

#include "ini/Result.h"
#include "memory/MemoryUnit.h"
#include "memory/Suggestion.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillby {

// The translations of every job, kept in an SQLite database of their own, on one connection
// that is used from one thread only. Each change is one transaction. Units are found by
// their translated file, section, key and language; originals by an index of their
// three-letter pieces (FTS5's trigram tokenizer), never by reading every unit.
//
// The memory never touches a language file; a database it cannot use is a failure with the
// reason, and the program goes on without it.
class TranslationMemory
{
public:
    static constexpr int SchemaVersion = 2;
    // Similar originals below this are no suggestion.
    static constexpr int MinimumPercent = 70;

    // connection: a name no other connection of the process uses.
    explicit TranslationMemory(QString connection);
    ~TranslationMemory();
    TranslationMemory(const TranslationMemory&) = delete;
    TranslationMemory& operator=(const TranslationMemory&) = delete;

    // Opens the database file, making it and its folder when they are missing, and brings its
    // schema up to date.
    Result open(const QString& path);
    bool isOpen() const { return m_open; }
    void close();

    // The units of one translated file in one language, by section and key.
    struct Known
    {
        qint64 id = 0;
        QString original;
        QString translation;
    };
    using KnownUnits = QHash<QPair<QString, QString>, Known>;
    Result unitsOf(const QString& file, const QString& language, KnownUnits& units);

    // Adds each unit, or replaces the one of its file, section, key and language.
    Result record(const QList<MemoryUnit>& units);
    // Removes the units of these keys of a file, in every language.
    Result forget(const QString& file, const QList<QPair<QString, QString>>& keys);

    // What one job's load adds: keys the memory does not know are added; a key it knows
    // with the same original takes the translation the file has; a key whose original is
    // not the one the memory knows is left as it was and reported in changed, by index into
    // units, with the original the memory knows.
    Result recordLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed);

    // Up to `limit` translations for an original in a language: the same original first,
    // then similar ones of at least MinimumPercent, the most alike first. The unit of the
    // given file, section and key itself is left out, and so is a translation offered already.
    Result suggest(const QString& language, const QString& original, QList<Suggestion>& found,
                   const MemoryUnit& except = {}, int limit = 3);

    qint64 unitCount();

private:
    Result migrate();
    Result failure(const QString& what) const;

    QString m_connection;
    QString m_path;
    bool m_open = false;
};

} // namespace quillby
