/*
 * Tests that EditHistory, built over a JobStore, records each successful write of the translated
 * file as an undo step, and that undo and redo write the file back to the earlier bytes. Before
 * each test, init writes both files into a temporary directory, makes a new store and history, and
 * loads the rows. The tests check four things. Undo and redo must match byte snapshots. A new edit
 * or a reload must clear the history. A failed write must add no step. A failed or refused undo
 * must keep its step and say why. Read-only permissions are how the tests make a write fail.
 */
#include "TestFiles.h"

#include "job/JobReader.h"
#include "job/JobStore.h"
#include "review/EditHistory.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// The tests address Title, Open and Save as rows 2, 3 and 4, the lines they sit on.
const QByteArray Original = "[General]\r\n"
                            "Title=Main window\r\n"
                            "Open=Open\r\n"
                            "Save=Save\r\n";

// Every key is in the file: an undo writes the earlier text, and cannot take away a key
// that the undone write added (it stays, reading the same as the missing key did).
const QByteArray Translation = "[General]\r\n"
                               "Title=Finestra\r\n"
                               "Open=Open\r\n"
                               "Save=Save\r\n";

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

class EditHistoryTest : public QObject
{
    Q_OBJECT

private:
    // The directory lives as long as the test object, so each init writes its two files over those
    // of the previous test.
    QTemporaryDir m_dir;
    Job m_job;
    // Made in init and deleted in cleanup, so each test function starts with an empty history.
    JobStore* m_store = nullptr;
    EditHistory* m_history = nullptr;

    // QVERIFY in this helper returns only from load, not from the test that called it. The store
    // reset here is the reload that aNewEditOrAReloadForgets expects to clear the history.
    void load()
    {
        JobReader::Outcome outcome = JobReader::read(m_job, false);
        QVERIFY(outcome.originalFound);
        m_store->reset(m_job, std::move(outcome.rows));
    }
    // The raw bytes, CRLF line ends included, so the comparisons check the exact text written.
    QByteArray bytes() const { return test::readBytes(m_job.TranslationFile); }

private slots:
    void init()
    {
        m_job.OriginalFile = m_dir.filePath(s("en.lng"));
        m_job.TranslationFile = m_dir.filePath(s("it.lng"));
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
        m_store = new JobStore(this);
        m_history = new EditHistory(m_store, this);
        load();
    }

    void cleanup()
    {
        // Several tests leave the file read-only, so write permission is given back before the
        // next init writes it again.
        QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner | QFile::WriteOwner);
        delete m_history;
        delete m_store;
    }

    void undoAndRedoWalkBackAndForthThroughTheFile()
    {
        // versions[0] is the file before any edit, and versions[i] is the file after step i.
        // Undoing step i+1 must write versions[i].
        QList<QByteArray> versions{bytes()};
        QVERIFY(m_store->setTranslation(2, s("Finestra principale")).ok());
        versions << bytes();
        // Both rows change in one write, so they form one step. That makes three steps in all,
        // with step 1 listing rows 3 and 4.
        QVERIFY(m_store->setTranslations({{3, s("Apri")}, {4, s("Salva")}}, RowState::Replaced).ok());
        versions << bytes();
        QVERIFY(m_store->setTranslation(3, s("Apri file")).ok());
        versions << bytes();
        QCOMPARE(m_history->undoSteps().size(), 3);
        QCOMPARE(m_history->undoSteps()[1].rows, (QList<int>{3, 4}));

        // Undo goes from the newest step. The first undo gives versions[2] and the third gives the
        // starting file.
        for (int i = 2; i >= 0; --i) {
            QVERIFY(m_history->undo().ok());
            QUILLBY_COMPARE_BYTES(bytes(), versions[i]);
        }
        QVERIFY(!m_history->canUndo());
        QCOMPARE(m_store->row(2).translation, s("Finestra"));
        QCOMPARE(m_store->row(3).translation, s("Open"));
        QCOMPARE(m_store->row(3).state, RowState::Edited); // the undo wrote it in this run

        for (int i = 1; i <= 3; ++i) {
            QVERIFY(m_history->redo().ok());
            QUILLBY_COMPARE_BYTES(bytes(), versions[i]);
        }
        QVERIFY(!m_history->canRedo());
        QCOMPARE(m_store->row(4).state, RowState::Replaced); // a redone replace is a replace again
        QCOMPARE(m_store->row(3).state, RowState::Edited);
    }

    // The first undo takes back B, which makes a redo possible. Editing row 3 then drops that
    // redo.
    void aNewEditOrAReloadForgets()
    {
        QVERIFY(m_store->setTranslation(2, s("A")).ok());
        QVERIFY(m_store->setTranslation(2, s("B")).ok());
        QVERIFY(m_history->undo().ok());
        QVERIFY(m_history->canRedo());
        QVERIFY(m_store->setTranslation(3, s("C")).ok());
        QVERIFY(!m_history->canRedo());
        // What is left is the write of A and the write of C.
        QCOMPARE(m_history->undoSteps().size(), 2);

        // The spy is made only now, so it counts the reload's signal alone.
        QSignalSpy changed(m_history, &EditHistory::changed);
        load();
        QVERIFY(!m_history->canUndo());
        QCOMPARE(changed.size(), 1);
    }

    // With the file read-only, the store's write fails and nothing is recorded to undo.
    void aFailedWriteIsNoStep()
    {
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner));
        QVERIFY(!m_store->setTranslation(2, s("A")).ok());
        QVERIFY(!m_history->canUndo());
    }

    void aFailedUndoStaysAndSaysWhy_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("one edit") << false;
        QTest::newRow("a batch") << true;
    }

    // Runs once for a single edit and once for a batch. Both undos are made to fail by a read-only
    // file.
    void aFailedUndoStaysAndSaysWhy()
    {
        QFETCH(bool, batch);
        if (batch)
            QVERIFY(m_store->setTranslations({{3, s("Apri")}, {4, s("Salva")}}, RowState::Replaced).ok());
        else
            QVERIFY(m_store->setTranslation(3, s("Apri")).ok());
        const QByteArray written = bytes();
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner));

        // The failed undo leaves the file as it was and keeps its step. No redo is offered.
        const Result failed = m_history->undo();
        QVERIFY(!failed.ok());
        QVERIFY(failed.error().contains(s("read-only")));
        QCOMPARE(bytes(), written);
        QVERIFY(m_history->canUndo());
        QVERIFY(!m_history->canRedo());
        // A single edit's undo is reported on the row as any failed edit; a batch changes no row.
        QCOMPARE(m_store->row(3).state, batch ? RowState::Replaced : RowState::NotSaved);
        QCOMPARE(m_store->row(3).translation, s("Apri"));

        // Once the file is writable again, the same step undoes fine. Row 3 is Edited because the
        // undo wrote it in this run.
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(m_history->undo().ok());
        QUILLBY_COMPARE_BYTES(bytes(), Translation);
        QCOMPARE(m_store->row(3).state, RowState::Edited);
    }

    // The second write of row 3 fails and leaves its text in unsavedText. An undo of row 3 would
    // write over that text, so the undo is refused.
    void anUnsavedTextIsNeverWrittenOver()
    {
        QVERIFY(m_store->setTranslation(3, s("Apri")).ok());
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner));
        QVERIFY(!m_store->setTranslation(3, s("Typed but not saved")).ok());
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray before = bytes();

        const Result refused = m_history->undo();
        QVERIFY(!refused.ok());
        // The error names the key as section and key joined by a backslash.
        QVERIFY(refused.error().contains(s("General\\Open")));
        QCOMPARE(bytes(), before);
        QCOMPARE(m_store->row(3).unsavedText, s("Typed but not saved"));
    }
};

QTEST_GUILESS_MAIN(EditHistoryTest)
#include "tst_edithistory.moc"
