/*
 * Checks that rows whose write failed, and text typed but not yet committed, survive the end of a
 * run in a recovery file, and that the next start or reload offers them back. Each test makes the
 * translation file read-only to force a failed write, or writes a recovery file itself through
 * RecoveryFile, then starts the window. It answers the offer through m_recorder and reads the
 * recovery file back with kept(). endAtOnce stands for a logout: it must ask nothing, leave the
 * translation file as it was and keep every row not saved. The last test runs the real program and
 * sends it SIGTERM while it asks.
 */
#include "WindowTest.h"

#include "grid/Grid.h"
#include "job/JobStore.h"
#include "job/RowColours.h"
#include "session/RecoveryFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace quillby;
using quillby::test::JobFixture;

// Rows whose write failed outlive the run: a logout keeps them, with what is still typed,
// and the next start offers them back.
class RecoveryTest : public test::WindowTest
{
    Q_OBJECT

private:
    // Lets pending writes finish first, so the rows read are those the window left after its last
    // write.
    QList<RecoveryFile::Row> kept() const
    {
        settleWrites();
        QList<RecoveryFile::Row> rows;
        const QString path = RecoveryFile::pathFor(m_job->recoveryFolder(), m_job->translation());
        // A file that cannot be read only gives a warning, and the rows read so far, possibly
        // none, are returned for the test to compare.
        if (Result read = RecoveryFile::read(path, m_job->translation(), rows); !read)
            qWarning("%s", qPrintable(read.error()));
        return rows;
    }

    // Selects the row's text before typing so the new text replaces it; no Enter is pressed, so
    // nothing is committed here.
    void typeInBox(int row, const QString& text)
    {
        QVERIFY(grid()->SetRow(row));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        // selectAll is needed because keyClicks would otherwise add to the text the box already
        // holds.
        box()->selectAll();
        QTest::keyClicks(box(), text);
    }

private slots:
    void init()
    {
        WindowTest::init();
        m_job->writeSettings();
    }

    void aLogoutKeepsRowsNotSavedAndTheNextStartOffersThemBack()
    {
        QVERIFY(startWindow());
        // With the translation file read-only, the Enter below fails to write and the row must go
        // to the recovery file.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        // Rows: 2 Title, 3 OK. A write that fails, then text typed but never committed.
        typeInBox(2, QStringLiteral("Titolo"));
        // Inserted without key events, so text that arrives as a paste is kept along with typed
        // text.
        box()->insertPlainText(QStringLiteral("\u00e8")); // as a paste would
        QTest::keyClick(box(), Qt::Key_Return);
        QCOMPARE(kept().size(), 1);
        // Row 3 is only typed, not committed, so it is the uncommitted case next to the failed
        // write of row 2.
        typeInBox(3, QStringLiteral("Va bene"));
        m_recorder->messages.clear();

        m_window->endAtOnce();
        QVERIFY(m_recorder->messages.isEmpty()); // nothing asked
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        // The settings still record the current row, row 3, even though the end asked nothing.
        QVERIFY(test::readBytes(m_job->settings()).contains("Bookmark=3"));
        const QList<RecoveryFile::Row> rows = kept();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].text, QStringLiteral("Titolo\u00e8"));
        QCOMPARE(rows[1].key, QStringLiteral("OK"));
        QCOMPARE(rows[1].text, QStringLiteral("Va bene"));
        // The window is destroyed before the next start, so the offer comes from a fresh window
        // reading the recovery file.
        m_window.reset();

        // Write permission is restored so the rows taken back can later be written.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        m_recorder->answer = QMessageBox::Yes;
        QVERIFY(startWindow());
        QCOMPARE(m_recorder->messages.size(), 1);
        const QString offer = m_recorder->messages[0].text;
        // The offer names each row as section, key and text, as in General\Title=Titoloè.
        QVERIFY2(offer.startsWith(QStringLiteral("When Quillby last ended, ")), qPrintable(offer));
        QVERIFY2(offer.contains(QStringLiteral("General\\Title=Titolo\u00e8")), qPrintable(offer));
        QVERIFY2(offer.contains(QStringLiteral("General\\OK=Va bene")), qPrintable(offer));
        // Taking the offer fills the grid and marks the row as not saved, but writes nothing to
        // the file until the row is committed.
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Titolo\u00e8"));
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::NotSavedColour);
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("Va bene"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);

        // Enter on such a row writes it, and the recovery file lets it go.
        QVERIFY(grid()->SetRow(2));
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Return);
        // The expected line holds the UTF-8 bytes of the same text that was typed and pasted into
        // row 2.
        QUILLBY_COMPARE_BYTES(translationBytes(),
                              JobFixture::translationWithLine("Title=Finestra principale", "Title=Titolo\xc3\xa8"));
        // Once Title is written only OK is left in the recovery file.
        QCOMPARE(kept().size(), 1);
        QCOMPARE(kept()[0].key, QStringLiteral("OK"));
    }

    // Text typed in a cell of the grid and not yet stored is kept as the box's is.
    void aLogoutKeepsWhatIsTypedInACell()
    {
        QVERIFY(startWindow());
        QVERIFY(grid()->SetRow(3));
        grid()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(grid()->hasFocus());
        // A key typed on the grid opens its cell editor, which takes the focus; the rest goes to
        // that editor.
        QTest::keyClicks(grid(), QStringLiteral("V"));
        QTRY_VERIFY(grid()->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a bene"));

        m_window->endAtOnce();
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        const QList<RecoveryFile::Row> rows = kept();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].key, QStringLiteral("OK"));
        QCOMPARE(rows[0].text, QStringLiteral("Va bene"));
    }

    // Loading the job again with a row not saved offers it back, saying so: nothing ended.
    void aReloadOffersTheRowsItDropped()
    {
        QVERIFY(startWindow());
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        typeInBox(2, QStringLiteral("Titolo"));
        QTest::keyClick(box(), Qt::Key_Return);
        QCOMPARE(kept().size(), 1);
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        m_recorder->messages.clear();
        m_recorder->answer = QMessageBox::Yes;

        m_window->reloadJob();
        // The reload first asks whether to load anyway, because a row is not saved, and then makes
        // the offer; Yes answers both.
        QCOMPARE(m_recorder->messages.size(), 2); // load anyway? then the offer
        const QString offer = m_recorder->messages[1].text;
        QVERIFY2(offer.startsWith(QStringLiteral("Before the job was loaded again, one translation was not saved to "
                                                 "it.lng:")),
                 qPrintable(offer));
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Titolo"));
        // Taken back on a reload, the row is in the store as NotSaved, and the file still has the
        // old text.
        QCOMPARE(m_window->jobStore()->row(2).state, RowState::NotSaved);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void theOfferCanBeDiscardedOrLeftForLater_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("keptAfter");
        // Discard empties the recovery file; Cancel leaves its one row for a later start.
        QTest::newRow("discard") << QMessageBox::Discard << 0;
        QTest::newRow("later") << QMessageBox::Cancel << 1;
    }

    void theOfferCanBeDiscardedOrLeftForLater()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, keptAfter);
        const QString path = RecoveryFile::pathFor(m_job->recoveryFolder(), m_job->translation());
        // The row's last field is the write error, here a full disk.
        QVERIFY(RecoveryFile::write(path, m_job->translation(),
                                    {{QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Main window"),
                                      QStringLiteral("Titolo"), QStringLiteral("No space left on device")}}));
        m_recorder->answer = answer;
        QVERIFY(startWindow());
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(kept().size(), keptAfter);
        // With either answer the grid shows the file's own text, so neither answer puts the row
        // back.
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Finestra principale"));
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void aDamagedRecoveryFileIsToldAndPutAside()
    {
        const QString path = RecoveryFile::pathFor(m_job->recoveryFolder(), m_job->translation());
        QVERIFY(QDir().mkpath(m_job->recoveryFolder()));
        // A recovery file cut off in the middle cannot be read, so the start must say it is
        // damaged.
        QVERIFY(test::writeBytes(path, "{\"format\": \"quillby-recov"));
        QVERIFY(startWindow());
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY2(m_recorder->messages[0].text.contains(QStringLiteral("damaged")),
                 qPrintable(m_recorder->messages[0].text));
        // The damaged file stays for a person to look at, and a failed write is kept anew.
        const QStringList aside = QDir(m_job->recoveryFolder()).entryList({QStringLiteral("*.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(test::readBytes(QDir(m_job->recoveryFolder()).filePath(aside[0])),
                 QByteArray("{\"format\": \"quillby-recov"));
        // After the damaged file is set aside, a new failed write must still be kept in a new
        // recovery file.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        typeInBox(2, QStringLiteral("Titolo"));
        QTest::keyClick(box(), Qt::Key_Return);
        QCOMPARE(kept().size(), 1);
    }

    void aLogoutWhileTheOfferIsOpenKeepsTheRows()
    {
        const QString path = RecoveryFile::pathFor(m_job->recoveryFolder(), m_job->translation());
        const QList<RecoveryFile::Row> rows = {{QStringLiteral("Menu"), QStringLiteral("Save"),
                                                QStringLiteral("Save file"), QStringLiteral("Salva"), QString()}};
        QVERIFY(RecoveryFile::write(path, m_job->translation(), rows));
        bool ended = false;
        // The answer to the offer ends the window while the question is still open, as a logout
        // would.
        m_recorder->respond = [&](const MessageBox::Message&) {
            // The question comes while startWindow is still running, so the window is looked up
            // among the top-level widgets.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<frmTranslator*>(widget)) {
                    window->endAtOnce();
                    ended = true;
                }
            }
            return QMessageBox::Cancel;
        };
        QVERIFY(startWindow());
        QVERIFY(ended);
        QList<RecoveryFile::Row> after;
        QVERIFY(RecoveryFile::read(path, m_job->translation(), after));
        // Ending with the question open must leave the recovery file exactly as written, neither
        // emptied nor changed.
        QCOMPARE(after, rows);
    }

#ifdef Q_OS_UNIX
    void theProgramEndsAtOnceOnSigterm()
    {
        // The real program, asked to end while it asks whether to put rows back.
        QTemporaryDir home;
        // XDG_DATA_HOME points into the temporary folder, so the program's recovery folder is
        // data/Quillby/Quillby/recovery and the file is written there first.
        const QString data = QDir(home.path()).filePath(QStringLiteral("data"));
        const QString folder = QDir(data).filePath(QStringLiteral("Quillby/Quillby/recovery"));
        const QString path = RecoveryFile::pathFor(folder, m_job->translation());
        const QList<RecoveryFile::Row> rows = {{QStringLiteral("Menu"), QStringLiteral("Save"),
                                                QStringLiteral("Save file"), QStringLiteral("Salva"), QString()}};
        QVERIFY(RecoveryFile::write(path, m_job->translation(), rows));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        // The runtime folder is the temporary home, where the program's lock file is looked for
        // below.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        // QUILLBY_BINARY is the path of the built program, given the same settings and files as
        // the fixture job.
        program.start(QStringLiteral(QUILLBY_BINARY), {QStringLiteral("--settings"), m_job->settings(),
                                                       m_job->original(), m_job->translation(), m_job->reference()});
        QVERIFY(program.waitForStarted());
        // The lock comes after the handler is in place.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(home.path()).entryList({QStringLiteral("quillby-*.lock")}).isEmpty(), 20000);
        // The offscreen platform says so as it shows the window and then the question; where
        // it does not, the signal may come before the question, which must hold as well.
        QByteArray said;
        // The wait's result is ignored: if two propagateSizeHints lines never come, the signal is
        // still sent and the checks below must still hold.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                said += program.readAllStandardError();
                return said.count("propagateSizeHints") >= 2;
            },
            10000));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        // A normal exit, not a crash from the signal, shows that the program handled it.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QList<RecoveryFile::Row> after;
        QVERIFY(RecoveryFile::read(path, m_job->translation(), after));
        QCOMPARE(after, rows);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(test::readBytes(m_job->settings()).contains("LangFile=")); // it ended through its own handler
    }
#endif
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
