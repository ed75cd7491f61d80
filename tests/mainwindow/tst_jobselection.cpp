/*
 * Tests the Select Files dialog (frmSetup) on its own and the main window's handling of the three
 * job paths chosen through it: the original, the translated file and the reference. Each test
 * works on the fixture job from WindowTest's m_job. A fresh FileDialogRecorder answers each browse
 * request from its answers queue and records the request, and m_recorder captures message boxes
 * and supplies their answers. Window tests write the settings and start the window through
 * start(), then open the dialog from the menSetup action with selectJob(), whose callback fills in
 * the open dialog and closes it. Afterwards they check the job, the grid, model resets and the
 * bytes on disk.
 */
#include "FileDialogRecorder.h"
#include "ModalDriver.h"
#include "WindowTest.h"

#include "app/Twips.h"
#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "job/JobStore.h"
#include "job/frmSetup.h"
#include "localisation/InterfaceLanguages.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// A second translation file with CRLF line ends and no Open or Save entry under [Menu]. Its Title
// differs from the fixture, so a row 2 showing "Fenêtre principale" proves that a load read this
// file and not the fixture's translation.
const QByteArray OtherTranslationBytes = "[General]\r\n"
                                         "Title=Fenêtre principale\r\n"
                                         "[Menu]\r\n"
                                         "Save=Enregistrer\r\n";

// Path box by index, matching the browse buttons' order: 0 original, 1 translated, 2 reference. It
// returns null when no box has that name, and callers use the result unchecked.
QLineEdit* fileName(QWidget& dialog, int index)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("txtFileName%1").arg(index));
}

// Looks a push button up by object name; callers dereference the result without a null check, so a
// renamed button crashes the test rather than failing it.
QPushButton* button(QWidget& dialog, const QString& name)
{
    return dialog.findChild<QPushButton*>(name);
}

// Replaces the whole text with real key events, so the box reacts as it would to a user. An empty
// text only clears the box, as the "empty" row of the original test needs. A text holding Return
// would press the default button, which is why one test uses setText instead.
void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// Rows of the fixture job: 1 [General], 2 Title, 3 OK, 4 Cancel, 5 [Empty], 6 [Menu], 7 Open, 8 Save.
class JobSelectionTest : public test::WindowTest
{
    Q_OBJECT

private:
    // Created in init and dropped in cleanup, so queued answers and recorded requests never leak
    // from one test into the next. Each browse takes the next answer in order, and an empty answer
    // acts as a cancelled pick.
    std::unique_ptr<test::FileDialogRecorder> m_files;

    // Starts a window on the fixture job, with row 7 current and, when given, the bookmark stored.
    [[nodiscard]] bool start(const QByteArray& extraSettings = QByteArray())
    {
        // The settings must be on disk before startWindow, since the window reads them as it
        // starts. Making row 7 current is what the bookmark checks later expect to find stored as
        // 7. The result is false if either step fails.
        m_job->writeSettings(extraSettings);
        return startWindow() && grid()->SetRow(7);
    }

    // Chooses Select Job and lets work fill in the dialog and close it.
    static bool selectJob(frmTranslator& window, std::function<void(frmSetup&)> work)
    {
        // Built before the action fires, so it is in place when the dialog opens. After trigger
        // returns, ran reports whether work was given the dialog, so a dialog that never opened
        // fails the caller's QVERIFY.
        test::ModalDriver<frmSetup> driver(std::move(work));
        window.findChild<QAction*>(QStringLiteral("menSetup"))->trigger();
        return driver.ran;
    }

private slots:
    // The base init comes first because it provides m_job. SetSettingsFile then points profile
    // writes such as LastPath and Bookmark at the job's settings file, where the tests read them
    // back.
    void init()
    {
        WindowTest::init();
        m_files = std::make_unique<test::FileDialogRecorder>();
        SetSettingsFile(m_job->settings());
    }

    // The window is torn down by the base cleanup before the recorder goes, so nothing can browse
    // through a recorder that no longer exists.
    void cleanup()
    {
        WindowTest::cleanup();
        m_files.reset();
    }

    // One row per control, with its expected caption and its geometry in twips. The path boxes
    // have an empty caption because their text is checked against "Select" instead.
    void theDialogAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("txtFileName0") << "txtFileName0"
                                      << "" << QRect(180, 90, 4965, 330);
        QTest::newRow("txtFileName1") << "txtFileName1"
                                      << "" << QRect(180, 540, 4965, 330);
        QTest::newRow("txtFileName2") << "txtFileName2"
                                      << "" << QRect(180, 990, 4965, 330);
        QTest::newRow("cmdOpenFile0") << "cmdOpenFile0"
                                      << "Original..." << QRect(5265, 90, 1185, 330);
        QTest::newRow("cmdOpenFile1") << "cmdOpenFile1"
                                      << "Translated..." << QRect(5265, 540, 1185, 330);
        QTest::newRow("cmdOpenFile2") << "cmdOpenFile2"
                                      << "Reference..." << QRect(5265, 990, 1185, 330);
        QTest::newRow("cmdCancel") << "cmdCancel"
                                   << "Cancel" << QRect(3915, 1530, 1185, 330);
        QTest::newRow("cmdOK") << "cmdOK"
                               << "OK" << QRect(5265, 1530, 1185, 330);
    }

    // Every row also checks the dialog-wide properties: the title, a fixed size (minimum equal to
    // maximum), modality, and the absence of close, minimise, maximise and system-menu hints. The
    // dialog can therefore only end through its own buttons or keys.
    void theDialogAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        frmSetup dialog(Job{}, m_job->path(QString()));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Files"));
        QCOMPARE(dialog.size(), QSize(Twips::toPixelsX(6645), Twips::toPixelsY(2010)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.isModal());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowSystemMenuHint)));

        auto* control = dialog.findChild<QWidget*>(name);
        QVERIFY(control);
        // The expected rectangle goes through the same twips conversion as the size check above,
        // so the test holds at any screen resolution.
        QCOMPARE(control->geometry(), Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
        if (auto* box = qobject_cast<QLineEdit*>(control)) {
            // The dialog was built with an empty Job, so each box shows the text it has when no
            // path was ever chosen.
            QCOMPARE(box->text(), QStringLiteral("Select")); // a path never chosen
        } else {
            auto* pushButton = qobject_cast<QPushButton*>(control);
            QCOMPARE(pushButton->text(), caption);
            QCOMPARE(pushButton->font().family(), QStringLiteral("Arial"));
            QCOMPARE(pushButton->font().pointSizeF(), 8.25);
            QCOMPARE(pushButton->isDefault(), name == QStringLiteral("cmdOK"));
        }
    }

    // A two-entry language file: the dialog title and cmdOpenFile1, each under its own key in
    // [frmSetup].
    void theDialogSpeaksTheInterfaceLanguage()
    {
        const QString file = m_job->path(QStringLiteral("Italiano.lng"));
        QVERIFY(test::writeBytes(file, "[frmSetup]\r\nfrmSetup=Seleziona i file\r\ncmdOpenFile1=&Tradotto...\r\n"));
        InterfaceLanguages::SetInterfaceLanguageFile(file);
        frmSetup dialog(Job{}, m_job->path(QString()));
        // The language is cleared before any assertion, yet the translated texts remain. This
        // shows the dialog takes its texts once, when it is constructed.
        InterfaceLanguages::SetInterfaceLanguageFile(QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Seleziona i file"));
        QCOMPARE(button(dialog, QStringLiteral("cmdOpenFile1"))->text(), QStringLiteral("&Tradotto..."));
        // A control with no entry in the language file keeps its English caption.
        QCOMPARE(button(dialog, QStringLiteral("cmdOpenFile2"))->text(), QStringLiteral("Reference..."));
        QCOMPARE(fileName(dialog, 1)->text(), QStringLiteral("Select"));
    }

    // Escape is sent to a box and to the dialog itself; neither closes it, and result() stays 0.
    void escapeDoesNotCloseTheDialog()
    {
        frmSetup dialog(Job{}, m_job->path(QString()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(fileName(dialog, 1), Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QTest::keyClick(fileName(dialog, 1), Qt::Key_Return); // the default button is OK
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // browsed is the number of file-dialog requests the key press causes. A result of -1 marks a
    // row whose dialog must stay open.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result"); // -1: the dialog stays open
        QTest::addColumn<int>("browsed");
        QTest::newRow("a path box") << "txtFileName1" << int(QDialog::Accepted) << 0;
        QTest::newRow("OK") << "cmdOK" << int(QDialog::Accepted) << 0;
        QTest::newRow("Cancel") << "cmdCancel" << int(QDialog::Rejected) << 0;
        // Return on a focused browse button presses that button: it browses once instead of
        // accepting.
        QTest::newRow("Original...") << "cmdOpenFile0" << -1 << 1;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, focused);
        QFETCH(int, result);
        frmSetup dialog(Job{}, m_job->path(QString()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* target = dialog.findChild<QWidget*>(focused);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        // One empty answer is queued so that a browse is answered as cancelled; rows that never
        // browse leave it unused.
        m_files->answers = {QString()};
        QTest::keyClick(target, Qt::Key_Return);
        // QTEST compares against the current row's "browsed" column.
        QTEST(int(m_files->requests.size()), "browsed");
        QCOMPARE(dialog.isVisible(), result == -1);
        if (result != -1)
            QCOMPARE(dialog.result(), result);
        // Back in a box, Enter is OK's again.
        if (result == -1) {
            fileName(dialog, 0)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(fileName(dialog, 0)->hasFocus());
            QTest::keyClick(fileName(dialog, 0), Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    // The settings start with an unrelated entry. The check that they end up as exactly these
    // bytes plus an appended [Common] section proves the pick is added without disturbing what is
    // already there.
    void browsingFillsTheBoxAndRemembersThePick()
    {
        const QByteArray settings = "[frmTranslator]\r\nOriginal=x\r\n";
        QVERIFY(test::writeBytes(m_job->settings(), settings));
        // "/app/folder/" is the folder the first browse must start in.
        frmSetup dialog(Job{}, QStringLiteral("/app/folder/"));
        const QString picked = m_job->path(QStringLiteral("Italian.lng"));

        // Three answers for three browses: cancelled, a pick padded with spaces, and cancelled
        // again. The box then shows the pick without the spaces, so the answer is trimmed before
        // use.
        m_files->answers = {QString(), QStringLiteral("  ") + picked + QStringLiteral(" "), QString()};
        QTest::mouseClick(button(dialog, QStringLiteral("cmdOpenFile1")), Qt::LeftButton); // cancelled
        QCOMPARE(fileName(dialog, 1)->text(), QStringLiteral("Select"));
        // A cancelled browse writes nothing to the settings.
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->settings()), settings);

        QTest::mouseClick(button(dialog, QStringLiteral("cmdOpenFile1")), Qt::LeftButton);
        QCOMPARE(fileName(dialog, 1)->text(), picked);
        const QByteArray remembered = settings + "[Common]\r\nLastPath=" + picked.toUtf8() + "\r\n";
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->settings()), remembered);

        QTest::mouseClick(button(dialog, QStringLiteral("cmdOpenFile2")), Qt::LeftButton); // cancelled
        QCOMPARE(fileName(dialog, 2)->text(), QStringLiteral("Select"));
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->settings()), remembered);

        // One request per click, cancelled or not.
        QCOMPARE(m_files->requests.size(), 3);
        const QStringList filters = {
            QStringLiteral("Language Files (*.nls,*.lng,*.lang,*.ln,*.txt) (*.nls *.lng *.lang *.ln *.txt)"),
            QStringLiteral("INI Files (*.ini) (*.ini)"), QStringLiteral("All Files (*.*) (*)")};
        // All three requests share the same owner, title and filters, with the language-file
        // filter preselected and the filter details hidden.
        for (const OpenFileDialog::Request& request : std::as_const(m_files->requests)) {
            QCOMPARE(request.owner, &dialog);
            QCOMPARE(request.title, QStringLiteral("Open File"));
            QCOMPARE(request.filters, filters);
            QCOMPARE(request.selectedFilter, filters.constFirst());
            QVERIFY(request.options.testFlag(QFileDialog::HideNameFilterDetails));
        }
        QCOMPARE(m_files->requests[0].startPath, QStringLiteral("/app/folder/"));
        QCOMPARE(m_files->requests[1].startPath, QStringLiteral("/app/folder/")); // a cancel remembers nothing
        // After the pick, the next browse starts at the remembered LastPath instead of the
        // dialog's folder.
        QCOMPARE(m_files->requests[2].startPath, picked);
        QVERIFY(m_recorder->messages.isEmpty());
        // Browsing only fills the boxes; the dialog's job keeps its previous paths until OK.
        QCOMPARE(dialog.job().TranslationFile, QStringLiteral("Select")); // nothing taken before OK
    }

    void okTakesThePathsAndLoadsAgain_data()
    {
        // Clicking OK and pressing Return in a box must have the same effect.
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click") << false;
        QTest::newRow("enter") << true;
    }

    void okTakesThePathsAndLoadsAgain()
    {
        QFETCH(bool, byEnter);
        const QString other = m_job->path(QStringLiteral("fr.lng"));
        QVERIFY(test::writeBytes(other, OtherTranslationBytes));
        QVERIFY(start());
        // Each modelReset of the grid's table counts as one load of the job.
        QSignalSpy loads(grid()->table(), &QAbstractItemModel::modelReset);

        const bool ran = selectJob(*m_window, [&](frmSetup& dialog) {
            QCOMPARE(fileName(dialog, 0)->text(), m_job->original());
            QCOMPARE(fileName(dialog, 1)->text(), m_job->translation());
            QCOMPARE(fileName(dialog, 2)->text(), m_job->reference());
            retype(fileName(dialog, 1), other);
            // A reference path that names no file is accepted without a message, as the check on
            // ReferenceFile below and the empty message list show.
            retype(fileName(dialog, 2), QStringLiteral("no such file"));
            if (byEnter)
                QTest::keyClick(fileName(dialog, 2), Qt::Key_Return);
            else
                QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QVERIFY(ran);
        QCOMPARE(m_window->job().OriginalFile, m_job->original());
        QCOMPARE(m_window->job().TranslationFile, other);
        QCOMPARE(m_window->job().ReferenceFile, QStringLiteral("no such file"));
        // OK loads the job exactly once.
        QCOMPARE(loads.count(), 1);
        // Row 2 now shows the Title from OtherTranslationBytes, so the load read the new
        // translated file.
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Fenêtre principale"));
        QCOMPARE(grid()->TextMatrix(7, 1), QStringLiteral("Open file"));
        QCOMPARE(grid()->Row(), 7); // the bookmark written when the dialog opened
        QCOMPARE(
            ReadProfileValue(m_job->settings(), QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QString()),
            QStringLiteral("7"));
        // The offscreen platform activates no window once the dialog has gone: the grid is the
        // window's focus, which it gets back on activation.
        QCOMPARE(m_window->focusWidget(), grid());
        QVERIFY(m_recorder->messages.isEmpty());

        // The new paths reach the settings at exit.
        m_window->close();
        QCOMPARE(
            ReadProfileValue(m_job->settings(), QStringLiteral("frmTranslator"), QStringLiteral("Trans"), QString()),
            other);
    }

    void anOriginalThatIsNoFileKeepsThePreviousAndSaysSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("missing file") << "gone.lng";
        QTest::newRow("folder") << ".";
        QTest::newRow("Select") << "Select";
        QTest::newRow("empty") << "";
    }

    // Each row puts something that is not a file into the original box; the previous original
    // stays and a warning says so.
    void anOriginalThatIsNoFileKeepsThePreviousAndSaysSo()
    {
        QFETCH(QString, typed);
        // The empty text and "Select" are typed as they are. The other names are joined to the
        // job's folder, so the message can be matched against the exact path that was typed.
        const QString path = typed.isEmpty() || typed == QStringLiteral("Select") ? typed : m_job->path(typed);
        QVERIFY(start());
        QVERIFY(grid()->SetRow(3));
        // An edit on row 3 turns the cell to EditedColour. After OK, its DefaultColour shows the
        // job was loaded again even though the original was refused.
        QTest::keyClicks(grid(), QStringLiteral("V")); // an edit, so that a load shows
        QTest::keyClick(grid()->findChild<QLineEdit*>(), Qt::Key_Return);
        QTRY_COMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::EditedColour);

        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, 0), path);
            // Changing the reference at the same time shows that the other paths are still taken
            // while the original is refused.
            retype(fileName(dialog, 2), m_job->path(QStringLiteral("fr.lng")));
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        }));
        QCOMPARE(m_window->job().OriginalFile, m_job->original());
        QCOMPARE(m_window->job().ReferenceFile, m_job->path(QStringLiteral("fr.lng")));
        QCOMPARE(m_recorder->messages.size(), 1);
        const MessageBox::Message& message = m_recorder->messages.constFirst();
        // The warning quotes the refused path in double quotes and also names the original it
        // kept.
        QVERIFY2(message.text.contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(message.text));
        QVERIFY(message.text.contains(m_job->original()));
        QVERIFY(message.text.contains(QStringLiteral("previous original is kept")));
        QCOMPARE(message.icon, QMessageBox::Warning);
        // Loaded again all the same: the edit colour is gone.
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::DefaultColour);
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("V"));
    }

    // A Replaced row keeps its colour only until the job is read again, so its DefaultColour after
    // OK proves that OK reloads even when no path changed.
    void okWithThePathsUnchangedReloadsWithoutAWord()
    {
        QVERIFY(start());
        // A row in a state that only this run gives it; a reload would read it as translated.
        QVERIFY(m_window->jobStore()->setTranslation(2, m_window->jobStore()->row(2).translation, RowState::Replaced));
        QSignalSpy loads(grid()->table(), &QAbstractItemModel::modelReset);
        QVERIFY(selectJob(*m_window, [](frmSetup& dialog) {
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        }));
        QCOMPARE(loads.count(), 1);
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::DefaultColour);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    // The fixture settings are overwritten with a bare [frmTranslator] section, so the window
    // starts with no stored paths and its original is "Select".
    void anUnchosenOriginalLeftAsItIsSaysNothing()
    {
        m_job->writeSettings();
        QVERIFY(test::writeBytes(m_job->settings(), "[frmTranslator]\r\n"));
        QVERIFY(startWindow());
        QVERIFY(selectJob(*m_window, [](frmSetup& dialog) {
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        }));
        // Unlike typing "Select" over a real original in the test above, keeping the unchosen
        // original raises no warning.
        QCOMPARE(m_window->job().OriginalFile, QStringLiteral("Select"));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void cancelChangesNothingButTheBookmark()
    {
        // The stored bookmark starts at 2 and row 7 is made current, so any change to 7 in the
        // settings comes from the dialog opening.
        QVERIFY(start("Bookmark=2\r\n"));
        QVERIFY(grid()->SetRow(7));
        // A row in a state that only this run gives it; a reload would read it as translated.
        QVERIFY(m_window->jobStore()->setTranslation(2, m_window->jobStore()->row(2).translation, RowState::Replaced));
        QSignalSpy loads(grid()->table(), &QAbstractItemModel::modelReset);
        const QByteArray before = test::readBytes(m_job->settings());

        // One answer for the single browse on cmdOpenFile2.
        m_files->answers = {m_job->path(QStringLiteral("picked.lng"))};
        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, 1), QStringLiteral("typed.lng"));
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOpenFile2")), Qt::LeftButton);
            QTest::mouseClick(button(dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        }));
        // Cancel discards both the typed translated path and the picked reference: nothing is
        // loaded, and the Replaced colour below survives.
        QCOMPARE(loads.count(), 0);
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
        QCOMPARE(m_window->job().ReferenceFile, m_job->reference());
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::ReplacedColour);
        // The settings differ from before in only two ways: the bookmark now records row 7, and
        // LastPath holds the browse pick, written even though the dialog was then cancelled.
        QByteArray expected = before;
        expected.replace("Bookmark=2\r\n", "Bookmark=7\r\n");
        expected += "[Common]\r\nLastPath=" + m_job->path(QStringLiteral("picked.lng")).toUtf8() + "\r\n";
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->settings()), expected);
    }

    // Rows whose write failed would be lost by the load: declining keeps the job that is shown.
    void rowsNotSavedAskOnceBeforeThePathsChange_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("declined") << false;
        QTest::newRow("agreed") << true;
    }

    void rowsNotSavedAskOnceBeforeThePathsChange()
    {
        QFETCH(bool, agree);
        const QString other = m_job->path(QStringLiteral("fr.lng"));
        QVERIFY(test::writeBytes(other, OtherTranslationBytes));
        QVERIFY(start());
        // With the translated file read-only, the edit of row 2 cannot be written, so the row ends
        // up NotSaved.
        QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner));
        QVERIFY(grid()->SetRow(2));
        grid()->SetFocus();
        QTest::keyClicks(grid(), QStringLiteral("T"));
        QTRY_VERIFY(grid()->findChild<QLineEdit*>());
        QTest::keyClick(grid()->findChild<QLineEdit*>(), Qt::Key_Return);
        QTRY_COMPARE(m_window->jobStore()->row(2).state, RowState::NotSaved);
        // Write permission is restored before the dialog opens. The unchanged bytes at the end
        // therefore show that changing paths did not write the row again, whether the user agreed
        // or declined.
        QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Drops the messages from the failed write, so the count below covers only the question
        // asked on OK.
        m_recorder->messages.clear();

        m_recorder->answer = agree ? QMessageBox::Yes : QMessageBox::No;
        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, 1), other);
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        }));
        // Exactly one Yes/No question, asked once for all unsaved rows.
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(m_recorder->messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // Agreeing loads the new file; declining keeps both the window's job and the store's job
        // on the old file, with the typed "T" still shown.
        const QString shown = agree ? other : m_job->translation();
        QCOMPARE(m_window->job().TranslationFile, shown);
        QCOMPARE(m_window->jobStore()->job().TranslationFile, shown);
        QCOMPARE(grid()->TextMatrix(2, 1), agree ? QStringLiteral("Fenêtre principale") : QStringLiteral("T"));
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->translation()), JobFixture::TranslationBytes);
    }

    // Text typed into txtTrans on row 4 is still in the box, not yet committed, when the
    // translated path is changed.
    void typedTextGoesToTheFileItWasTypedFor()
    {
        const QString other = m_job->path(QStringLiteral("fr.lng"));
        QVERIFY(test::writeBytes(other, OtherTranslationBytes));
        QVERIFY(start());
        QVERIFY(grid()->SetRow(4));
        auto* box = m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtTrans"));
        box->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("Annulla"));

        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, 1), other);
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        }));
        QByteArray expected = JobFixture::TranslationBytes;
        // The typed Cancel entry is inserted into the old translated file right after its OK line,
        // while the new file is left byte for byte.
        expected.replace("OK=OK\r\n", "OK=OK\r\nCancel=Annulla\r\n");
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->translation()), expected);
        QUILLBY_COMPARE_BYTES(test::readBytes(other), OtherTranslationBytes);
        // After the load, row 4 no longer shows the typed text.
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Cancel"));
    }
    // Every edit is written to the translated file at once: one that is the original or the
    // reference is refused, and the dialog stays open for another choice. The settings file,
    // written at exit, is none of the job's files either.
    void aFileThatIsAnotherOfTheJobsFilesIsRefused_data()
    {
        QTest::addColumn<int>("box");
        // Going by the row names, en.lng is the original, de.lng the reference and quillby.ini the
        // settings file.
        QTest::addColumn<QString>("typed"); // a name in the job's folder, or "link": a link to the original
        QTest::addColumn<QString>("words");
        QTest::newRow("translated is the original") << 1 << "en.lng"
                                                    << "Choose another translated file.";
        // The link has a different name from the original, so it is refused only because the check
        // follows the link to the file itself.
        QTest::newRow("translated links to the original") << 1 << "link"
                                                          << "Choose another translated file.";
        QTest::newRow("translated is the reference") << 1 << "de.lng"
                                                     << "Choose another translated file.";
        QTest::newRow("reference is the settings file") << 2 << "quillby.ini"
                                                        << "settings file";
    }

    void aFileThatIsAnotherOfTheJobsFilesIsRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, words);
        QVERIFY(start());
        // The "link" row replaces the path with a symbolic link, named it-link.lng, that points at
        // the original.
        QString path = m_job->path(typed);
        if (typed == QStringLiteral("link")) {
            path = m_job->path(QStringLiteral("it-link.lng"));
            QVERIFY(QFile::link(m_job->original(), path));
        }
        QSignalSpy loads(grid()->table(), &QAbstractItemModel::modelReset);

        bool openAfterOK = false;
        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, box), path);
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
            // Recorded before Cancel, to show that OK left the dialog open after the refusal.
            openAfterOK = dialog.isVisible();
            QTest::mouseClick(button(dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        }));
        QVERIFY(openAfterOK);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(m_window->job().TranslationFile, m_job->translation());
        QCOMPARE(m_window->job().ReferenceFile, m_job->reference());
        QCOMPARE(m_recorder->messages.size(), 1);
        const QString text = m_recorder->messages[0].text;
        // The message names the path with native separators and the kind of file it clashes with.
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)) && text.contains(words), qPrintable(text));
        QCOMPARE(m_recorder->messages[0].icon, QMessageBox::Warning);
    }

    // A job stored with the original as its translated file opens, but no edit reaches the file.
    void aJobWhoseTranslatedFileIsTheOriginalOpensReadOnly()
    {
        // Stored settings in which the translated path is the original itself.
        QVERIFY(test::writeBytes(m_job->settings(), "[frmTranslator]\r\nOriginal=" + m_job->original().toUtf8() +
                                                        "\r\nTrans=" + m_job->original().toUtf8() + "\r\n"));
        const QDir folder(m_job->path(QString()));
        // The .lng names, hidden ones included, are listed before the start, so the final
        // comparison can show that no extra file was created beside the job's files.
        const QStringList files = folder.entryList({QStringLiteral("*.lng")}, QDir::AllEntries | QDir::Hidden);
        QVERIFY(startWindow());
        QCOMPARE(m_recorder->messages.size(), 1);
        const QString text = m_recorder->messages[0].text;
        // A single message at start names the original, says it opens read-only, and points to the
        // Select Job menu exactly once.
        QVERIFY2(text.contains(QDir::toNativeSeparators(m_job->original())) &&
                     text.contains(QStringLiteral("read-only")) &&
                     text.count(QStringLiteral("File \u2192 Select Job")) == 1,
                 qPrintable(text));
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Main window"));

        // The edit is refused a write, so the row becomes NotSaved; the Yes answer lets the window
        // close despite the unsaved row.
        test::typeInCell(*grid(), 2, QStringLiteral("Titolo"));
        QTRY_COMPARE(m_window->jobStore()->row(2).state, RowState::NotSaved);
        m_recorder->answer = QMessageBox::Yes;
        closeWindow();
        // The original's bytes are unchanged and the folder holds the same .lng files as before.
        QUILLBY_COMPARE_BYTES(test::readBytes(m_job->original()), JobFixture::OriginalBytes);
        QCOMPARE(folder.entryList({QStringLiteral("*.lng")}, QDir::AllEntries | QDir::Hidden), files);
    }
    // The settings keep the job's three paths together: a path they cannot keep exactly is
    // refused, and the whole job stays as it was.
    void aPathTheSettingsCannotKeepIsRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed"); // a name in the job's folder
        QTest::addColumn<bool>("ansiSettings");
        QTest::addColumn<QString>("words");
        QTest::newRow("line break in the translated path") << 1 << "it\nnuovo.lng" << false << "line break";
        QTest::newRow("line break in the reference path") << 2 << "de\r.lng" << false << "line break";
        // A path letter that a Windows-1252 settings file cannot hold.
        QTest::newRow("a letter a Windows-1252 settings file lacks")
            << 1 << QStringLiteral("\u0434.lng") << true << "cannot keep the path";
    }

    void aPathTheSettingsCannotKeepIsRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(bool, ansiSettings);
        QFETCH(QString, words);
        // The literal is split so the hex escape ends after its two digits; otherwise the
        // following letter would be read as part of the escape.
        QVERIFY(start(ansiSettings ? QByteArray("LangFile=Fran\xE7"
                                                "ais\r\n")
                                   : QByteArray()));
        const QString other = m_job->path(QStringLiteral("fr-en.lng"));
        // The new original is a real file, so any refusal comes from the bad path in the other box
        // alone.
        QVERIFY(test::writeBytes(other, JobFixture::OriginalBytes));
        QSignalSpy loads(grid()->table(), &QAbstractItemModel::modelReset);

        bool openAfterOK = false;
        QVERIFY(selectJob(*m_window, [&](frmSetup& dialog) {
            retype(fileName(dialog, 0), other);
            fileName(dialog, box)->setText(m_job->path(typed)); // typing Enter would end the dialog
            QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
            openAfterOK = dialog.isVisible();
            QTest::mouseClick(button(dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        }));
        QVERIFY(openAfterOK);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(m_recorder->messages.size(), 1);
        const QString text = m_recorder->messages[0].text;
        QVERIFY2(text.contains(words) && text.contains(QStringLiteral("Rename the file")), qPrintable(text));

        closeWindow();
        // Reads a [frmTranslator] value back from the settings file after the window has closed,
        // with an empty default.
        auto stored = [&](const char* key) {
            return ReadProfileValue(m_job->settings(), QStringLiteral("frmTranslator"), QString::fromLatin1(key), {});
        };
        // Even the valid new original was not stored: the job's three paths stay together as they
        // were.
        QCOMPARE(stored("Original"), m_job->original());
        QCOMPARE(stored("Trans"), m_job->translation());
        QCOMPARE(stored("Alt"), m_job->reference());
    }
};

// QTEST_MAIN supplies main(), creates the application object and runs every private slot in order.
// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(JobSelectionTest)
#include "tst_jobselection.moc"
