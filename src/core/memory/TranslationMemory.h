#pragma once

#include "ini/Result.h"
#include "memory/MemoryUnit.h"
#include "memory/Suggestion.h"
#include "memory/UnitBlock.h"
#include "memory/WordIndex.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace quillby {

// The translations of every job, kept in an SQLite database of their own, on one connection
// that is used from one thread only. Each change is one transaction.
//
// A write keeps its units together in blocks (UnitBlock), adds their words to the word index
// as a segment of its own (WordIndex), and updates the digest of each job it touches
// (JobDigest), which maps the job's keys to their units. A unit that a later one replaces is
// marked so in its block and no longer offered. Similar originals are found through the
// word index, never by reading every unit.
//
// The memory never touches a language file; a database it cannot use is a failure with the
// reason, and the program goes on without it.
class TranslationMemory
{
public:
    static constexpr int SchemaVersion = 3;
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

    // Writes go to the database's log and are folded into its file here, when the memory is
    // idle, or at once when the log has grown large, so that a job's load does not wait for
    // it. False when the database was busy; the log then waits for the next time.
    bool checkpoint();

private:
    struct JobRecord;
    using UnitRead = std::function<void(quint32 unit, qint64 job, const UnitBlock::Unit& stored)>;

    Result migrate();
    static Result notOpen();
    Result failure(const QString& what) const;
    // Runs steps in one transaction: all of the change, or none of it when a step fails.
    Result change(const std::function<bool()>& steps);
    // The steps of a change, inside its transaction; false on a database error.
    bool readJob(const QString& file, const QString& language, JobRecord& job);
    bool writeJob(JobRecord& job);
    bool store(const QList<MemoryUnit>& units);
    bool scanLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed);
    bool append(qint64 job, const QString& language, const QList<const MemoryUnit*>& units, qint64 now, quint32& first);
    // Calls visit(first, job, block, indexes) once for each block that holds some of the
    // units, with their indexes in it; false when the database or visit fails.
    using BlockVisit = std::function<bool(qint64 first, qint64 job, QByteArray& block, const std::vector<int>& at)>;
    bool forEachBlock(std::vector<quint32> units, const BlockVisit& visit);
    bool retire(std::vector<quint32> units);
    bool readUnits(std::vector<quint32> units, const UnitRead& take);
    bool mergeSmallSegments();
    void keepLogSmall();
    bool postingsOf(const std::vector<quint64>& words, std::vector<std::vector<WordIndex::Posting>>& postings);

    QString m_connection;
    QString m_path;
    bool m_open = false;
};

} // namespace quillby
