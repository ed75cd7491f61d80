/*
 * Tests TranslationMemory, the SQLite store of originals and translations, and MemoryService,
 * which answers requests to it through signals. The tests cover word-based similarity, the ranking
 * and limit of suggestions, and how loading a job flags keys whose original changed. They also
 * cover stable digest hashes, the upgrade of an older layout and the merging of small index
 * writes. Finally they check recovery from unusable files, damaged values and a full disk. Each
 * test opens its own memory under its own connection name at path(). cleanup() empties the shared
 * temporary folder, so the next test or data row starts with no database.
 */
#include "FailingFolder.h"
#include "SmallTmpfs.h"
#include "TestFiles.h"

#include "memory/JobDigest.h"
#include "memory/MemoryService.h"
#include "memory/TranslationMemory.h"
#include "memory/WordDiff.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

MemoryUnit unit(const char* original, const char* translation, const char* language = "it", const char* key = nullptr,
                const char* file = "/jobs/it.lng")
{
    // With no key given, the original serves as the key, so units with the same original and no
    // key share a name.
    const QString name = key ? QString::fromUtf8(key) : QString::fromUtf8(original);
    // The section is always "General" and the last field 0.
    return {QString::fromUtf8(original),
            QString::fromUtf8(translation),
            QString::fromLatin1(language),
            QString::fromUtf8(file),
            QStringLiteral("General"),
            name,
            0};
}

QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list += QString::fromUtf8(text);
    return list;
}

// "translation percent" for each suggestion.
QStringList described(const QList<Suggestion>& found)
{
    QStringList list;
    for (const Suggestion& suggestion : found)
        list << QStringLiteral("%1 %2").arg(suggestion.translation).arg(suggestion.percent);
    return list;
}

// The words of text that changedWords() names, joined by "|".
QString changed(const QString& text, const QString& other)
{
    QStringList words;
    // Each changed word is an offset and a length into text, so the words are cut from text and
    // not from other.
    for (const WordDiff::Word& word : WordDiff::changedWords(text, other))
        words << text.mid(word.start, word.length);
    return words.join(QLatin1Char('|'));
}

} // namespace

class TranslationMemoryTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test and data row uses this one folder.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("memory.sqlite")); }

private slots:
    void cleanup()
    {
        // Removes the database together with any files SQLite keeps beside it in WAL mode, so no
        // test sees the units of the one before.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
    }

    void similarityCountsWords_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("changedInB");
        QTest::newRow("same text") << "Open the file"
                                   << "Open the file" << 100 << "";
        // The extra space changes no word, so nothing is named as changed. The texts still differ,
        // though, and score 99 rather than 100.
        QTest::newRow("spaces only") << "Open  the file"
                                     << "Open the file" << 99 << "";
        QTest::newRow("one word of four changed") << "Open the old file"
                                                  << "Open the new file" << 75 << "new";
        QTest::newRow("one word added to three") << "Open the file"
                                                 << "Open the file now" << 75 << "now";
        // "..." counts as a word of its own, so two of three words match. 2/3 is given as 66, cut
        // off rather than rounded.
        QTest::newRow("punctuation is a word") << "Save as"
                                               << "Save as..." << 66 << "...";
        QTest::newRow("case matters") << "open file"
                                      << "Open file" << 50 << "Open";
        // With no word in common the score is 0 and every word of b is named.
        QTest::newRow("nothing alike") << "Cancel"
                                       << "Delete everything" << 0 << "Delete|everything";
        QTest::newRow("empty against a word") << ""
                                              << "Yes" << 0 << "Yes";
    }

    void similarityCountsWords()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, percent);
        // The score must be the same both ways, while the changed words are always those of b.
        QCOMPARE(WordDiff::similarity(a, b), percent);
        QCOMPARE(WordDiff::similarity(b, a), percent);
        QTEST(changed(b, a), "changedInB");
    }

    void suggestionsRankExactFirstAndKeepLanguagesApart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QStringList>("expected");

        // The exact match comes first at 100. Then come "Open the file now" and "Open the old
        // file" at 75, each with one word added to or put into the three asked for.
        QTest::newRow("exact before similar")
            << "it"
            << "Open the file" << strings({"Apri il file 100", "Apri il file ora 75", "Apri il vecchio file 75"});
        QTest::newRow("similar, most alike first")
            << "it"
            << "Open the new file" << strings({"Apri il vecchio file 75", "Apri il file 75"});
        // Of the six words asked, only Open and file appear in a recorded original, which is not
        // enough for any suggestion.
        QTest::newRow("below the threshold: none") << "it"
                                                   << "Open a different kind of file" << QStringList{};
        // The German unit has the same original as an Italian one, yet only the German unit
        // answers for "de".
        QTest::newRow("another language's units stay apart") << "de"
                                                             << "Open the file" << strings({"Datei öffnen 100"});
        QTest::newRow("a language without units") << "fr"
                                                  << "Open the file" << QStringList{};
        QTest::newRow("short words find their exact match") << "it"
                                                            << "OK" << strings({"Va bene 100"});
        // Keys a and b hold the same translation, and it is offered only once.
        QTest::newRow("the same translation is offered once") << "it"
                                                              << "Cancel the job" << strings({"Annulla il lavoro 100"});
    }

    void suggestionsRankExactFirstAndKeepLanguagesApart()
    {
        QFETCH(QString, language);
        QFETCH(QString, original);
        QFETCH(QStringList, expected);
        // The name is the SQL connection name, the one that QSqlDatabase::database() looks up in
        // later tests.
        TranslationMemory memory(QStringLiteral("ranking"));
        QVERIFY(memory.open(path()).ok());
        QVERIFY(
            memory
                .record({unit("Open the file", "Apri il file"), unit("Open the old file", "Apri il vecchio file"),
                         unit("Open the file now", "Apri il file ora"), unit("Close the window", "Chiudi la finestra"),
                         unit("Open the file", "Datei öffnen", "de"), unit("OK", "Va bene"),
                         unit("Cancel the job", "Annulla il lavoro", "it", "a"),
                         unit("Cancel the job", "Annulla il lavoro", "it", "b")})
                .ok());
        QList<Suggestion> found;
        QVERIFY(memory.suggest(language, original, found).ok());
        QCOMPARE(described(found), expected);
    }

    void suggestionsLeaveOutTheRowItselfAndStopAtThree()
    {
        TranslationMemory memory(QStringLiteral("three"));
        QVERIFY(memory.open(path()).ok());
        // The unit to leave out sits in /jobs/it.lng, and five exact copies of its original sit in
        // another file under keys k0 to k4.
        QList<MemoryUnit> units{unit("Save the file", "Salva il file", "it", "self")};
        for (int i = 0; i < 5; ++i)
            units.append(unit("Save the file", qPrintable(QStringLiteral("Salva %1").arg(i)), "it",
                              qPrintable(QStringLiteral("k%1").arg(i)), "/other/it.lng"));
        QVERIFY(memory.record(units).ok());
        QList<Suggestion> found;
        // Passing the unit as the last argument keeps it out of the answer although it matches at
        // 100. Of the five others, only three are returned.
        QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Save the file"), found, units.first()).ok());
        QCOMPARE(found.size(), 3);
        for (const Suggestion& suggestion : std::as_const(found)) {
            QCOMPARE(suggestion.file, QStringLiteral("/other/it.lng"));
            QCOMPARE(suggestion.percent, 100);
        }
    }

    // The index keeps word counts up to 255; a longer original still finds its match.
    void longOriginalsFindTheirMatch()
    {
        TranslationMemory memory(QStringLiteral("long"));
        QVERIFY(memory.open(path()).ok());
        QStringList words;
        for (int i = 0; i < 400; ++i)
            words << QStringLiteral("word%1").arg(i);
        const QString original = words.join(QLatin1Char(' '));
        QVERIFY(memory
                    .record({{original, QStringLiteral("lungo"), QStringLiteral("it"), QStringLiteral("/jobs/it.lng"),
                              QStringLiteral("Help"), QStringLiteral("Long"), 0}})
                    .ok());
        // One word of 400 changed leaves 399/400, given as 99, and the match must still be found
        // beyond the word count the index keeps.
        words[7] = QStringLiteral("changed");
        for (const QString& asked : {original, words.join(QLatin1Char(' '))}) {
            QList<Suggestion> found;
            QVERIFY(memory.suggest(QStringLiteral("it"), asked, found).ok());
            QCOMPARE(described(found),
                     QStringList{asked == original ? QStringLiteral("lungo 100") : QStringLiteral("lungo 99")});
        }
    }

    // The first load of a job records it and flags nothing; a later load flags each key whose
    // original is not the one the memory knows, and keeps that original until it is confirmed.
    void loadsFlagOnlyChangedOriginals()
    {
        TranslationMemory memory(QStringLiteral("loads"));
        QVERIFY(memory.open(path()).ok());
        QHash<qsizetype, QString> changed;
        QVERIFY(
            memory.recordLoad({unit("Open", "Apri"), unit("Close", "Chiudi"), unit("Save", "Salva")}, changed).ok());
        // The first load into an empty memory records all three units and flags nothing.
        QVERIFY(changed.isEmpty());
        QCOMPARE(memory.unitCount(), 3);

        MemoryUnit reworded = unit("Open a file", "Apri", "it", "Open");
        MemoryUnit retranslated = unit("Close", "Chiudi tutto");
        // Open gets a new original under its old key, Close only a new translation, and New is
        // added. Only the changed original is flagged: by the unit's position 0 in the list, with
        // the original the memory knew. The count rises to 4.
        QVERIFY(memory.recordLoad({reworded, retranslated, unit("Save", "Salva"), unit("New", "Nuovo")}, changed).ok());
        QCOMPARE(changed, (QHash<qsizetype, QString>{{0, QStringLiteral("Open")}}));
        QCOMPARE(memory.unitCount(), 4);

        // Loaded again, the key is still flagged: its translation was made for "Open".
        QVERIFY(memory.recordLoad({reworded}, changed).ok());
        // The same hash is passed to every load and must be refilled each time, which the empty
        // result after record() depends on.
        QCOMPARE(changed.value(0), QStringLiteral("Open"));
        // A commit or a confirmation takes the new original.
        QVERIFY(memory.record({reworded}).ok());
        // record() took "Open a file" as the known original, so this load flags nothing.
        QVERIFY(memory.recordLoad({reworded}, changed).ok());
        QVERIFY(changed.isEmpty());

        TranslationMemory::KnownUnits known;
        // unitsOf returns the file's units by section and key. The earlier load stored Close's new
        // translation even though it flagged nothing.
        QVERIFY(memory.unitsOf(QStringLiteral("/jobs/it.lng"), QStringLiteral("it"), known).ok());
        QCOMPARE(known.value({QStringLiteral("General"), QStringLiteral("Close")}).translation,
                 QStringLiteral("Chiudi tutto"));
        // forget removes the listed keys of the file, so Close is gone afterwards.
        QVERIFY(
            memory.forget(QStringLiteral("/jobs/it.lng"), {{QStringLiteral("General"), QStringLiteral("Close")}}).ok());
        QVERIFY(memory.unitsOf(QStringLiteral("/jobs/it.lng"), QStringLiteral("it"), known).ok());
        QVERIFY(!known.contains({QStringLiteral("General"), QStringLiteral("Close")}));
    }

    // A job's digest is read again in later runs, so its hashes must not change between
    // runs, as Qt's string hashes do: a fixed text gives a fixed hash.
    void digestHashesHoldAcrossRuns()
    {
        // Each hash is compared with a literal number, so any change in how text is hashed fails
        // here.
        QCOMPARE(JobDigest::textOf(u"General"), Q_UINT64_C(0xedbda4822b80a731));
        QCOMPARE(JobDigest::nameOf(u"General", u"Open"), Q_UINT64_C(0xb19268b7b0a57541));
    }

    // Units go in many to a statement; a job of a few batches and a remainder is all there.
    void manyUnitsGoInWhole()
    {
        TranslationMemory memory(QStringLiteral("many"));
        QVERIFY(memory.open(path()).ok());
        QList<MemoryUnit> units;
        for (int i = 0; i < 450; ++i)
            units.append(
                unit(qPrintable(QStringLiteral("Text %1").arg(i)), qPrintable(QStringLiteral("Testo %1").arg(i))));
        QHash<qsizetype, QString> changed;
        QVERIFY(memory.recordLoad(units, changed).ok());
        QCOMPARE(memory.unitCount(), 450);
        // Unit 449 gets a new original and unit 0 a new translation. Only the original is flagged,
        // by index 449 with the old text "Text 449".
        units[449].original = QStringLiteral("Text changed");
        units[0].translation = QStringLiteral("Testo nuovo");
        QVERIFY(memory.recordLoad(units, changed).ok());
        QCOMPARE(changed, (QHash<qsizetype, QString>{{449, QStringLiteral("Text 449")}}));
        // Recording the same keys replaces units rather than adding them, so the count stays 450
        // and the next load flags nothing.
        QVERIFY(memory.record(units).ok());
        QCOMPARE(memory.unitCount(), 450);
        QVERIFY(memory.recordLoad(units, changed).ok());
        QVERIFY(changed.isEmpty());
        QList<Suggestion> found;
        QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Text 0"), found).ok());
        // Unit 0's new translation is the one suggested now.
        QCOMPARE(found.value(0).translation, QStringLiteral("Testo nuovo"));
    }

    void schemaIsVersionedAndKeptAcrossOpens()
    {
        {
            // This memory is destroyed at the end of the block, before the second one opens the
            // same file.
            TranslationMemory memory(QStringLiteral("first"));
            QVERIFY(memory.open(path()).ok());
            QVERIFY(memory.record({unit("Open", "Apri")}).ok());
        }
        TranslationMemory again(QStringLiteral("second"));
        QVERIFY(again.open(path()).ok());
        QCOMPARE(again.unitCount(), 1);
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("second")));
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        // The schema version is stored in user_version, and the WAL journal mode stays set between
        // opens.
        QCOMPARE(query.value(0).toInt(), TranslationMemory::SchemaVersion);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    }

    // A memory of the first versions, a row a unit, keeps its units in the new form.
    void olderMemoryIsBroughtUpToDate()
    {
        {
            // The older layout is built by hand: one row per unit, a separate table of digests,
            // and user_version 2.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(path());
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const char* statement :
                 {"CREATE TABLE units(id INTEGER PRIMARY KEY, language TEXT NOT NULL, original TEXT NOT NULL,"
                  " translation TEXT NOT NULL, file TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
                  " confirmed INTEGER NOT NULL, UNIQUE(file, section, key, language))",
                  "CREATE TABLE job_digests(file TEXT NOT NULL, language TEXT NOT NULL, digest BLOB NOT NULL,"
                  " PRIMARY KEY(file, language))",
                  "INSERT INTO units VALUES (1, 'it', 'Open the file', 'Apri il file', '/jobs/it.lng', 'General',"
                  " 'Open the file', 5)",
                  "INSERT INTO units VALUES (2, 'de', 'Open the file', 'Datei öffnen', '/jobs/it.lng', 'General',"
                  " 'Open the file', 5)",
                  "PRAGMA user_version=2"})
                QVERIFY2(query.exec(QString::fromUtf8(statement)), qPrintable(query.lastError().text()));
            db.close();
        }
        // Qt removes a connection cleanly only once no handle to it remains, which is why the
        // block is closed first.
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        TranslationMemory memory(QStringLiteral("updated"));
        // Opening brings the two old rows into the current form, and both are still counted.
        QVERIFY(memory.open(path()).ok());
        QCOMPARE(memory.unitCount(), 2);
        QList<Suggestion> found;
        QVERIFY(memory.suggest(QStringLiteral("de"), QStringLiteral("Open the new file"), found).ok());
        // The German row is found by similarity, as it would be in a new memory.
        QCOMPARE(described(found), strings({"Datei öffnen 75"}));
        QHash<qsizetype, QString> changed;
        QVERIFY(memory.recordLoad({unit("Open the file", "Apri il file")}, changed).ok());
        // The Italian unit, loaded with the original it had in the old table, is neither flagged
        // nor added a second time.
        QVERIFY(changed.isEmpty());
        QCOMPARE(memory.unitCount(), 2);
    }

    // Every commit adds a small part to the index; they are merged as they pile up, and
    // every unit stays found, the replaced ones no longer.
    void manySmallWritesStayFound()
    {
        TranslationMemory memory(QStringLiteral("small"));
        QVERIFY(memory.open(path()).ok());
        // Seventy writes of one unit each, each adding its own small part to the index.
        for (int i = 0; i < 70; ++i) {
            const QByteArray text = "Open file number " + QByteArray::number(i);
            QVERIFY(
                memory.record({unit(text.constData(), ("Apri il file " + QByteArray::number(i)).constData())}).ok());
        }
        // Unit 5 is written again with a new translation, which must replace the old one in the
        // index.
        QVERIFY(memory.record({unit("Open file number 5", "Apri il file numero 5")}).ok());
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("small")));
        // Index parts are told apart by their segment. Fewer than 40 distinct ones after 71 writes
        // shows that parts were merged.
        QVERIFY(query.exec(QStringLiteral("SELECT count(DISTINCT segment) FROM words")) && query.next());
        QVERIFY2(query.value(0).toInt() < 40, qPrintable(query.value(0).toString()));
        QCOMPARE(memory.unitCount(), 70);
        for (int i : {0, 5, 31, 69}) {
            QList<Suggestion> found;
            QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Open file number %1").arg(i), found).ok());
            // Each text asked finds its own unit at 100; for number 5 that is the new translation.
            QCOMPARE(found.value(0).percent, 100);
            QCOMPARE(found.value(0).translation,
                     i == 5 ? QStringLiteral("Apri il file numero 5") : QStringLiteral("Apri il file %1").arg(i));
            // The replaced translation of unit 5 must not come back as an exact match for any text
            // asked.
            QVERIFY(!described(found).contains(QStringLiteral("Apri il file 5 100")));
        }
    }

    void unusableDatabaseIsReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("garbage bytes") << "garbage";
        QTest::newRow("made by a newer version") << "newer";
        QTest::newRow("folder name taken by a file") << "file as folder";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("locked by another connection") << "locked";
        QTest::newRow("locked by another process") << "process";
    }

    void unusableDatabaseIsReported()
    {
        QFETCH(QString, how);
        // Most cases spoil the file at path(), while two point file at a place that cannot be
        // written.
        QString file = path();
        QByteArray before;
        std::unique_ptr<test::FailingFolder> folder;
        std::unique_ptr<QProcess> holder;
        const QString holding = QStringLiteral("holding");
        if (how == QLatin1String("garbage")) {
            // A file of bytes that are not a database. The bytes are kept in before so the file
            // can be checked afterwards for being left as it was.
            before = QByteArray(4096, '\x5a') + "not a database";
            QVERIFY(test::writeBytes(file, before));
        } else if (how == QLatin1String("newer")) {
            {
                TranslationMemory memory(QStringLiteral("newer"));
                QVERIFY(memory.open(file).ok());
                // After the memory has made a proper database, the file is marked as made by a
                // newer version.
                QSqlQuery query(QSqlDatabase::database(QStringLiteral("newer")));
                QVERIFY(query.exec(QStringLiteral("PRAGMA user_version=99")));
            }
            before = test::readBytes(file);
        } else if (how == QLatin1String("file as folder")) {
            // A plain file named "folder" stands where the database's folder should be, so the
            // path below cannot be created.
            QVERIFY(test::writeBytes(m_dir.filePath(QStringLiteral("folder")), "x"));
            file = m_dir.filePath(QStringLiteral("folder/memory.sqlite"));
        } else if (how == QLatin1String("read-only")) {
            folder = std::make_unique<test::FailingFolder>(test::WriteFailure::ReadOnlyFolder);
            // arrange() returns why the folder cannot be prepared, or an empty string on success;
            // a reason makes the case skip.
            if (const QString whyNot = folder->arrange(QStringLiteral("other"), "x"); !whyNot.isEmpty())
                QSKIP(qPrintable(whyNot));
            file = folder->filePath(QStringLiteral("memory.sqlite"));
        } else if (how == QLatin1String("locked")) {
            // The connection stays registered under "holding" after this block's handles go away,
            // so the exclusive transaction keeps the lock until it is closed further down.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holding);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        } else {
            const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
            if (sqlite.isEmpty())
                QSKIP("no sqlite3 program to hold the lock");
            holder = std::make_unique<QProcess>();
            // The sqlite3 program opens the same file in another process and starts an exclusive
            // transaction there.
            holder->start(sqlite, {file});
            QVERIFY(holder->waitForStarted());
            holder->write("BEGIN EXCLUSIVE; CREATE TABLE held(x); SELECT 'held';\n");
            // Output from the program shows that its statements ran and the lock is held before
            // the memory tries to open.
            QVERIFY(QTest::qWaitFor([&] { return holder->waitForReadyRead(100) || holder->canReadLine(); }));
        }

        {
            TranslationMemory memory(QStringLiteral("unusable"));
            const Result opened = memory.open(file);
            QVERIFY(!opened.ok());
            // The error names the translation memory, the memory stays closed, and a later
            // suggestion fails and adds nothing.
            QVERIFY2(opened.error().contains(QStringLiteral("translation memory")), qPrintable(opened.error()));
            QVERIFY(!memory.isOpen());
            QList<Suggestion> found;
            QVERIFY(!memory.suggest(QStringLiteral("it"), QStringLiteral("Open"), found).ok());
            QVERIFY(found.isEmpty());
        }
        // before is empty in the cases that saved no bytes, and then there is nothing to compare.
        if (!before.isEmpty())
            QCOMPARE(test::readBytes(file), before); // left as it was
        if (QSqlDatabase::contains(holding)) {
            QSqlDatabase::database(holding).close();
            QSqlDatabase::removeDatabase(holding);
        }
        if (holder) {
            // Closing its input and killing the process releases the lock before the next case
            // starts.
            holder->closeWriteChannel();
            holder->kill();
            holder->waitForFinished();
        }
    }

    // Values damaged inside a database that still opens (another program's write, a bad
    // disk) cost the units they held, never a crash or a wrong answer.
    void damagedValuesCostOnlyTheirUnits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("a block cut short") << "blocks" << QByteArray("\x40\0\0\0\x08\0\0\0", 8);
        QTest::newRow("a block of garbage") << "blocks" << QByteArray(300, '\xff');
        QTest::newRow("a block of one byte") << "blocks" << QByteArray("\x01", 1);
        QTest::newRow("index of garbage") << "words" << QByteArray(300, '\x7f');
        QTest::newRow("index cut short") << "words" << QByteArray("\x02\0\0\0", 4);
        QTest::newRow("digest of garbage") << "jobs" << QByteArray("QMD3garbage", 11);
    }

    void damagedValuesCostOnlyTheirUnits()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, value);
        TranslationMemory memory(QStringLiteral("damaged"));
        QVERIFY(memory.open(path()).ok());
        const QList<MemoryUnit> units{unit("Open the file", "Apri il file"), unit("Close the file", "Chiudi il file")};
        QHash<qsizetype, QString> changed;
        QVERIFY(memory.recordLoad(units, changed).ok());
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("damaged")));
        // The damaged column is units in blocks, postings in words and digest in jobs. The UPDATE
        // writes the value over every row of that column.
        const QString column = table == QLatin1String("blocks")  ? QStringLiteral("units")
                               : table == QLatin1String("words") ? QStringLiteral("postings")
                                                                 : QStringLiteral("digest");
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column));
        query.addBindValue(value);
        QVERIFY(query.exec());

        QList<Suggestion> found;
        QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Open the new file"), found).ok());
        // After the damage a suggestion still succeeds, with at most the one unit that could
        // match.
        QVERIFY(found.size() <= 1);
        QVERIFY(
            memory.recordLoad({unit("Open a file", "Apri il file", "it", "Open the file"), units[1]}, changed).ok());
        // A load with one changed original flags it at most once, whether or not its record
        // survived.
        QVERIFY(changed.size() <= 1);
        QVERIFY(memory.record({unit("Save the file", "Salva il file")}).ok());
        QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Save the file"), found).ok());
        // New writes still work: a fresh unit is found at once at 100.
        QCOMPARE(described(found).value(0), QStringLiteral("Salva il file 100"));
    }

    // A disk that fills up fails the write whole: the memory keeps what it had, goes on
    // answering, and takes writes again once there is room.
    void fullDiskFailsOnlyTheWrite()
    {
        // When the small filesystem cannot be mounted, whyNot() gives the reason and the test
        // skips.
        test::SmallTmpfs disk(1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        TranslationMemory memory(QStringLiteral("full"));
        QVERIFY(memory.open(disk.filePath(QStringLiteral("memory.sqlite"))).ok());
        QVERIFY(memory.record({unit("Open the file", "Apri il file")}).ok());
        QVERIFY(disk.fill());
        QList<MemoryUnit> many;
        // Twenty thousand units cannot fit on the filled disk, so the load must fail.
        for (int i = 0; i < 20000; ++i) {
            const QByteArray number = QByteArray::number(i);
            many.append(unit(("Text number " + number).constData(), ("Testo numero " + number).constData(), "it",
                             nullptr, "/jobs/big.lng"));
        }
        QHash<qsizetype, QString> changed;
        const Result full = memory.recordLoad(many, changed);
        QVERIFY(!full.ok());
        QVERIFY2(full.error().contains(QStringLiteral("translation memory")), qPrintable(full.error()));
        // The failed load added nothing: the one earlier unit is all there is, and it is still
        // suggested.
        QCOMPARE(memory.unitCount(), 1);
        QList<Suggestion> found;
        QVERIFY(memory.suggest(QStringLiteral("it"), QStringLiteral("Open the file"), found).ok());
        QCOMPARE(described(found), strings({"Apri il file 100"}));

        QVERIFY(disk.unfill());
        // Once room is freed, the first 100 units of the same load go in, taking the count from 1
        // to 101.
        const Result again = memory.recordLoad(many.mid(0, 100), changed);
        QVERIFY2(again.ok(), qPrintable(again.error()));
        QCOMPARE(memory.unitCount(), 101);
    }

    // The service says once that the memory cannot be used, answers every request empty,
    // and the program goes on.
    void serviceReportsOnceAndGoesOn()
    {
        // The file at path() holds bytes that are not a database, so the service cannot open it.
        QVERIFY(test::writeBytes(path(), QByteArray(4096, '\x01')));
        MemoryService service(path());
        QSignalSpy failed(&service, &MemoryService::failed);
        QSignalSpy suggested(&service, &MemoryService::suggested);
        QSignalSpy scanned(&service, &MemoryService::scanned);
        // Three requests follow the failure. The load and the suggestion are still answered, the
        // suggestion with an empty list, while failed is emitted once and names the file.
        service.recordLoad(1, {unit("Open", "Apri")});
        service.record({unit("Open", "Apri")});
        service.suggest(QStringLiteral("it"), QStringLiteral("Open"), {});
        QTRY_COMPARE(suggested.size(), 1);
        QCOMPARE(scanned.size(), 1);
        QVERIFY(suggested.first().at(1).value<QList<Suggestion>>().isEmpty());
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("memory.sqlite")));
    }

    void serviceImportsAPairOfFiles()
    {
        const QString original = m_dir.filePath(QStringLiteral("en.lng"));
        const QString translated = m_dir.filePath(QStringLiteral("it.lng"));
        QVERIFY(test::writeBytes(original, "[General]\r\nOpen=Open the file\r\nClose=Close\r\nOK=OK\r\nNew=New\r\n"));
        QVERIFY(test::writeBytes(translated, "[General]\r\nOpen=Apri il file\r\nClose=Chiudi\r\nOK=OK\r\n"));
        const QByteArray originalBytes = test::readBytes(original);
        const QByteArray translatedBytes = test::readBytes(translated);
        MemoryService service(path());
        QSignalSpy imported(&service, &MemoryService::imported);
        QSignalSpy progress(&service, &MemoryService::importProgress);
        service.import(original, translated, QStringLiteral("it"));
        QTRY_COMPARE(imported.size(), 1);
        // The first argument is the count imported: Open and Close. OK equals its original and New
        // has no translation. The empty second argument carries no error.
        QCOMPARE(imported.first().at(0).toInt(), 2); // OK is no translation, New has none
        QCOMPARE(imported.first().at(1).toString(), QString());
        QVERIFY(!progress.isEmpty());
        QSignalSpy suggested(&service, &MemoryService::suggested);
        service.suggest(QStringLiteral("it"), QStringLiteral("Open the new file"), {});
        QTRY_COMPARE(suggested.size(), 1);
        QCOMPARE(described(suggested.first().at(1).value<QList<Suggestion>>()), strings({"Apri il file 75"}));
        // The memory never writes a language file.
        QCOMPARE(test::readBytes(original), originalBytes);
        QCOMPARE(test::readBytes(translated), translatedBytes);
    }
};

QTEST_GUILESS_MAIN(TranslationMemoryTest)
#include "tst_translationmemory.moc"
