/*
 * Tests JobStore, which holds the rows JobReader builds from a job's original and translated files
 * and writes edited translations back into the translated file. Before each test, init writes a
 * fixed original and translation into a temporary directory, creates a new store and loads it.
 * After each test, cleanup deletes the store and gives the owner write permission on the
 * translated file again, so a test that made the file read-only does not affect the next one. The
 * tests check the row layout and states, where single and batch writes land in the file's bytes,
 * and how failed or refused writes leave the rows. They also cover an unchosen translated file,
 * agreement between the normal and safe reading modes, and re-reading of the reference file.
 */
#include "TestFiles.h"

#include "ini/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// Three sections, one of them empty, and the key Open under two sections, so a write that matched
// the key alone would be ambiguous; the CRLF line ends are part of the bytes compared after each
// write.
const QByteArray Original = "[General]\r\n"
                            "Title=Main window\r\n"
                            "Open=Open\r\n"
                            "Save=Save\r\n"
                            "[Empty]\r\n"
                            "[Menu]\r\n"
                            "Open=Open\r\n";

// The first section is named in lower case, Save is missing and Open equals its original, so rows
// 3 and 4 stay untranslated; the expected rows show "[general]" matching "General".
const QByteArray Translation = "[general]\r\n"
                               "Title=Finestra\r\n"
                               "Open=Open\r\n"
                               "[Menu]\r\n"
                               "Open=Apri\r\n";

} // namespace

class JobStoreTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is shared by every test; init rewrites both files in it
    // before each one.
    QTemporaryDir m_dir;
    Job m_job;
    // Created in init with the test object as parent and deleted in cleanup, so each test works on
    // a new store.
    JobStore* m_store = nullptr;

    // Key rows whose translation differs from their original.
    int translated() const
    {
        // With the fixture this gives 2: General/Title ("Finestra") and Menu/Open ("Apri").
        return int(std::count_if(m_store->rows().cbegin(), m_store->rows().cend(),
                                 [](const JobRow& row) { return row.isTranslated(); }));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Reads the job in the given mode and moves the rows into the store; safeMode also goes to
    // reset, so the store writes the same way it read, which safeModeWritesTheLineItRead relies
    // on.
    void load(bool safeMode = false)
    {
        JobReader::Outcome outcome = JobReader::read(m_job, safeMode);
        QVERIFY(outcome.originalFound);
        m_store->reset(m_job, std::move(outcome.rows), safeMode);
    }

private slots:
    void init()
    {
        // Creating the temporary directory can fail, and every path below is built inside it.
        QVERIFY(m_dir.isValid());
        m_job.OriginalFile = path(QStringLiteral("en.lng"));
        m_job.TranslationFile = path(QStringLiteral("it.lng"));
        // No reference, so referenceText has nothing to read except in
        // referenceIsReadAgainOnlyWhenItChanges, which sets one.
        m_job.ReferenceFile = Job::unchosenPath();
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
        m_store = new JobStore(this);
        load();
    }

    void cleanup()
    {
        delete m_store;
        // failedWriteKeepsTheTextAsNotSaved makes the file read-only; cleanup runs even when that
        // test stops early, so the permission is restored here.
        QFile(m_job.TranslationFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    void rowsFollowTheOriginal()
    {
        struct Expected
        {
            RowKind kind;
            const char* section;
            const char* key;
            const char* original;
            const char* translation;
            RowState state;
        };
        // One row per line of the original, in file order; section rows carry the bracketed line
        // as their original and an empty translation; Save, absent from the translation, shows its
        // original and stays Untranslated.
        const Expected expected[] = {
            {RowKind::Section, "General", "", "[General]", "", RowState::Section},
            {RowKind::Key, "General", "Title", "Main window", "Finestra", RowState::Translated},
            {RowKind::Key, "General", "Open", "Open", "Open", RowState::Untranslated},
            {RowKind::Key, "General", "Save", "Save", "Save", RowState::Untranslated},
            {RowKind::Section, "Empty", "", "[Empty]", "", RowState::Section},
            {RowKind::Section, "Menu", "", "[Menu]", "", RowState::Section},
            {RowKind::Key, "Menu", "Open", "Open", "Apri", RowState::Translated},
        };
        QCOMPARE(m_store->rowCount(), int(std::size(expected)));
        // Rows are numbered from 1, so row r is compared with expected[r - 1].
        for (int r = 1; r <= m_store->rowCount(); ++r) {
            const JobRow& row = m_store->row(r);
            const Expected& e = expected[r - 1];
            QCOMPARE(row.kind, e.kind);
            QCOMPARE(row.section, QString::fromUtf8(e.section));
            QCOMPARE(row.key, QString::fromUtf8(e.key));
            QCOMPARE(row.original, QString::fromUtf8(e.original));
            QCOMPARE(row.translation, QString::fromUtf8(e.translation));
            QCOMPARE(row.state, e.state);
        }
        // Four of the seven rows are key rows; the three section rows are not counted.
        QCOMPARE(m_store->keyRowCount(), 4);
        QCOMPARE(translated(), 2);
    }

    void writesUnderTheRowsOwnSectionAndKey()
    {
        // Records each rowChanged emission; its first argument is the row number.
        QSignalSpy changed(m_store, &JobStore::rowChanged);
        // Two rows share the key "Open"; each write must land in its own section.
        QVERIFY(m_store->setTranslation(3, QStringLiteral("Apri file")).ok());
        // Row 7 is Menu/Open and is given the Replaced state; row 3, written with no state, ends
        // up Edited.
        QVERIFY(m_store->setTranslation(7, QStringLiteral("Apri menu"), RowState::Replaced).ok());
        // Each value is replaced in its own section, the lower-case "[general]" header and the
        // CRLF ends stay, and Save is not added because it was not written.
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), QByteArray("[general]\r\n"
                                                                                 "Title=Finestra\r\n"
                                                                                 "Open=Apri file\r\n"
                                                                                 "[Menu]\r\n"
                                                                                 "Open=Apri menu\r\n"));
        QCOMPARE(m_store->row(3).translation, QStringLiteral("Apri file"));
        QCOMPARE(m_store->row(3).state, RowState::Edited);
        QCOMPARE(m_store->row(7).state, RowState::Replaced);
        // From 2 to 3: row 3 now differs from its original "Open", while row 7 was already
        // translated ("Apri") before it became "Apri menu".
        QCOMPARE(translated(), 3);
        // One signal per successful write, the first one for row 3.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);

        // Writing the original text back counts as untranslated again, but stays edited.
        QVERIFY(m_store->setTranslation(3, QStringLiteral("Open")).ok());
        // Back to 2 because "Open" equals the original again; the state still says how the text
        // was set, so it stays Edited.
        QCOMPARE(translated(), 2);
        QCOMPARE(m_store->row(3).state, RowState::Edited);
    }

    void refusesSectionRows()
    {
        const QByteArray before = test::readBytes(m_job.TranslationFile);
        // Row 1 is the General section row.
        QVERIFY(!m_store->setTranslation(1, QStringLiteral("x")).ok());
        // Key row 2 is batched with section row 5; the whole batch is refused, so row 2 keeps
        // "Finestra" and the bytes stay the same.
        QVERIFY(!m_store->setTranslations({{2, QStringLiteral("x")}, {5, QStringLiteral("y")}}, RowState::Replaced));
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), before);
        QCOMPARE(m_store->row(1).state, RowState::Section);
        QCOMPARE(m_store->row(2).translation, QStringLiteral("Finestra"));
    }

    void failedWriteKeepsTheTextAsNotSaved()
    {
        const QByteArray before = test::readBytes(m_job.TranslationFile);
        // Read-only for the owner, so the write must fail; cleanup makes the file writable again.
        QVERIFY(QFile(m_job.TranslationFile).setPermissions(QFile::ReadOwner));
        const Result failed = m_store->setTranslation(2, QStringLiteral("Finestra principale"));
        QVERIFY(!failed.ok());
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), before);
        const JobRow& row = m_store->row(2);
        // translation keeps the saved text, while shownTranslation returns what was typed; the
        // row's error is the Result's error and names the file.
        QCOMPARE(row.state, RowState::NotSaved);
        QCOMPARE(row.translation, QStringLiteral("Finestra"));
        QCOMPARE(row.shownTranslation(), QStringLiteral("Finestra principale"));
        QCOMPARE(row.error, failed.error());
        QVERIFY(row.error.contains(m_job.TranslationFile));

        // A later successful write of the row clears the failure.
        QVERIFY(QFile(m_job.TranslationFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        // Writing the same text once the file is writable clears the error and turns NotSaved into
        // Edited.
        QVERIFY(m_store->setTranslation(2, QStringLiteral("Finestra principale")).ok());
        QCOMPARE(m_store->row(2).state, RowState::Edited);
        QVERIFY(m_store->row(2).error.isEmpty());
    }

    // Three forms of an unchosen translated file: the word "Select", an empty path and a blank
    // one.
    void unchosenTranslatedFileIsNoFile_data()
    {
        QTest::addColumn<QString>("translationPath");
        QTest::newRow("Select") << QStringLiteral("Select");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
    }

    void unchosenTranslatedFileIsNoFile()
    {
        QFETCH(QString, translationPath);
        const QString current = QDir::currentPath();
        // The working directory becomes the temporary one, so a relative "Select" would resolve to
        // the decoy file written next; it is restored right after the last store call.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // A file that happens to be called "Select" must be neither read nor written.
        QVERIFY(test::writeBytes(path(QStringLiteral("Select")), "[General]\r\nTitle=Wrong\r\n"));
        m_job.TranslationFile = translationPath;
        JobReader::Outcome outcome = JobReader::read(m_job, false);
        // The reader reports a problem for the unchosen file but still gives rows from the
        // original.
        QVERIFY(!outcome.problems.isEmpty());
        m_store->reset(m_job, std::move(outcome.rows));
        // With no translated file, row 2 shows its original text.
        QCOMPARE(m_store->row(2).translation, QStringLiteral("Main window"));
        const Result refused = m_store->setTranslation(2, QStringLiteral("Finestra"));
        QVERIFY(QDir::setCurrent(current));
        QVERIFY(!refused.ok());
        // The refusal names "Select Job", the row becomes NotSaved and the decoy keeps its bytes,
        // so nothing was written to it.
        QVERIFY(refused.error().contains(QStringLiteral("Select Job")));
        QCOMPARE(m_store->row(2).state, RowState::NotSaved);
        QUILLBY_COMPARE_BYTES(test::readBytes(path(QStringLiteral("Select"))),
                              QByteArray("[General]\r\nTitle=Wrong\r\n"));
    }

    // Pairs of original and translated files whose names differ in case, including upper cases of
    // a different length (sharp s to SS), dotless i, and a section line with no closing bracket
    // that ends in a character outside the BMP.
    void bothModesFindTheSameNames_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::newRow("sharp s") << QStringLiteral(u"[Straße]\r\nTitel=Title\r\n")
                                 << QStringLiteral(u"[Straße]\r\nTitel=Titolo\r\n");
        QTest::newRow("sharp s against its upper case")
            << QStringLiteral(u"[Straße]\r\nTitel=Title\r\n") << QStringLiteral(u"[STRASSE]\r\nTITEL=Titolo\r\n");
        QTest::newRow("dotless i") << QStringLiteral(u"[Dilı]\r\nAdı=Name\r\n")
                                   << QStringLiteral(u"[DILI]\r\nadi=Titolo\r\n");
        QTest::newRow("surrogate pair closes the section line") << QStringLiteral(u"[Emoji\U0001F600\r\nk=Title\r\n")
                                                                << QStringLiteral(u"[Emoji\U0001F600\r\nk=Titolo\r\n");
    }

    void bothModesFindTheSameNames()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QVERIFY(test::writeBytes(m_job.OriginalFile, original.toUtf8()));
        // Each mode starts from freshly written translation bytes; the original is written once
        // for both.
        for (const bool safeMode : {false, true}) {
            QVERIFY(test::writeBytes(m_job.TranslationFile, translation.toUtf8()));
            load(safeMode);
            // The section row and its one key row.
            QCOMPARE(m_store->rowCount(), 2);
            QCOMPARE(m_store->row(2).translation, QStringLiteral("Titolo"));
            QCOMPARE(m_store->row(2).state, RowState::Translated);

            // An edit is found again by the next load.
            QVERIFY(m_store->setTranslation(2, QStringLiteral("Nuovo")).ok());
            load(safeMode);
            QCOMPARE(m_store->row(2).translation, QStringLiteral("Nuovo"));
            // Exactly one "Nuovo" shows that the edit replaced the line it had read rather than
            // adding a second key.
            QCOMPARE(test::readBytes(m_job.TranslationFile).count("Nuovo"), 1);
        }
    }

    // Each row gives the translated file before, the text safe mode shows for row 2 (S/k), and the
    // bytes after writing "Nuovo" to it.
    void safeModeWritesTheLineItRead_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("after");
        // " k" is not the key k: it stays as it is, and the literal k line is rewritten.
        QTest::newRow("the literal key, not the spaced one")
            << QByteArray("[S]\r\n k=old\r\nk=Valeur\r\n") << "Valeur" << QByteArray("[S]\r\n k=old\r\nk=Nuovo\r\n");
        // "[s]" and "K" match S/k; the value is shown with its spaces, but the rewritten line has
        // none.
        QTest::newRow("spaces around the value go too")
            << QByteArray("[s]\r\nK= old \r\n") << " old " << QByteArray("[s]\r\nK=Nuovo\r\n");
        // With no exact key, the row shows the original's value "k", and the new line goes at the
        // end of [S], before [T].
        QTest::newRow("only a spaced key: one is added")
            << QByteArray("[S]\r\n k=old\r\n[T]\r\n") << "k" << QByteArray("[S]\r\n k=old\r\nk=Nuovo\r\n[T]\r\n");
        // Only the first [S] is read, and it has no k, so the row shows the original; the new line
        // is added to that first section.
        QTest::newRow("into the first of two sections") << QByteArray("[S]\r\na=1\r\n[S]\r\nk=old\r\n") << "k"
                                                        << QByteArray("[S]\r\na=1\r\nk=Nuovo\r\n[S]\r\nk=old\r\n");
        // "[ S]" is not section S, so a new [S] section is appended at the end of the file.
        QTest::newRow("only a spaced section: one is added")
            << QByteArray("[ S]\r\nk=old\r\n") << "k" << QByteArray("[ S]\r\nk=old\r\n[S]\r\nk=Nuovo\r\n");
    }

    void safeModeWritesTheLineItRead()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, shown);
        QFETCH(QByteArray, after);
        // The key's original value is its own name, so a row with no translation found shows "k".
        QVERIFY(test::writeBytes(m_job.OriginalFile, "[S]\r\nk=k\r\n"));
        QVERIFY(test::writeBytes(m_job.TranslationFile, before));
        load(true);
        QCOMPARE(m_store->row(2).translation, shown);
        QVERIFY(m_store->setTranslation(2, QStringLiteral("Nuovo")).ok());
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), after);
        load(true);
        QCOMPARE(m_store->row(2).translation, QStringLiteral("Nuovo"));
    }

    void batchIsOneWriteAndAllOrNothing()
    {
        // The batch gives the bytes that key-by-key writes would give.
        const QString copy = path(QStringLiteral("copy.lng"));
        // Copied before any batch write, so both files start from the same bytes.
        QVERIFY(QFile::copy(m_job.TranslationFile, copy));
        const QList<JobStore::Edit> edits = {
            {3, QStringLiteral("Apri")}, {4, QStringLiteral("Salva")}, {7, QStringLiteral("Apri")}};
        for (const JobStore::Edit& edit : edits)
            QVERIFY(WriteProfileValue(copy, m_store->row(edit.row).section, m_store->row(edit.row).key, edit.text));
        // The batch must equal the copy written key by key and give each row the Replaced state.
        QVERIFY(m_store->setTranslations(edits, RowState::Replaced).ok());
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), test::readBytes(copy));
        for (const JobStore::Edit& edit : edits)
            QCOMPARE(m_store->row(edit.row).state, RowState::Replaced);

        // One unwritable text refuses the whole batch: no row and no byte changes.
        const QByteArray before = test::readBytes(m_job.TranslationFile);
        // The newline in the second text cannot be written, so the first edit, valid on its own,
        // is not applied either.
        const Result refused = m_store->setTranslations(
            {{2, QStringLiteral("Nuovo")}, {4, QStringLiteral("two\nlines")}}, RowState::Replaced);
        QVERIFY(!refused.ok());
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job.TranslationFile), before);
        QCOMPARE(m_store->row(2).translation, QStringLiteral("Finestra"));
        QCOMPARE(m_store->row(2).state, RowState::Translated);
        // Row 4 keeps the Replaced state from the earlier batch.
        QCOMPARE(m_store->row(4).state, RowState::Replaced);
    }

    void referenceIsReadAgainOnlyWhenItChanges()
    {
        const QString reference = path(QStringLiteral("de.lng"));
        QVERIFY(test::writeBytes(reference, "[General]\r\nTitle=Hauptfenster\r\n"));
        m_job.ReferenceFile = reference;
        // Loaded again because init loaded the job with no reference.
        load();
        // Row 2 (General/Title) finds its text in the reference; row 3 has no key there and row 1
        // is a section row, so both give an empty string.
        QCOMPARE(m_store->referenceText(2), QStringLiteral("Hauptfenster"));
        QCOMPARE(m_store->referenceText(3), QString());
        QCOMPARE(m_store->referenceText(1), QString());

        // The store is not reloaded, yet the next referenceText returns the new text; once the
        // file is removed it returns an empty string.
        QVERIFY(test::writeBytes(reference, "[General]\r\nTitle=Das Hauptfenster\r\n"));
        QCOMPARE(m_store->referenceText(2), QStringLiteral("Das Hauptfenster"));
        QVERIFY(QFile::remove(reference));
        QCOMPARE(m_store->referenceText(2), QString());
    }
};

// Runs the tests under a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(JobStoreTest)
#include "tst_jobstore.moc"
