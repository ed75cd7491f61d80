/*
 * Keeps the translation memory in an SQLite file of three tables. jobs has one row per translated
 * file and language, with its JobDigest. blocks packs units 64 to a value under consecutive
 * numbers. words holds the postings of word hashes by bucket, written in segments. Writes run in a
 * change() transaction: store and scanLoad compare keys with the job's digest, retire the units
 * they replace, append the new ones with their words and write the digest back. Units are retired,
 * never deleted, so unit numbers only grow. suggest picks candidates through the word index by how
 * alike they can be, then reads and scores the likeliest.
 */
#include "memory/TranslationMemory.h"

#include "memory/JobDigest.h"
#include "memory/WordDiff.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <future>
#include <limits>

namespace quillby {

namespace {

// Texts go through the application's translators under the context "TranslationMemory", with the
// id as the disambiguation that MessageCatalogue looks up.
QString tr(const char* text, const char* id)
{
    return QCoreApplication::translate("TranslationMemory", text, id);
}

// migrate runs these in order when the file is new or of an older version.
const QStringList Schema{
    QStringLiteral("CREATE TABLE jobs(id INTEGER PRIMARY KEY, file TEXT NOT NULL, language TEXT NOT NULL,"
                   " digest BLOB NOT NULL, UNIQUE(file, language))"),
    // Units are numbered in the order they were written; a block holds count of them from first.
    QStringLiteral("CREATE TABLE blocks(first INTEGER PRIMARY KEY, job INTEGER NOT NULL, count INTEGER NOT NULL,"
                   " units BLOB NOT NULL)"),
    // A segment is named by its first unit; small ones are merged as they pile up.
    QStringLiteral("CREATE TABLE words(id INTEGER PRIMARY KEY, bucket INTEGER NOT NULL, segment INTEGER NOT NULL,"
                   " units INTEGER NOT NULL, postings BLOB NOT NULL)"),
    QStringLiteral("CREATE INDEX words_by_bucket ON words(bucket, segment)"),
    QStringLiteral("CREATE INDEX words_by_size ON words(units, segment)"),
};

// Units a block holds: a lookup reads a whole block for one unit.
constexpr int BlockUnits = 64;
// Originals read and compared for one lookup, the likeliest first.
constexpr int ReadCandidates = 100;
// Segments of fewer units are small; this many small ones are merged into one.
constexpr int SmallSegment = 2000;
constexpr int SmallSegmentsMerged = 32;
// Writes of this many units index their words on a thread of their own.
constexpr qsizetype ParallelIndex = 2000;
// A log past this is folded in after the write that made it so.
constexpr qint64 LargeLog = 64 * 1024 * 1024;

} // namespace

// A jobs row as readJob reads it and writeJob writes it.
struct TranslationMemory::JobRecord
{
    QString file;
    QString language;
    qint64 id = 0; // 0 until written
    JobDigest digest;
};

// The connection name is used for every QSqlDatabase lookup; nothing is opened until open().
TranslationMemory::TranslationMemory(QString connection)
    : m_connection(std::move(connection))
{}

TranslationMemory::~TranslationMemory()
{
    // Closing removes the named connection, which frees the name.
    close();
}

Result TranslationMemory::notOpen()
{
    return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
}

Result TranslationMemory::failure(const QString& what) const
{
    // The connection is fetched without being opened; once close() has removed it, it is not valid
    // and the reason is left empty.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString reason = db.isValid() ? db.lastError().text() : QString();
    return Result::failure(tr("The translation memory %1 cannot be used (%2): %3", "MemoryUnusable")
                               .arg(QDir::toNativeSeparators(m_path), what, reason));
}

Result TranslationMemory::open(const QString& path)
{
    // Closing first removes any earlier connection of this name before addDatabase registers it
    // again.
    close();
    m_path = path;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Result::failure(
            tr("The translation memory cannot be used: Qt's SQLite driver is not installed.", "MemoryNoDriver"));
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return Result::failure(
            tr("The translation memory cannot be used: the folder %1 cannot be made.", "MemoryNoFolder")
                .arg(QDir::toNativeSeparators(folder)));
    {
        // Kept inside a block, so this handle is gone before close() may remove the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Another program holding the file gets a moment to let go, not the whole run.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (!db.open()) {
            // The failure is built before close(), which removes the connection and its error text
            // with it.
            const Result failed = failure(tr("opening it", "MemoryOpening"));
            close();
            return failed;
        }
    }
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A job's units go in as a few hundred large values; a modest cache holds a write's pages.
    // The log is folded in by checkpoint(), not after each write.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-16384",
                               "PRAGMA temp_store=MEMORY", "PRAGMA wal_autocheckpoint=0"}) {
        // With wal_autocheckpoint=0 the -wal file grows until checkpoint() runs, which
        // keepLogSmall does after large writes and the service does once the memory is idle.
        if (!query.exec(QString::fromLatin1(pragma))) {
            const Result failed = failure(tr("reading it", "MemoryReading"));
            close();
            return failed;
        }
    }
    // A version the code cannot use, or a failed update, closes the connection, so m_open stays
    // false.
    if (Result migrated = migrate(); !migrated) {
        close();
        return migrated;
    }
    m_open = true;
    return Result::success();
}

void TranslationMemory::close()
{
    m_open = false;
    // There is nothing to close when open() never reached addDatabase.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in an inner block because removeDatabase expects no QSqlDatabase copy
        // to be still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

Result TranslationMemory::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery query(db);
    // user_version is 0 in a new file, so its schema is made below with no units to carry over.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failure(tr("reading its version", "MemoryReadingVersion"));
    const int version = query.value(0).toInt();
    // A file of a later version is refused and left unchanged, its version included.
    if (version > SchemaVersion)
        return Result::failure(
            tr("The translation memory %1 was made by a newer Quillby; it is left as it is.", "MemoryNewer")
                .arg(QDir::toNativeSeparators(m_path)));
    if (version == SchemaVersion)
        return Result::success();
    // The whole update is one transaction: on any failure the rollback leaves the file as it was,
    // at its old version.
    if (!db.transaction())
        return failure(tr("updating it", "MemoryUpdating"));
    // The first versions kept a row a unit and SQLite's own text index: their units are
    // read and written again the way this one keeps them.
    QList<MemoryUnit> units;
    bool ok = true;
    // A file in the earlier layout has every unit read in id order, and then its old tables are
    // dropped.
    if (version > 0) {
        ok = query.exec(QStringLiteral("SELECT original, translation, language, file, section, key, confirmed"
                                       " FROM units ORDER BY id"));
        while (ok && query.next()) {
            units.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                          query.value(6).toLongLong()});
        }
        for (const char* old :
             {"DROP TABLE IF EXISTS job_digests", "DROP TABLE IF EXISTS units_text", "DROP TABLE IF EXISTS units"}) {
            ok = ok && query.exec(QString::fromLatin1(old));
        }
    }
    for (const QString& statement : Schema)
        ok = ok && query.exec(statement);
    // store writes the carried-over units into the new tables inside the same transaction, and the
    // version is raised only after that succeeds.
    ok = ok && store(units) && query.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
    if (!ok || !db.commit()) {
        // The failure text is taken before the rollback, so lastError still describes the failing
        // step.
        const Result failed = failure(tr("updating it", "MemoryUpdating"));
        db.rollback();
        return failed;
    }
    return Result::success();
}

bool TranslationMemory::readJob(const QString& file, const QString& language, JobRecord& job)
{
    // The record is reset first, so a job without a row comes back with id 0 and an empty digest;
    // false means only that the query failed.
    job = JobRecord{file, language, 0, {}};
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT id, digest FROM jobs WHERE file = ? AND language = ?"));
    query.addBindValue(file);
    query.addBindValue(language);
    if (!query.exec())
        return false;
    if (query.next()) {
        job.id = query.value(0).toLongLong();
        // A digest of another layout reads as empty, so every key of the job is treated as new.
        job.digest = JobDigest::fromBytes(query.value(1).toByteArray());
    }
    return true;
}

bool TranslationMemory::writeJob(JobRecord& job)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A job with id 0 gets its row here and its id from the insert; an id of 0 after the insert
    // counts as failure.
    if (job.id == 0) {
        query.prepare(QStringLiteral("INSERT INTO jobs(file, language, digest) VALUES (?, ?, ?)"));
        query.addBindValue(job.file);
        query.addBindValue(job.language);
        query.addBindValue(job.digest.toBytes());
        if (!query.exec())
            return false;
        job.id = query.lastInsertId().toLongLong();
        return job.id != 0;
    }
    query.prepare(QStringLiteral("UPDATE jobs SET digest = ? WHERE id = ?"));
    query.addBindValue(job.digest.toBytes());
    query.addBindValue(job.id);
    return query.exec();
}

bool TranslationMemory::append(qint64 job, const QString& language, const QList<const MemoryUnit*>& units, qint64 now,
                               quint32& first)
{
    if (units.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery last(db);
    if (!last.exec(QStringLiteral("SELECT first + count FROM blocks ORDER BY first DESC LIMIT 1")))
        return false;
    // Units are numbered on from the end of the last block: a last block at 129 holding 40 gives
    // 169, and an empty memory starts at 1, so 0 never names a unit.
    const qint64 next = last.next() ? last.value(0).toLongLong() : 1;
    // Units are numbered in four bytes; a memory that has used them all takes no more.
    if (next + units.size() > qint64(std::numeric_limits<quint32>::max()))
        return false;
    // first is set before the indexing task starts, because the lambda reads it by reference.
    first = quint32(next);

    // A large write's words are indexed on another thread while its blocks are written.
    const auto indexWords = [&] {
        WordIndex index(language, units.size());
        for (qsizetype i = 0; i < units.size(); ++i)
            index.add(first + quint32(i), units[i]->original);
        return index.buckets();
    };
    std::future<QList<std::pair<int, QByteArray>>> indexing;
    if (units.size() >= ParallelIndex)
        indexing = std::async(std::launch::async, indexWords);
    QSqlQuery blocks(db);
    blocks.prepare(QStringLiteral("INSERT INTO blocks(first, job, count, units) VALUES (?, ?, ?, ?)"));
    // 150 units make blocks at first, first+64 and first+128, holding 64, 64 and 22 units.
    for (qsizetype from = 0; from < units.size(); from += BlockUnits) {
        const QList<const MemoryUnit*> part = units.mid(from, BlockUnits);
        blocks.bindValue(0, qint64(first) + from);
        blocks.bindValue(1, job);
        blocks.bindValue(2, int(part.size()));
        blocks.bindValue(3, UnitBlock::encode(part, now));
        if (!blocks.exec())
            return false;
    }
    // A small write indexes its words here, after its blocks; a large one waits for the task
    // started above.
    const QList<std::pair<int, QByteArray>> buckets = indexing.valid() ? indexing.get() : indexWords();
    QSqlQuery words(db);
    words.prepare(QStringLiteral("INSERT INTO words(bucket, segment, units, postings) VALUES (?, ?, ?, ?)"));
    // There is one row for each bucket the write's words fall into, all named by this write's
    // first unit and counting all its units, so the whole write is one segment.
    for (const auto& [bucket, postings] : buckets) {
        words.bindValue(0, bucket);
        words.bindValue(1, qint64(first));
        words.bindValue(2, int(units.size()));
        words.bindValue(3, postings);
        if (!words.exec())
            return false;
    }
    // A write of 2000 units or more is a segment of its own; a smaller one may bring the small
    // segments up to a merge.
    return units.size() >= SmallSegment || mergeSmallSegments();
}

bool TranslationMemory::mergeSmallSegments()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*), sum(units), min(segment) FROM"
                                 " (SELECT DISTINCT segment, units FROM words WHERE units < ?)"));
    query.addBindValue(SmallSegment);
    if (!query.exec() || !query.next())
        return false;
    // Fewer than 32 small segments are left alone.
    if (query.value(0).toInt() < SmallSegmentsMerged)
        return true;
    // The merged rows count the sum of the segments' units. 32 segments of 100 give 3200, so the
    // result is no longer small; 32 segments of 10 give 320, so it stays small and counts as one
    // segment next time.
    const qint64 total = query.value(1).toLongLong();
    // Each bucket's small segments become one; the merged segment is named by the first.
    const qint64 segment = query.value(2).toLongLong();
    QSqlQuery small(db);
    // Rows come ordered by bucket, so each bucket's postings are gathered and flushed before the
    // next bucket begins.
    small.prepare(QStringLiteral("SELECT bucket, postings FROM words WHERE units < ? ORDER BY bucket"));
    small.addBindValue(SmallSegment);
    if (!small.exec())
        return false;
    QList<std::pair<int, QByteArray>> merged;
    std::vector<std::pair<quint64, WordIndex::Posting>> entries;
    int bucket = -1;
    auto flush = [&] {
        if (entries.empty())
            return;
        // Postings from several segments are put in word order, then unit order, before they are
        // encoded as one value.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.unit < b.second.unit;
        });
        merged.append({bucket, WordIndex::encode(entries)});
        entries.clear();
    };
    while (small.next()) {
        if (small.value(0).toInt() != bucket) {
            flush();
            bucket = small.value(0).toInt();
        }
        WordIndex::read(small.value(1).toByteArray(), entries); // a damaged value loses its words only
    }
    flush();
    // The read is finished before rows of the same table are deleted.
    small.finish();
    QSqlQuery remove(db);
    // The deletion and the inserts run in the caller's transaction, so a failure between them is
    // rolled back.
    remove.prepare(QStringLiteral("DELETE FROM words WHERE units < ?"));
    remove.addBindValue(SmallSegment);
    if (!remove.exec())
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO words(bucket, segment, units, postings) VALUES (?, ?, ?, ?)"));
    for (const auto& [at, postings] : std::as_const(merged)) {
        insert.bindValue(0, at);
        insert.bindValue(1, segment);
        insert.bindValue(2, total);
        insert.bindValue(3, postings);
        if (!insert.exec())
            return false;
    }
    return true;
}

bool TranslationMemory::forEachBlock(std::vector<quint32> units, const BlockVisit& visit)
{
    // Sorted and deduplicated, so one query per block serves every requested unit that block
    // holds.
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    // The block that holds a unit is the one with the greatest first not above it.
    query.prepare(
        QStringLiteral("SELECT first, job, count, units FROM blocks WHERE first <= ? ORDER BY first DESC LIMIT 1"));
    std::size_t i = 0;
    while (i < units.size()) {
        query.bindValue(0, qint64(units[i]));
        if (!query.exec())
            return false;
        if (!query.next()) {
            ++i; // no block holds it: a unit of a damaged memory is no unit
            continue;
        }
        const qint64 first = query.value(0).toLongLong();
        const qint64 job = query.value(1).toLongLong();
        const qint64 end = first + query.value(2).toLongLong();
        QByteArray block = query.value(3).toByteArray();
        // The query is finished before visit, which may run queries of its own on the connection.
        query.finish();
        // For example, units 5, 70 and 71 with blocks of 64 at 1 and 65: the query for 5 finds
        // block 1 with index 4, and the query for 70 finds block 65 and takes 70 and 71 as indexes
        // 5 and 6.
        std::size_t last = i;
        while (last < units.size() && qint64(units[last]) >= first && qint64(units[last]) < end)
            ++last;
        // A unit past the end of the block below it falls in a gap and is skipped.
        if (last == i) {
            ++i;
            continue;
        }
        std::vector<int> indexes;
        for (; i < last; ++i)
            indexes.push_back(int(units[i] - first));
        // A visit that fails stops the walk and makes the whole call fail.
        if (!visit(first, job, block, indexes))
            return false;
    }
    return true;
}

bool TranslationMemory::readUnits(std::vector<quint32> units, const UnitRead& take)
{
    UnitBlock::Unit stored;
    // Units that UnitBlock::read cannot decode are passed over; retired units are handed on, and
    // the callers skip them.
    return forEachBlock(std::move(units), [&](qint64 first, qint64 job, QByteArray& block, const std::vector<int>& at) {
        for (const int index : at) {
            if (UnitBlock::read(block, index, stored))
                take(quint32(first + index), job, stored);
        }
        return true;
    });
}

bool TranslationMemory::retire(std::vector<quint32> units)
{
    QSqlQuery write(QSqlDatabase::database(m_connection));
    write.prepare(QStringLiteral("UPDATE blocks SET units = ? WHERE first = ?"));
    // A block is written back only when one of its units changed; a retired unit keeps its number
    // and its words, and readers skip it by its flag.
    return forEachBlock(std::move(units), [&](qint64 first, qint64, QByteArray& block, const std::vector<int>& at) {
        bool changed = false;
        for (const int index : at)
            changed = UnitBlock::retire(block, index) || changed;
        if (!changed)
            return true;
        write.bindValue(0, block);
        write.bindValue(1, first);
        return write.exec();
    });
}

// Reads the job's live units, keyed by section and key, through the unit numbers its digest names.
Result TranslationMemory::unitsOf(const QString& file, const QString& language, KnownUnits& units)
{
    units.clear();
    if (!m_open)
        return notOpen();
    JobRecord job;
    if (!readJob(file, language, job))
        return failure(tr("reading it", "MemoryReading"));
    std::vector<quint32> ids;
    for (const JobDigest::Entry& entry : job.digest.entries())
        ids.push_back(entry.unit);
    const bool read = readUnits(ids, [&](quint32 unit, qint64, const UnitBlock::Unit& stored) {
        if (!stored.retired)
            units.insert({stored.section, stored.key}, {qint64(unit), stored.original, stored.translation});
    });
    return read ? Result::success() : failure(tr("reading it", "MemoryReading"));
}

bool TranslationMemory::store(const QList<MemoryUnit>& units)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Each job's units in the order given; the last of a key wins, as one write after another.
    QList<QPair<QString, QString>> order;
    // Units are grouped by file and language, and the groups are handled in the order each first
    // appears.
    QHash<QPair<QString, QString>, QList<const MemoryUnit*>> jobs;
    for (const MemoryUnit& unit : units) {
        const QPair<QString, QString> job{unit.file, unit.language};
        auto it = jobs.find(job);
        if (it == jobs.end()) {
            order.append(job);
            it = jobs.insert(job, {});
        }
        it->append(&unit);
    }
    for (const auto& name : std::as_const(order)) {
        JobRecord job;
        if (!readJob(name.first, name.second, job))
            return false;
        QHash<quint64, qsizetype> latest; // name to index into fresh
        // fresh and entries stay in step: entries[i] holds the hashes of fresh[i].
        QList<const MemoryUnit*> fresh;
        std::vector<JobDigest::Entry> entries;
        for (const MemoryUnit* unit : std::as_const(jobs[name])) {
            const JobDigest::Entry entry{JobDigest::nameOf(unit->section, unit->key), JobDigest::textOf(unit->original),
                                         JobDigest::textOf(unit->translation)};
            // A repeated key replaces its earlier unit in place, so keys A, B and then A again
            // give fresh as the second A, then B.
            if (const auto at = latest.constFind(entry.name); at != latest.constEnd()) {
                fresh[*at] = unit;
                entries[std::size_t(*at)] = entry;
                continue;
            }
            latest.insert(entry.name, fresh.size());
            fresh.append(unit);
            entries.push_back(entry);
        }
        // What the memory holds already as it is stays; what it held before is replaced.
        std::vector<quint32> replaced;
        QList<const MemoryUnit*> added;
        std::vector<JobDigest::Entry> addedEntries;
        for (qsizetype i = 0; i < fresh.size(); ++i) {
            const JobDigest::Entry& entry = entries[std::size_t(i)];
            if (const JobDigest::Entry* known = job.digest.find(entry.name)) {
                // When both hashes are equal the memory already holds this pair, and nothing is
                // written for it.
                if (known->original == entry.original && known->translation == entry.translation)
                    continue;
                // The unit the key held is retired before the new one is appended.
                replaced.push_back(known->unit);
            }
            added.append(fresh[i]);
            addedEntries.push_back(entry);
        }
        if (added.isEmpty())
            continue;
        // A new job needs its row and its id before any block can name it.
        if (job.id == 0 && !writeJob(job))
            return false;
        quint32 first = 0;
        // Retiring and appending both run in the caller's transaction, so a failure in either
        // undoes both.
        if (!retire(replaced) || !append(job.id, job.language, added, now, first))
            return false;
        // append numbers the added units from first in order, so the i-th added entry is unit
        // first + i.
        for (std::size_t i = 0; i < addedEntries.size(); ++i)
            addedEntries[i].unit = first + quint32(i);
        // Entries of keys not in this write stay in the digest unchanged.
        job.digest.update(std::move(addedEntries));
        if (!writeJob(job))
            return false;
    }
    return true;
}

Result TranslationMemory::change(const std::function<bool()>& steps)
{
    if (!m_open)
        return notOpen();
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it", "MemoryWriting"));
    // keepLogSmall runs only after a successful commit.
    if (!steps() || !db.commit()) {
        const Result failed = failure(tr("writing it", "MemoryWriting"));
        db.rollback();
        return failed;
    }
    keepLogSmall();
    return Result::success();
}

Result TranslationMemory::record(const QList<MemoryUnit>& units)
{
    // All the units go in one transaction; a failure anywhere leaves the memory as it was.
    return change([&] { return store(units); });
}

Result TranslationMemory::forget(const QString& file, const QList<QPair<QString, QString>>& keys)
{
    return change([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection));
        // The file may be kept in several languages, and the keys are removed from each of them.
        query.prepare(QStringLiteral("SELECT language FROM jobs WHERE file = ?"));
        query.addBindValue(file);
        if (!query.exec())
            return false;
        QStringList languages;
        while (query.next())
            languages << query.value(0).toString();
        for (const QString& language : std::as_const(languages)) {
            JobRecord job;
            if (!readJob(file, language, job))
                return false;
            std::vector<quint32> gone;
            for (const auto& [section, key] : keys) {
                const quint64 name = JobDigest::nameOf(section, key);
                // Keys the digest does not have are passed over.
                if (const JobDigest::Entry* entry = job.digest.find(name)) {
                    gone.push_back(entry->unit);
                    job.digest.remove(name);
                }
            }
            // A job is written back only when at least one of its keys was removed.
            if (!gone.empty() && (!retire(gone) || !writeJob(job)))
                return false;
        }
        return true;
    });
}

Result TranslationMemory::recordLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed)
{
    changed.clear();
    // With no units, no transaction is opened.
    if (units.isEmpty())
        return m_open ? Result::success() : notOpen();
    const Result scanned = change([&] { return scanLoad(units, changed); });
    // On failure the scan is rolled back, so its changed entries would describe nothing written,
    // and they are dropped.
    if (!scanned)
        changed.clear();
    return scanned;
}

bool TranslationMemory::scanLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed)
{
    JobRecord job;
    // Every unit is taken to belong to the job of the first unit, by its file and language.
    if (!readJob(units.first().file, units.first().language, job))
        return false;
    // Keys whose hashes match the digest are as the memory has them; only the others are read.
    QList<qsizetype> added;      // by index into units
    std::vector<quint32> differ; // units to read
    QHash<quint32, qsizetype> differing;
    QSet<quint64> done;
    done.reserve(units.size());
    for (qsizetype i = 0; i < units.size(); ++i) {
        const MemoryUnit& unit = units[i];
        const quint64 name = JobDigest::nameOf(unit.section, unit.key);
        // A key given twice counts once, as the first of its rows.
        if (done.contains(name))
            continue;
        done.insert(name);
        // A key with no entry is new; an entry with both hashes equal needs nothing; otherwise the
        // stored unit is read to tell what changed.
        const JobDigest::Entry* known = job.digest.find(name);
        if (!known) {
            added.append(i);
        } else if (known->original != JobDigest::textOf(unit.original) ||
                   known->translation != JobDigest::textOf(unit.translation)) {
            // The unit number maps back to the row's index, so the read below can tell which row
            // each stored unit answers.
            differ.push_back(known->unit);
            differing.insert(known->unit, i);
        }
    }
    std::vector<quint32> replaced;
    const bool read = readUnits(differ, [&](quint32 unit, qint64, const UnitBlock::Unit& stored) {
        const qsizetype i = differing.value(unit, -1);
        if (i < 0)
            return;
        // Each unit the read reaches is removed here, so only units the read never reached are
        // left.
        differing.remove(unit);
        // The digest keeps the old hashes in this case, so each later load reads this unit and
        // reports it again until record() writes the new pair.
        if (stored.original != units[i].original) {
            // Kept as it was: the translation was made for the old original until it is confirmed.
            changed.insert(i, stored.original);
            return;
        }
        // Another translation of the same original: the file's is the one to keep.
        replaced.push_back(unit);
        added.append(i);
    });
    if (!read)
        return false;
    // A unit the digest names and no block holds is written again.
    for (auto it = differing.cbegin(); it != differing.cend(); ++it)
        added.append(it.value());
    // Keys the file no longer has stay in the digest: their units are still translations.
    if (!added.isEmpty() || job.id == 0) {
        // Sorted, so the new units are numbered in the order of the file's rows.
        std::sort(added.begin(), added.end());
        QList<const MemoryUnit*> fresh;
        fresh.reserve(added.size());
        for (const qsizetype i : std::as_const(added))
            fresh.append(&units[i]);
        if (job.id == 0 && !writeJob(job))
            return false;
        quint32 first = 0;
        if (!retire(replaced) || !append(job.id, job.language, fresh, QDateTime::currentSecsSinceEpoch(), first))
            return false;
        std::vector<JobDigest::Entry> entries;
        entries.reserve(std::size_t(fresh.size()));
        for (qsizetype n = 0; n < fresh.size(); ++n) {
            const MemoryUnit& unit = *fresh[n];
            entries.push_back({JobDigest::nameOf(unit.section, unit.key), JobDigest::textOf(unit.original),
                               JobDigest::textOf(unit.translation), first + quint32(n)});
        }
        job.digest.update(std::move(entries));
        if (!writeJob(job))
            return false;
    }
    return true;
}

bool TranslationMemory::postingsOf(const std::vector<quint64>& words,
                                   std::vector<std::vector<WordIndex::Posting>>& postings)
{
    // Each word gets a list of its own, which stays empty when no unit has the word.
    postings.assign(words.size(), {});
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT postings FROM words WHERE bucket = ?"));
    QHash<int, QList<QByteArray>> buckets;
    for (std::size_t w = 0; w < words.size(); ++w) {
        // Words of one bucket share one query, and its rows are kept for the bucket's other words.
        const int bucket = WordIndex::bucketOf(words[w]);
        auto it = buckets.find(bucket);
        if (it == buckets.end()) {
            query.bindValue(0, bucket);
            if (!query.exec())
                return false;
            QList<QByteArray> values;
            while (query.next())
                values.append(query.value(0).toByteArray());
            it = buckets.insert(bucket, values);
        }
        for (const QByteArray& value : std::as_const(*it))
            WordIndex::find(value, words[w], postings[w]); // a damaged value finds nothing
        // Sorted by unit for the merge with the candidates below.
        std::sort(postings[w].begin(), postings[w].end(),
                  [](const WordIndex::Posting& a, const WordIndex::Posting& b) { return a.unit < b.unit; });
    }
    return true;
}

Result TranslationMemory::suggest(const QString& language, const QString& original, QList<Suggestion>& found,
                                  const MemoryUnit& except, int limit)
{
    found.clear();
    if (!m_open)
        return notOpen();
    // A blank original looks for nothing and succeeds with no suggestions.
    if (original.trimmed().isEmpty())
        return Result::success();
    int length = 0;
    // length receives the original's word count, which the bound weighs against each candidate's;
    // words holds its distinct word hashes.
    const std::vector<quint64> words = WordIndex::wordsOf(language, original, &length);
    std::vector<std::vector<WordIndex::Posting>> postings;
    if (!postingsOf(words, postings))
        return failure(tr("reading it", "MemoryReading"));

    // A unit at least MinimumPercent alike lacks at most 3/7 of the original's words (its
    // word count is at most 10/7 of the original's, and each word it lacks costs one edit),
    // so it has one of any 3/7 of them plus one: the candidates are the units of that many
    // of the rarest words.
    std::vector<std::size_t> rarest(words.size());
    for (std::size_t w = 0; w < words.size(); ++w)
        rarest[w] = w;
    // The rarest words are those in the fewest units, which keeps the candidate set small.
    std::sort(rarest.begin(), rarest.end(),
              [&](std::size_t a, std::size_t b) { return postings[a].size() < postings[b].size(); });
    // For example, an original of 10 words with 8 distinct gives min(8, 3·10/7 + 1) = min(8, 5) =
    // 5, so the candidates are the units of its 5 rarest words.
    const std::size_t needed = std::min(words.size(), std::size_t(3 * length / 7 + 1));
    struct Candidate
    {
        quint32 unit;
        int words;
        int shared = 0; // of the original's distinct words
        int bound = 0;  // the most alike it can be
    };
    std::vector<Candidate> candidates;
    for (std::size_t r = 0; r < needed; ++r) {
        for (const WordIndex::Posting& posting : postings[rarest[r]])
            candidates.push_back({posting.unit, posting.words});
    }
    // A unit may appear under several of the rare words; sorting by unit and then unique keeps one
    // of each.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.unit < b.unit; });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.unit == b.unit; }),
                     candidates.end());
    // How many of the original's words each has, from every word's units.
    for (const std::vector<WordIndex::Posting>& list : postings) {
        // The candidates and each list are sorted by unit, so the search only moves forward, and
        // once a list is used up the pass ends.
        auto at = list.begin();
        for (Candidate& candidate : candidates) {
            at = std::lower_bound(at, list.end(), candidate.unit,
                                  [](const WordIndex::Posting& p, quint32 unit) { return p.unit < unit; });
            if (at == list.end())
                break;
            if (at->unit == candidate.unit)
                ++candidate.shared;
        }
    }
    // Each word it lacks is an edit, and so is each word more or fewer than the original.
    const int distinct = int(words.size());
    for (Candidate& candidate : candidates) {
        // A word count of 255 is 255 or more: nothing is known of how alike it can be.
        const int longest = std::max(length, candidate.words);
        // Both the words it lacks and the gap in length are lower bounds on the edits, and the
        // larger is used. With an original of 10 words, 8 of them distinct, a candidate of 12
        // words sharing 6 gives max(2, 2) = 2 edits and a bound of 100·(12−2)/12 = 83.
        const int edits = std::max(distinct - candidate.shared, std::abs(length - candidate.words));
        candidate.bound = candidate.words == 255 ? 100 : longest > 0 ? 100 * (longest - edits) / longest : 0;
    }
    // Candidates that cannot reach MinimumPercent are dropped without being read.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const Candidate& c) { return c.bound < MinimumPercent; }),
                     candidates.end());
    const auto likelier = [](const Candidate& a, const Candidate& b) {
        return a.bound != b.bound ? a.bound > b.bound : a.unit > b.unit;
    };
    // Beyond 100 candidates, only the 100 with the highest bound are read, and the higher unit
    // number wins a tie.
    if (candidates.size() > std::size_t(ReadCandidates)) {
        std::partial_sort(candidates.begin(), candidates.begin() + ReadCandidates, candidates.end(), likelier);
        candidates.resize(ReadCandidates);
    }

    struct Scored
    {
        Suggestion suggestion;
        int order; // words more or fewer than the original
        qint64 confirmed;
        quint32 unit;
    };
    QList<Scored> scored;
    QHash<qint64, std::pair<QString, QString>> jobs; // file, language
    QSqlQuery jobQuery(QSqlDatabase::database(m_connection));
    jobQuery.prepare(QStringLiteral("SELECT file, language FROM jobs WHERE id = ?"));
    std::vector<quint32> ids;
    QHash<quint32, int> lengths;
    for (const Candidate& candidate : candidates) {
        ids.push_back(candidate.unit);
        lengths.insert(candidate.unit, candidate.words);
    }
    bool ok = true;
    // Each job's file and language are looked up once and cached; a job without a row caches an
    // empty pair.
    const bool read = readUnits(ids, [&](quint32 unit, qint64 job, const UnitBlock::Unit& stored) {
        if (stored.retired || !ok)
            return;
        auto it = jobs.find(job);
        if (it == jobs.end()) {
            jobQuery.bindValue(0, job);
            ok = jobQuery.exec();
            if (!ok)
                return;
            it =
                jobs.insert(job, jobQuery.next() ? std::pair{jobQuery.value(0).toString(), jobQuery.value(1).toString()}
                                                 : std::pair<QString, QString>{});
            jobQuery.finish();
        }
        // Words of another language may share a hash.
        if (it->second != language ||
            (it->first == except.file && stored.section == except.section && stored.key == except.key))
            return;
        // Past the check above, the unit is in the requested language and is not the except key in
        // the same file. The bound only filtered candidates; the percent offered is WordDiff's,
        // measured on the real texts.
        const int percent = WordDiff::similarity(original, stored.original);
        if (percent < MinimumPercent)
            return;
        // order holds the difference between the candidate's word count, taken from its posting,
        // and the original's.
        scored.append({{stored.original, stored.translation, it->first, stored.section, stored.key, percent},
                       std::abs(lengths.value(unit) - length),
                       stored.confirmed,
                       unit});
    });
    if (!read || !ok)
        return failure(tr("reading it", "MemoryReading"));
    // The same original first, the latest confirmed first; then the most alike, the one
    // nearer in length, then in the order of the alphabet, so that a lookup always offers
    // the same.
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.suggestion.percent != b.suggestion.percent)
            return a.suggestion.percent > b.suggestion.percent;
        // At 100 percent, the latest confirmed comes first, then the higher unit number.
        if (a.suggestion.percent == 100)
            return a.confirmed != b.confirmed ? a.confirmed > b.confirmed : a.unit > b.unit;
        // Below 100, the nearer length comes first, then the original in alphabetical order, then
        // the higher unit number.
        if (a.order != b.order)
            return a.order < b.order;
        return a.suggestion.original != b.suggestion.original ? a.suggestion.original < b.suggestion.original
                                                              : a.unit > b.unit;
    });
    QSet<QString> offered;
    for (const Scored& s : std::as_const(scored)) {
        if (found.size() >= limit)
            break;
        // A translation already offered by a better-placed unit is not offered again, and at most
        // limit suggestions are returned.
        if (offered.contains(s.suggestion.translation))
            continue;
        offered.insert(s.suggestion.translation);
        found.append(s.suggestion);
    }
    return Result::success();
}

bool TranslationMemory::checkpoint()
{
    if (!m_open)
        return true;
    // TRUNCATE folds the log into the database and empties the -wal file; the result is false when
    // the query fails or another connection kept it from finishing, and a closed memory counts as
    // done.
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // The first column is 1 when another connection kept it from finishing.
    return query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next() && query.value(0).toInt() == 0;
}

void TranslationMemory::keepLogSmall()
{
    // SQLite keeps the log beside the database, named after it with "-wal"; a missing file has
    // size 0, so nothing is done.
    if (QFileInfo(m_path + QStringLiteral("-wal")).size() > LargeLog)
        checkpoint();
}

qint64 TranslationMemory::unitCount()
{
    if (!m_open)
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT digest FROM jobs")))
        return 0;
    qint64 units = 0;
    // Counts the live keys of each job from its digest rather than the stored units, so retired
    // units are not counted and an unreadable digest counts 0.
    while (query.next())
        units += JobDigest::fromBytes(query.value(0).toByteArray()).size();
    return units;
}

} // namespace quillby
