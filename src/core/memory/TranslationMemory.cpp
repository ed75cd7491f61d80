#include "memory/TranslationMemory.h"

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
#include <optional>
#include <vector>

namespace quillby {

namespace {

QString tr(const char* text, const char* id)
{
    return QCoreApplication::translate("TranslationMemory", text, id);
}

// Each step brings the schema from its index to the next version, in one transaction.
QList<QStringList> migrations()
{
    return {
        {
            QStringLiteral("CREATE TABLE units(id INTEGER PRIMARY KEY, language TEXT NOT NULL, original TEXT NOT NULL,"
                           " translation TEXT NOT NULL, file TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
                           " confirmed INTEGER NOT NULL, UNIQUE(file, section, key, language))"),
            QStringLiteral("CREATE INDEX units_by_original ON units(language, original)"),
            QStringLiteral("CREATE VIRTUAL TABLE units_text USING fts5(original, content='units', content_rowid='id',"
                           " tokenize='trigram')"),
            QStringLiteral("CREATE TRIGGER units_added AFTER INSERT ON units BEGIN"
                           " INSERT INTO units_text(rowid, original) VALUES (new.id, new.original); END"),
            QStringLiteral(
                "CREATE TRIGGER units_removed AFTER DELETE ON units BEGIN"
                " INSERT INTO units_text(units_text, rowid, original) VALUES ('delete', old.id, old.original);"
                " END"),
            QStringLiteral(
                "CREATE TRIGGER units_reworded AFTER UPDATE OF original ON units BEGIN"
                " INSERT INTO units_text(units_text, rowid, original) VALUES ('delete', old.id, old.original);"
                " INSERT INTO units_text(rowid, original) VALUES (new.id, new.original); END"),
        },
        {
            // What each job's keys held when it was last recorded, so that a load finds what
            // changed without reading every unit of the job.
            QStringLiteral("CREATE TABLE job_digests(file TEXT NOT NULL, language TEXT NOT NULL, digest BLOB NOT NULL,"
                           " PRIMARY KEY(file, language))"),
        },
    };
}

// The trigram index finds a piece of three characters or more; a shorter word finds nothing.
constexpr qsizetype ShortestPiece = 3;
// Candidates read for the similarity: the best of the index's ranking among the units with
// every word looked up, then the latest of those with any.
constexpr int Candidates = 40;
constexpr int AnyCandidates = 200;

// The words the index looks candidates up by: the longest of the original's, which are the
// rarest as a rule. A candidate at least MinimumPercent alike lacks at most 3/7 of the
// original's words (its word count is at most 10/7 of the original's, and each word it
// lacks costs one edit), so it has one of any 3/7 of them plus one.
QStringList matchWords(const QString& original)
{
    const QList<WordDiff::Word> words = WordDiff::words(original);
    QStringList pieces;
    for (const WordDiff::Word& word : words) {
        const QString piece = original.mid(word.start, word.length).toLower();
        if (piece.size() >= ShortestPiece && !pieces.contains(piece))
            pieces << piece;
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const qsizetype needed = 3 * words.size() / 7 + 1;
    QStringList quoted;
    for (qsizetype i = 0; i < std::min(needed, pieces.size()); ++i) {
        QString piece = pieces[i];
        piece.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        quoted << QLatin1Char('"') + piece + QLatin1Char('"');
    }
    return quoted;
}

// A job's digest: for each key, hashes of its section and key, original and translation,
// sorted by the first, after a small header that a digest of another build would not match.
struct DigestEntry
{
    quint64 name;
    quint64 original;
    quint64 translation;
};
const QByteArray DigestMagic = QByteArrayLiteral("QMD1");

quint64 hashOf(QStringView text)
{
    return quint64(qHash(text, size_t(0x9e3779b97f4a7c15ULL)));
}

quint64 nameHash(const QString& section, const QString& key)
{
    return hashOf(section) * 1000003ULL ^ hashOf(key);
}

std::vector<DigestEntry> decodeDigest(const QByteArray& bytes)
{
    std::vector<DigestEntry> entries;
    const qsizetype header = DigestMagic.size();
    if (!bytes.startsWith(DigestMagic) || (bytes.size() - header) % qsizetype(sizeof(DigestEntry)) != 0)
        return entries;
    entries.resize(std::size_t((bytes.size() - header) / qsizetype(sizeof(DigestEntry))));
    std::memcpy(entries.data(), bytes.constData() + header, entries.size() * sizeof(DigestEntry));
    return entries;
}

QByteArray encodeDigest(std::vector<DigestEntry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const DigestEntry& a, const DigestEntry& b) { return a.name < b.name; });
    QByteArray bytes = DigestMagic;
    bytes.append(reinterpret_cast<const char*>(entries.data()), qsizetype(entries.size() * sizeof(DigestEntry)));
    return bytes;
}

DigestEntry* findEntry(std::vector<DigestEntry>& entries, quint64 name)
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), name,
                                     [](const DigestEntry& entry, quint64 value) { return entry.name < value; });
    return it != entries.end() && it->name == name ? &*it : nullptr;
}

} // namespace

TranslationMemory::TranslationMemory(QString connection)
    : m_connection(std::move(connection))
{}

TranslationMemory::~TranslationMemory()
{
    close();
}

Result TranslationMemory::failure(const QString& what) const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString reason = db.isValid() ? db.lastError().text() : QString();
    return Result::failure(tr("The translation memory %1 cannot be used (%2): %3", "MemoryUnusable")
                               .arg(QDir::toNativeSeparators(m_path), what, reason));
}

Result TranslationMemory::open(const QString& path)
{
    close();
    m_path = path;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Result::failure(
            tr("The translation memory cannot be used: Qt's SQLite driver is not installed.", "MemoryNoDriver"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Result::failure(
            tr("The translation memory cannot be used: the folder %1 cannot be made.", "MemoryNoFolder")
                .arg(QDir::toNativeSeparators(folder)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Another program holding the file gets a moment to let go, not the whole run.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (!db.open()) {
            const Result failed = failure(tr("opening it", "MemoryOpening"));
            close();
            return failed;
        }
    }
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A whole job is one transaction: with a small page cache its pages would go out to the
    // log and be read back while it is written.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-65536",
                               "PRAGMA temp_store=MEMORY"}) {
        if (!query.exec(QString::fromLatin1(pragma))) {
            const Result failed = failure(tr("reading it", "MemoryReading"));
            close();
            return failed;
        }
    }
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
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

Result TranslationMemory::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failure(tr("reading its version", "MemoryReadingVersion"));
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return Result::failure(
            tr("The translation memory %1 was made by a newer Quillby; it is left as it is.", "MemoryNewer")
                .arg(QDir::toNativeSeparators(m_path)));
    const QList<QStringList> steps = migrations();
    Q_ASSERT(steps.size() == SchemaVersion);
    for (int step = version; step < SchemaVersion; ++step) {
        if (!db.transaction())
            return failure(tr("updating it", "MemoryUpdating"));
        bool ok = true;
        for (const QString& statement : steps[step]) {
            if (!query.exec(statement)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = query.exec(QStringLiteral("PRAGMA user_version=%1").arg(step + 1));
        if (!ok || !db.commit()) {
            const Result failed = failure(tr("updating it", "MemoryUpdating"));
            db.rollback();
            return failed;
        }
    }
    return Result::success();
}

Result TranslationMemory::unitsOf(const QString& file, const QString& language, KnownUnits& units)
{
    units.clear();
    if (!m_open)
        return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, section, key, original, translation FROM units"
                                 " WHERE file = ? AND language = ?"));
    query.addBindValue(file);
    query.addBindValue(language);
    if (!query.exec())
        return failure(tr("reading it", "MemoryReading"));
    while (query.next()) {
        units.insert({query.value(1).toString(), query.value(2).toString()},
                     {query.value(0).toLongLong(), query.value(3).toString(), query.value(4).toString()});
    }
    return Result::success();
}

namespace {

// Adds units, many rows a statement: each statement run costs more than the rows it adds.
// upsert: a unit of a key the memory has replaces it.
class UnitWriter
{
public:
    static constexpr int Batch = 200;

    UnitWriter(QSqlDatabase& db, bool upsert)
        : m_db(db)
        , m_upsert(upsert)
    {}

    bool add(const MemoryUnit& unit, qint64 confirmed)
    {
        m_rows.append({&unit, confirmed});
        return m_rows.size() < Batch || flush();
    }

    bool flush()
    {
        if (m_rows.isEmpty())
            return true;
        QSqlQuery& query = m_rows.size() == Batch ? full() : m_last.emplace(m_db);
        if (m_rows.size() != Batch)
            query.prepare(statement(int(m_rows.size())));
        int at = 0;
        for (const auto& [unit, confirmed] : std::as_const(m_rows)) {
            query.bindValue(at++, unit->language);
            query.bindValue(at++, unit->original);
            query.bindValue(at++, unit->translation);
            query.bindValue(at++, unit->file);
            query.bindValue(at++, unit->section);
            query.bindValue(at++, unit->key);
            query.bindValue(at++, confirmed);
        }
        m_rows.clear();
        return query.exec();
    }

private:
    QString statement(int rows) const
    {
        QStringList values(rows, QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"));
        QString text = QStringLiteral("INSERT INTO units(language, original, translation, file, section, key,"
                                      " confirmed) VALUES ") +
                       values.join(QStringLiteral(", "));
        if (m_upsert)
            text += QStringLiteral(" ON CONFLICT(file, section, key, language) DO UPDATE SET"
                                   " original = excluded.original, translation = excluded.translation,"
                                   " confirmed = excluded.confirmed");
        return text;
    }

    QSqlQuery& full()
    {
        if (!m_full) {
            m_full.emplace(m_db);
            m_full->prepare(statement(Batch));
        }
        return *m_full;
    }

    QSqlDatabase& m_db;
    bool m_upsert;
    QList<std::pair<const MemoryUnit*, qint64>> m_rows;
    std::optional<QSqlQuery> m_full;
    std::optional<QSqlQuery> m_last;
};

// The digest of a job, and whether it has one.
bool readDigest(QSqlDatabase& db, const QString& file, const QString& language, std::vector<DigestEntry>& entries)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT digest FROM job_digests WHERE file = ? AND language = ?"));
    query.addBindValue(file);
    query.addBindValue(language);
    if (!query.exec() || !query.next())
        return false;
    entries = decodeDigest(query.value(0).toByteArray());
    return true;
}

bool writeDigest(QSqlDatabase& db, const QString& file, const QString& language, std::vector<DigestEntry>& entries)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO job_digests(file, language, digest) VALUES (?, ?, ?)"));
    query.addBindValue(file);
    query.addBindValue(language);
    query.addBindValue(encodeDigest(entries));
    return query.exec();
}

} // namespace

Result TranslationMemory::record(const QList<MemoryUnit>& units)
{
    if (!m_open)
        return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it", "MemoryWriting"));
    auto fail = [&] {
        const Result failed = failure(tr("writing it", "MemoryWriting"));
        db.rollback();
        return failed;
    };
    UnitWriter writer(db, true);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QHash<QPair<QString, QString>, QList<const MemoryUnit*>> jobs;
    for (const MemoryUnit& unit : units) {
        if (!writer.add(unit, unit.confirmed ? unit.confirmed : now))
            return fail();
        jobs[{unit.file, unit.language}].append(&unit);
    }
    if (!writer.flush())
        return fail();
    // The digests of the jobs these units are in follow them.
    for (auto it = jobs.cbegin(); it != jobs.cend(); ++it) {
        std::vector<DigestEntry> entries;
        if (!readDigest(db, it.key().first, it.key().second, entries))
            continue;
        for (const MemoryUnit* unit : it.value()) {
            const quint64 name = nameHash(unit->section, unit->key);
            const DigestEntry entry{name, hashOf(unit->original), hashOf(unit->translation)};
            if (DigestEntry* known = findEntry(entries, name))
                *known = entry;
            else
                entries.push_back(entry); // sorted when written
        }
        if (!writeDigest(db, it.key().first, it.key().second, entries))
            return fail();
    }
    if (!db.commit())
        return fail();
    return Result::success();
}

Result TranslationMemory::forget(const QString& file, const QList<QPair<QString, QString>>& keys)
{
    if (!m_open)
        return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it", "MemoryWriting"));
    auto fail = [&] {
        const Result failed = failure(tr("writing it", "MemoryWriting"));
        db.rollback();
        return failed;
    };
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM units WHERE file = ? AND section = ? AND key = ?"));
    for (const auto& [section, key] : keys) {
        query.bindValue(0, file);
        query.bindValue(1, section);
        query.bindValue(2, key);
        if (!query.exec())
            return fail();
    }
    // The next load of the job reads its units again.
    QSqlQuery digests(db);
    digests.prepare(QStringLiteral("DELETE FROM job_digests WHERE file = ?"));
    digests.addBindValue(file);
    if (!digests.exec() || !db.commit())
        return fail();
    return Result::success();
}

Result TranslationMemory::recordLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed)
{
    changed.clear();
    if (!m_open)
        return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
    if (units.isEmpty())
        return Result::success();
    const QString& file = units.first().file;
    const QString& language = units.first().language;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it", "MemoryWriting"));
    auto fail = [&] {
        const Result failed = failure(tr("writing it", "MemoryWriting"));
        db.rollback();
        changed.clear();
        return failed;
    };
    // A job recorded before is compared with its digest, and only the keys whose hashes
    // differ are read; a job without one is read whole.
    std::vector<DigestEntry> digest;
    const bool digested = readDigest(db, file, language, digest);
    KnownUnits known;
    if (!digested) {
        if (Result read = unitsOf(file, language, known); !read) {
            db.rollback();
            return read;
        }
    }
    QSqlQuery one(db);
    one.prepare(QStringLiteral("SELECT id, original, translation FROM units"
                               " WHERE file = ? AND section = ? AND key = ? AND language = ?"));
    UnitWriter add(db, false);
    QSqlQuery retranslate(db);
    retranslate.prepare(QStringLiteral("UPDATE units SET translation = ?, confirmed = ? WHERE id = ?"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    std::vector<DigestEntry> entries;
    entries.reserve(std::size_t(units.size()));
    QSet<quint64> done;
    done.reserve(units.size());
    for (qsizetype i = 0; i < units.size(); ++i) {
        const MemoryUnit& unit = units[i];
        const quint64 name = nameHash(unit.section, unit.key);
        // A key given twice counts once, as the first of its rows.
        if (done.contains(name))
            continue;
        done.insert(name);
        const quint64 original = hashOf(unit.original);
        const quint64 translation = hashOf(unit.translation);
        std::optional<Known> existing;
        if (digested) {
            if (const DigestEntry* entry = findEntry(digest, name);
                entry && entry->original == original && entry->translation == translation) {
                entries.push_back(*entry);
                continue;
            }
            one.bindValue(0, file);
            one.bindValue(1, unit.section);
            one.bindValue(2, unit.key);
            one.bindValue(3, language);
            if (!one.exec())
                return fail();
            if (one.next())
                existing = Known{one.value(0).toLongLong(), one.value(1).toString(), one.value(2).toString()};
            one.finish();
        } else if (const auto it = known.constFind({unit.section, unit.key}); it != known.constEnd()) {
            existing = *it;
        }
        bool ok = true;
        if (!existing) {
            ok = add.add(unit, now);
            entries.push_back({name, original, translation});
        } else if (existing->original != unit.original) {
            // Kept as it was: the translation was made for the old original until it is confirmed.
            changed.insert(i, existing->original);
            entries.push_back({name, hashOf(existing->original), hashOf(existing->translation)});
        } else {
            if (existing->translation != unit.translation) {
                retranslate.bindValue(0, unit.translation);
                retranslate.bindValue(1, now);
                retranslate.bindValue(2, existing->id);
                ok = retranslate.exec();
            }
            entries.push_back({name, original, translation});
        }
        if (!ok)
            return fail();
    }
    if (!add.flush())
        return fail();
    // A load that changed nothing leaves the digest as it is.
    std::sort(entries.begin(), entries.end(),
              [](const DigestEntry& a, const DigestEntry& b) { return a.name < b.name; });
    const bool same = digested && entries.size() == digest.size() &&
                      std::memcmp(entries.data(), digest.data(), entries.size() * sizeof(DigestEntry)) == 0;
    if ((!same && !writeDigest(db, file, language, entries)) || !db.commit())
        return fail();
    return Result::success();
}

Result TranslationMemory::suggest(const QString& language, const QString& original, QList<Suggestion>& found,
                                  const MemoryUnit& except, int limit)
{
    found.clear();
    if (!m_open)
        return Result::failure(tr("The translation memory is not open.", "MemoryNotOpen"));
    if (original.trimmed().isEmpty())
        return Result::success();
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSet<QString> offered;
    auto isExcepted = [&except](const QSqlQuery& row) {
        return row.value(2).toString() == except.file && row.value(3).toString() == except.section &&
               row.value(4).toString() == except.key;
    };
    auto take = [&](const QSqlQuery& row, int percent) {
        const QString translation = row.value(1).toString();
        if (offered.contains(translation) || isExcepted(row))
            return;
        offered.insert(translation);
        found.append({row.value(0).toString(), translation, row.value(2).toString(), row.value(3).toString(),
                      row.value(4).toString(), percent});
    };

    QSqlQuery exact(db);
    exact.setForwardOnly(true);
    exact.prepare(QStringLiteral("SELECT original, translation, file, section, key FROM units"
                                 " WHERE language = ? AND original = ? ORDER BY confirmed DESC LIMIT 20"));
    exact.addBindValue(language);
    exact.addBindValue(original);
    if (!exact.exec())
        return failure(tr("reading it", "MemoryReading"));
    while (exact.next() && found.size() < limit)
        take(exact, 100);
    if (found.size() >= limit)
        return Result::success();

    const QStringList words = matchWords(original);
    if (words.isEmpty())
        return Result::success();
    // First the units that have every word looked up, the best of the index's ranking; then,
    // when they are too few, the latest units that have any of them. Ranking every unit
    // with a common word would read a large part of the index.
    QSqlQuery similar(db);
    similar.setForwardOnly(true);
    similar.prepare(QStringLiteral("SELECT u.id, u.original, u.translation, u.file, u.section, u.key FROM units u"
                                   " JOIN (SELECT rowid FROM units_text WHERE units_text MATCH ? ORDER BY rank"
                                   " LIMIT %1) m ON u.id = m.rowid WHERE u.language = ? AND u.original <> ?")
                        .arg(Candidates));
    QSqlQuery any(db);
    any.setForwardOnly(true);
    any.prepare(QStringLiteral("SELECT u.id, u.original, u.translation, u.file, u.section, u.key FROM units u"
                               " JOIN (SELECT rowid FROM units_text WHERE units_text MATCH ? ORDER BY rowid DESC"
                               " LIMIT %1) m ON u.id = m.rowid WHERE u.language = ? AND u.original <> ?")
                    .arg(AnyCandidates));
    struct Scored
    {
        int percent;
        int order; // words more or fewer than the original
        QString original, translation, file, section, key;
    };
    QList<Scored> scored;
    QSet<qint64> seen;
    auto score = [&](QSqlQuery& query, const QString& match) {
        query.bindValue(0, match);
        query.bindValue(1, language);
        query.bindValue(2, original);
        if (!query.exec())
            return false;
        while (query.next()) {
            if (seen.contains(query.value(0).toLongLong()))
                continue;
            seen.insert(query.value(0).toLongLong());
            const QString candidate = query.value(1).toString();
            const int percent = WordDiff::similarity(original, candidate);
            if (percent < MinimumPercent ||
                (query.value(3).toString() == except.file && query.value(4).toString() == except.section &&
                 query.value(5).toString() == except.key))
                continue;
            scored.append({percent, 0, candidate, query.value(2).toString(), query.value(3).toString(),
                           query.value(4).toString(), query.value(5).toString()});
        }
        return true;
    };
    if (!score(similar, words.join(QStringLiteral(" AND "))))
        return failure(tr("reading it", "MemoryReading"));
    if (found.size() + scored.size() < limit && words.size() > 1 && !score(any, words.join(QStringLiteral(" OR "))))
        return failure(tr("reading it", "MemoryReading"));
    // Equally alike: the one nearer in length, then in the order of the alphabet, so that a
    // lookup always offers the same.
    const qsizetype length = WordDiff::words(original).size();
    for (Scored& s : scored)
        s.order = int(std::abs(WordDiff::words(s.original).size() - length));
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.percent != b.percent)
            return a.percent > b.percent;
        return a.order != b.order ? a.order < b.order : a.original < b.original;
    });
    for (const Scored& s : std::as_const(scored)) {
        if (found.size() >= limit)
            break;
        if (offered.contains(s.translation))
            continue;
        offered.insert(s.translation);
        found.append({s.original, s.translation, s.file, s.section, s.key, s.percent});
    }
    return Result::success();
}

qint64 TranslationMemory::unitCount()
{
    if (!m_open)
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM units")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

} // namespace quillby
