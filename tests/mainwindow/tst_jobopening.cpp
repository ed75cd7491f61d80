/*
 * Tests the ways a job reaches the window after the start: dropped files, files handed over by a
 * second start, the Recent Jobs menu, and keys such as Ctrl+O and Ctrl+Q. It also covers a close
 * during a long load, the removal of files left by killed writes, and the Help menu's guide.
 * ModalDriver works the dialogs that block in their own event loop, and the recorder answers
 * message boxes.
 */
#include "ModalDriver.h"
#include "WindowTest.h"

#include "app/JobHandoff.h"
#include "app/UrlOpener.h"
#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "job/JobStore.h"
#include "job/frmSetup.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace quillby;

namespace {

// A second translated file for the same original, so a test can switch jobs and see different text
// on row 2.
const QByteArray FrenchBytes = "[General]\r\nTitle=Fenêtre principale\r\n[Menu]\r\nSave=Enregistrer\r\n";

QStringList names(const char* spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '));
}

// Reads the three file boxes of Select Job, txtFileName0 to 2: original, translated and reference,
// in that order.
QStringList fieldsOf(frmSetup& dialog)
{
    QStringList fields;
    for (int i = 0; i < 3; ++i)
        fields << dialog.findChild<QLineEdit*>(QStringLiteral("txtFileName%1").arg(i))->text();
    return fields;
}

void press(frmSetup& dialog, const char* name)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Drops local files on a widget as a file manager does: enter, move, drop.
bool drop(QWidget* target, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused enter means the widget would not take the drag, so no drop is sent and the caller
    // sees false.
    if (!enter.isAccepted())
        return false;
    // The drop goes where the entering drag was taken: the window, for files.
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->window(), &dropped);
    return dropped.isAccepted();
}

} // namespace

// Opening jobs the ways a desktop offers: dropped files, a second start, recent jobs, keys.
class JobOpeningTest : public test::WindowTest
{
    Q_OBJECT

private:
    // Roles of the fixture's files as the table names them.
    QString file(const QString& name) const { return name.isEmpty() ? QString() : m_job->path(name); }

private slots:
    // The window paints while a large job is read; a close meanwhile waits for the load.
    void aCloseDuringALoadWaitsForTheLoad()
    {
        // 40000 keys make the load long enough for the queued close to arrive while reloadJob is
        // still reading.
        QByteArray original = "[Big]\r\n";
        constexpr int Keys = 40000;
        for (int i = 0; i < Keys; ++i)
            original += "Key" + QByteArray::number(i) + "=Text number " + QByteArray::number(i) + "\r\n";
        QVERIFY(test::writeBytes(m_job->original(), original));
        m_job->writeSettings();
        QVERIFY(startWindow());
        QCOMPARE(m_window->jobStore()->keyRowCount(), Keys);
        const QByteArray translation = translationBytes();
        // The zero-delay timer fires only once an event loop turns, which here happens inside
        // reloadJob. The close must wait, so the reload still ends with every key, and the
        // translated file keeps the bytes it had before.
        QTimer::singleShot(0, m_window.get(), [this] { m_window->close(); });
        m_window->reloadJob();
        QCOMPARE(m_window->jobStore()->keyRowCount(), Keys);
        QTRY_VERIFY(!m_window->isVisible());
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->translation()), translation);
    }

    void droppedFilesFillSelectJob_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("role"); // the answer to "which file is this?", for one file
        QTest::addColumn<QStringList>("fields");

        const int none = QMessageBox::NoButton;
        // With two or three files no role question is asked, so role is NoButton. For one file,
        // the answer picks its role: Save for translated, Open for original, Apply for reference.
        // With two files, the reference box shows "Select", which is compared as it stands rather
        // than as a path.
        QTest::newRow("two: original and translated, in their order")
            << names("en.lng fr.lng") << none << names("en.lng fr.lng Select");
        QTest::newRow("three: with the reference")
            << names("fr.lng it.lng de.lng") << none << names("fr.lng it.lng de.lng");
        // The one file takes the chosen role, and the current job's files fill the other two
        // boxes.
        QTest::newRow("one, as the translated file")
            << names("fr.lng") << int(QMessageBox::Save) << names("en.lng fr.lng de.lng");
        QTest::newRow("one, as the original")
            << names("fr.lng") << int(QMessageBox::Open) << names("fr.lng it.lng de.lng");
        QTest::newRow("one, as the reference")
            << names("fr.lng") << int(QMessageBox::Apply) << names("en.lng it.lng fr.lng");
        QTest::newRow("one, cancelled") << names("fr.lng") << int(QMessageBox::Cancel) << QStringList();
    }

    void droppedFilesFillSelectJob()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, role);
        QFETCH(QStringList, fields);
        QVERIFY(test::writeBytes(m_job->path(QStringLiteral("fr.lng")), FrenchBytes));
        m_job->writeSettings();
        QVERIFY(startWindow());
        m_recorder->answer = QMessageBox::StandardButton(role);
        const QByteArray before = translationBytes();

        QStringList files;
        for (const QString& name : std::as_const(dropped))
            files << m_job->path(name);
        QStringList shown;
        // The dialog is read and cancelled, so each case must leave the shown job, its translation
        // text and its file as they were.
        test::ModalDriver<frmSetup> driver([&](frmSetup& dialog) {
            shown = fieldsOf(dialog);
            press(dialog, "cmdCancel");
        });
        // Dropped on the translation box, whose text the paths must not become.
        QVERIFY(drop(box()->viewport(), files));
        // An empty field list marks the cancelled question: one message and no dialog.
        if (fields.isEmpty()) {
            QTRY_COMPARE(m_recorder->messages.size(), 1);
            QVERIFY(!driver.ran);
        } else {
            QTRY_VERIFY(driver.ran);
            QStringList expected;
            for (const QString& name : std::as_const(fields))
                expected << (name == QLatin1String("Select") ? name : m_job->path(name));
            QCOMPARE(shown, expected);
        }
        QCOMPARE(m_recorder->messages.size(), dropped.size() == 1 ? 1 : 0);
        if (dropped.size() == 1)
            QVERIFY(m_recorder->messages[0].text.contains(QStringLiteral("fr.lng")));
        QCOMPARE(box()->toPlainText(), QStringLiteral("Finestra principale"));
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
        QCOMPARE(translationBytes(), before);
    }

    void whatIsNotAJobIsNotTakenFromADrop_data()
    {
        QTest::addColumn<QStringList>("dropped");
        // Four files are more than a job has, a folder is not a file, and a missing path cannot be
        // read. Each drop is refused and nothing is asked.
        QTest::newRow("four files") << names("en.lng it.lng de.lng en.lng");
        QTest::newRow("a folder") << names(".");
        QTest::newRow("a missing file") << names("gone.lng");
    }

    void whatIsNotAJobIsNotTakenFromADrop()
    {
        QFETCH(QStringList, dropped);
        m_job->writeSettings();
        QVERIFY(startWindow());
        QStringList files;
        for (const QString& name : std::as_const(dropped))
            files << m_job->path(name);
        QVERIFY(!drop(m_window.get(), files));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void aSecondStartHandsItsFilesToThisWindow()
    {
        QVERIFY(test::writeBytes(m_job->path(QStringLiteral("fr.lng")), FrenchBytes));
        m_job->writeSettings();
        QVERIFY(startWindow());
        QStringList shown;
        test::ModalDriver<frmSetup> driver([&](frmSetup& dialog) {
            shown = fieldsOf(dialog);
            press(dialog, "cmdOK");
        });
        const QStringList files{m_job->original(), m_job->path(QStringLiteral("fr.lng"))};
        // Stays -1 until the sending thread finishes; then 1 if the window took the files and 0 if
        // not.
        std::atomic<int> taken = -1;
        // The send runs on another thread, as a second process would. Meanwhile QTRY_VERIFY keeps
        // this thread's event loop turning so the window can take the files.
        std::thread second(
            [&] { taken = JobHandoff::send(JobHandoff::serverNameFor(m_job->environment().lockPath), files) ? 1 : 0; });
        QTRY_VERIFY(taken != -1);
        second.join();
        QCOMPARE(int(taken), 1);
        QTRY_VERIFY(driver.ran);
        // The two handed files fill original and translated, and the reference box gets
        // Job::unchosenPath().
        QCOMPARE(shown, files + QStringList{Job::unchosenPath()});
        QTRY_COMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Fenêtre principale"));
    }

    void aSecondStartsFilesWaitForAnOpenQuestion()
    {
        QVERIFY(test::writeBytes(m_job->path(QStringLiteral("fr.lng")), FrenchBytes));
        m_job->writeSettings();
        QVERIFY(startWindow());
        // A question of a command, still open: a job opened under it would change the rows
        // the command is about to write.
        QDialog question(m_window.get());
        question.setModal(true);
        question.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &question);

        test::ModalDriver<frmSetup> driver([&](frmSetup& dialog) { press(dialog, "cmdCancel"); });
        std::atomic<int> taken = -1;
        std::thread second([&] {
            taken = JobHandoff::send(JobHandoff::serverNameFor(m_job->environment().lockPath),
                                     {m_job->original(), m_job->path(QStringLiteral("fr.lng"))})
                        ? 1
                        : 0;
        });
        QTRY_VERIFY(taken != -1);
        second.join();
        QCOMPARE(int(taken), 1); // taken at once, opened later
        QTest::qWait(600);       // several turns of the wait for the question to close
        QVERIFY(!driver.ran);

        // Only once the question closes does the handed job open its Select Job dialog.
        question.close();
        QTRY_VERIFY(driver.ran);
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
    }

    void recentJobsOpenAgainAndAskAboutRowsNotSaved()
    {
        QVERIFY(test::writeBytes(m_job->path(QStringLiteral("fr.lng")), FrenchBytes));
        m_job->writeSettings();
        QVERIFY(startWindow());
        auto* recent = m_window->findChild<QMenu*>(QStringLiteral("menRecentJobs"));
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 1); // the job loaded at the start

        // Select Job, taken with Ctrl+O, to the French file.
        test::ModalDriver<frmSetup> driver([&](frmSetup& dialog) {
            // Only the translated box changes, so the original stays en.lng, as the recent
            // entries' text shows.
            QLineEdit* translated = dialog.findChild<QLineEdit*>(QStringLiteral("txtFileName1"));
            translated->setText(m_job->path(QStringLiteral("fr.lng")));
            press(dialog, "cmdOK");
        });
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(driver.ran);
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Fenêtre principale"));
        QCOMPARE(recent->actions().size(), 2);
        // Newest first; each entry shows the translated file, an arrow and the original, numbered
        // with an accelerator.
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 fr.lng \u2190 en.lng"));
        QCOMPARE(recent->actions()[1]->text(), QStringLiteral("&2 it.lng \u2190 en.lng"));

        // A row whose write failed: the question comes first, and No keeps the job shown.
        const QByteArray french = test::readBytes(m_job->path(QStringLiteral("fr.lng")));
        QVERIFY(QFile::setPermissions(m_job->path(QStringLiteral("fr.lng")), QFileDevice::ReadOwner));
        QApplication::setActiveWindow(m_window.get()); // the offscreen platform does not give it back
        // typeInCell commits "Salva tutto" on row 8. The file is read-only, so the write fails and
        // the store counts one row not saved.
        test::typeInCell(*grid(), 8, QStringLiteral("Salva tutto"));
        QVERIFY(m_window->jobStore()->notSavedCount() == 1);
        m_recorder->messages.clear();
        m_recorder->answer = QMessageBox::No;
        recent->actions()[1]->trigger();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.contains(QStringLiteral("not saved")));
        QCOMPARE(m_window->job().TranslationFile, m_job->path(QStringLiteral("fr.lng")));
        QCOMPARE(grid()->TextMatrix(8, 1), QStringLiteral("Salva tutto"));

        // Yes drops the unsaved row and opens it.lng. The French file stays as it was before the
        // failed write, and the reopened entry moves to the top.
        m_recorder->answer = QMessageBox::Yes;
        recent->actions()[1]->trigger();
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Finestra principale"));
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 it.lng \u2190 en.lng"));
        QVERIFY(QFile::setPermissions(m_job->path(QStringLiteral("fr.lng")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(test::readBytes(m_job->path(QStringLiteral("fr.lng"))), french);

        // The list outlives the window.
        closeWindow();
        QVERIFY(startWindow());
        recent = m_window->findChild<QMenu*>(QStringLiteral("menRecentJobs"));
        QCOMPARE(recent->actions().size(), 2);
        // The tooltip carries the full path, while the text shows only file names.
        QVERIFY(recent->actions()[1]->toolTip().contains(m_job->path(QStringLiteral("fr.lng"))));
    }

    void aRecentJobWhoseOriginalHasGoneLeavesTheJobShown()
    {
        const QString elsewhere = m_job->path(QStringLiteral("old.lng"));
        QVERIFY(test::writeBytes(elsewhere, "[General]\r\nTitle=Old\r\n"));
        m_job->writeSettings();
        // The settings get a recent job whose original is deleted before the start, so the menu
        // lists it but opening it fails.
        QVERIFY(WriteProfileValue(m_job->settings(), QStringLiteral("Recent Jobs"), QStringLiteral("Original1"),
                                  elsewhere));
        QVERIFY(WriteProfileValue(m_job->settings(), QStringLiteral("Recent Jobs"), QStringLiteral("Trans1"),
                                  m_job->path(QStringLiteral("fr.lng"))));
        QVERIFY(QFile::remove(elsewhere));
        QVERIFY(startWindow());
        auto* recent = m_window->findChild<QMenu*>(QStringLiteral("menRecentJobs"));
        QCOMPARE(recent->actions().size(), 2);
        // The second entry is the one written above; the first is the job loaded at the start.
        recent->actions()[1]->trigger();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.contains(QStringLiteral("old.lng")));
        QCOMPARE(m_window->job().OriginalFile, m_job->original());
        // The failed open creates nothing: fr.lng, never written in this test, still does not
        // exist.
        QVERIFY(!QFile::exists(m_job->path(QStringLiteral("fr.lng"))));
    }

    void aLoadRemovesWhatKilledWritesLeft()
    {
        m_job->writeSettings();
        // Files beside the translation, as killed writes leave them; each holds the same cut-off
        // bytes.
        const QString left = m_job->path(QStringLiteral(".it.lng.k3x"));
        const QString young = m_job->path(QStringLiteral(".it.lng.k3y"));
        const QString marks = m_job->path(QStringLiteral(".it.lng.quillby.9"));
        for (const QString& file : {left, young, marks}) {
            QVERIFY(test::writeBytes(file, "[General]\r\nTi"));
            QFile stale(file);
            QVERIFY(stale.open(QIODevice::ReadWrite));
            // Only the young file keeps a fresh time; the others are set two minutes back, and the
            // load removes exactly those.
            if (file != young)
                QVERIFY(
                    stale.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
        const QByteArray before = translationBytes();
        QVERIFY(startWindow());
        QVERIFY(!QFile::exists(left));
        QVERIFY(!QFile::exists(marks));
        QVERIFY(QFile::exists(young)); // a write of another window may still be under way
        // Removing the leftovers leaves the translated file itself untouched.
        QCOMPARE(translationBytes(), before);
    }

    void ctrlQQuitsAsExitDoes()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        // Ctrl+Q saves the current row as the bookmark, as Exit does, so the settings hold "7".
        grid()->SetRow(7);
        QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_window->isVisible());
        QCOMPARE(
            ReadProfileValue(m_job->settings(), QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QString()),
            QStringLiteral("7"));
    }

    void theGuideOpensFromTheHelpMenu()
    {
        m_job->writeSettings();
        QVERIFY(startWindow());
        QList<QUrl> opened;
        // The interceptor records each URL the window tries to open.
        UrlOpener::setInterceptor([&opened](const QUrl& url) {
            opened << url;
            return false; // as when no program takes it
        });
        m_window->findChild<QAction*>(QStringLiteral("menGuide"))->trigger();
        UrlOpener::setInterceptor(nullptr);
        // The fixture's folders hold no guide, or one no program opened: either way the user is told.
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.contains(QStringLiteral("user guide")));
        // No URL when no guide file was found, and one when the window tried to open it.
        QVERIFY(opened.size() <= 1);
    }
};

QTEST_MAIN(JobOpeningTest)
#include "tst_jobopening.moc"
