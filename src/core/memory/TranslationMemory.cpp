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

namespace quillby {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TranslationMemory", text);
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
    };
}

// The trigram index finds a piece of three characters or more; a shorter word finds nothing.
constexpr qsizetype ShortestPiece = 3;
// Candidates read for the similarity, the best of the index's ranking first.
constexpr int Candidates = 40;

QString matchQuery(const QString& original)
{
    QStringList pieces;
    QSet<QString> seen;
    for (const WordDiff::Word& word : WordDiff::words(original)) {
        const QString piece = original.mid(word.start, word.length).toLower();
        if (piece.size() < ShortestPiece || seen.contains(piece))
            continue;
        seen.insert(piece);
        QString quoted = piece;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        pieces << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return pieces.join(QStringLiteral(" OR "));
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
    return Result::failure(
        tr("The translation memory %1 cannot be used (%2): %3").arg(QDir::toNativeSeparators(m_path), what, reason));
}

Result TranslationMemory::open(const QString& path)
{
    close();
    m_path = path;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Result::failure(tr("The translation memory cannot be used: Qt's SQLite driver is not installed."));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Result::failure(tr("The translation memory cannot be used: the folder %1 cannot be made.")
                                   .arg(QDir::toNativeSeparators(folder)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Another program holding the file gets a moment to let go, not the whole run.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (!db.open()) {
            const Result failed = failure(tr("opening it"));
            close();
            return failed;
        }
    }
    QSqlQuery query(QSqlDatabase::database(m_connection));
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (!query.exec(QString::fromLatin1(pragma))) {
            const Result failed = failure(tr("reading it"));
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
        return failure(tr("reading its version"));
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return Result::failure(tr("The translation memory %1 was made by a newer Quillby; it is left as it is.")
                                   .arg(QDir::toNativeSeparators(m_path)));
    const QList<QStringList> steps = migrations();
    Q_ASSERT(steps.size() == SchemaVersion);
    for (int step = version; step < SchemaVersion; ++step) {
        if (!db.transaction())
            return failure(tr("updating it"));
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
            const Result failed = failure(tr("updating it"));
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
        return Result::failure(tr("The translation memory is not open."));
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, section, key, original, translation FROM units"
                                 " WHERE file = ? AND language = ?"));
    query.addBindValue(file);
    query.addBindValue(language);
    if (!query.exec())
        return failure(tr("reading it"));
    while (query.next()) {
        units.insert({query.value(1).toString(), query.value(2).toString()},
                     {query.value(0).toLongLong(), query.value(3).toString(), query.value(4).toString()});
    }
    return Result::success();
}

Result TranslationMemory::record(const QList<MemoryUnit>& units)
{
    if (!m_open)
        return Result::failure(tr("The translation memory is not open."));
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it"));
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO units(language, original, translation, file, section, key, confirmed)"
        " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(file, section, key, language) DO UPDATE SET"
        " original = excluded.original, translation = excluded.translation, confirmed = excluded.confirmed"));
    for (const MemoryUnit& unit : units) {
        query.bindValue(0, unit.language);
        query.bindValue(1, unit.original);
        query.bindValue(2, unit.translation);
        query.bindValue(3, unit.file);
        query.bindValue(4, unit.section);
        query.bindValue(5, unit.key);
        query.bindValue(6, unit.confirmed ? unit.confirmed : QDateTime::currentSecsSinceEpoch());
        if (!query.exec()) {
            const Result failed = failure(tr("writing it"));
            db.rollback();
            return failed;
        }
    }
    if (!db.commit()) {
        const Result failed = failure(tr("writing it"));
        db.rollback();
        return failed;
    }
    return Result::success();
}

Result TranslationMemory::forget(const QString& file, const QList<QPair<QString, QString>>& keys)
{
    if (!m_open)
        return Result::failure(tr("The translation memory is not open."));
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it"));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM units WHERE file = ? AND section = ? AND key = ?"));
    for (const auto& [section, key] : keys) {
        query.bindValue(0, file);
        query.bindValue(1, section);
        query.bindValue(2, key);
        if (!query.exec()) {
            const Result failed = failure(tr("writing it"));
            db.rollback();
            return failed;
        }
    }
    if (!db.commit()) {
        const Result failed = failure(tr("writing it"));
        db.rollback();
        return failed;
    }
    return Result::success();
}

Result TranslationMemory::recordLoad(const QList<MemoryUnit>& units, QHash<qsizetype, QString>& changed)
{
    changed.clear();
    if (units.isEmpty())
        return Result::success();
    KnownUnits known;
    if (Result read = unitsOf(units.first().file, units.first().language, known); !read)
        return read;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return failure(tr("writing it"));
    QSqlQuery add(db);
    add.prepare(QStringLiteral("INSERT INTO units(language, original, translation, file, section, key, confirmed)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery retranslate(db);
    retranslate.prepare(QStringLiteral("UPDATE units SET translation = ?, confirmed = ? WHERE id = ?"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QSet<QPair<QString, QString>> done;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const MemoryUnit& unit = units[i];
        const QPair<QString, QString> name{unit.section, unit.key};
        // A key given twice counts once, as the first of its rows.
        if (done.contains(name))
            continue;
        done.insert(name);
        bool ok = true;
        const auto it = known.constFind(name);
        if (it == known.constEnd()) {
            add.bindValue(0, unit.language);
            add.bindValue(1, unit.original);
            add.bindValue(2, unit.translation);
            add.bindValue(3, unit.file);
            add.bindValue(4, unit.section);
            add.bindValue(5, unit.key);
            add.bindValue(6, now);
            ok = add.exec();
        } else if (it->original != unit.original) {
            // Kept as it was: the translation was made for the old original until it is confirmed.
            changed.insert(i, it->original);
        } else if (it->translation != unit.translation) {
            retranslate.bindValue(0, unit.translation);
            retranslate.bindValue(1, now);
            retranslate.bindValue(2, it->id);
            ok = retranslate.exec();
        }
        if (!ok) {
            const Result failed = failure(tr("writing it"));
            db.rollback();
            changed.clear();
            return failed;
        }
    }
    if (!db.commit()) {
        const Result failed = failure(tr("writing it"));
        db.rollback();
        changed.clear();
        return failed;
    }
    return Result::success();
}

Result TranslationMemory::suggest(const QString& language, const QString& original, QList<Suggestion>& found,
                                  const MemoryUnit& except, int limit)
{
    found.clear();
    if (!m_open)
        return Result::failure(tr("The translation memory is not open."));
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
        return failure(tr("reading it"));
    while (exact.next() && found.size() < limit)
        take(exact, 100);
    if (found.size() >= limit)
        return Result::success();

    const QString match = matchQuery(original);
    if (match.isEmpty())
        return Result::success();
    QSqlQuery similar(db);
    similar.setForwardOnly(true);
    similar.prepare(QStringLiteral("SELECT u.original, u.translation, u.file, u.section, u.key FROM units u"
                                   " JOIN (SELECT rowid FROM units_text WHERE units_text MATCH ? ORDER BY rank"
                                   " LIMIT %1) m ON u.id = m.rowid WHERE u.language = ? AND u.original <> ?")
                        .arg(Candidates));
    similar.addBindValue(match);
    similar.addBindValue(language);
    similar.addBindValue(original);
    if (!similar.exec())
        return failure(tr("reading it"));
    struct Scored
    {
        int percent;
        int order; // words more or fewer than the original
        QString original, translation, file, section, key;
    };
    QList<Scored> scored;
    while (similar.next()) {
        const QString candidate = similar.value(0).toString();
        const int percent = WordDiff::similarity(original, candidate);
        if (percent < MinimumPercent || isExcepted(similar))
            continue;
        scored.append({percent, 0, candidate, similar.value(1).toString(), similar.value(2).toString(),
                       similar.value(3).toString(), similar.value(4).toString()});
    }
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
