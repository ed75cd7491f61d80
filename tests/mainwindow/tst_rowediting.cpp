#include "JobFixture.h"
#include "MessageRecorder.h"

#include "app/MessageBox.h"
#include "grid/Grid.h"
#include "job/SectionTree.h"
#include "mainwindow/RowEditing.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

// Rows of the fixture job: 1 [General], 2 Title, 3 OK, 4 Cancel, 5 [Empty], 6 [Menu], 7 Open, 8 Save.
class RowEditingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<JobFixture> m_job;
    std::unique_ptr<frmTranslator> m_window;
    std::unique_ptr<test::MessageRecorder> m_recorder;

    Grid* grid() const { return m_window->grid(); }
    QPlainTextEdit* box() const { return m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtTrans")); }
    QWidget* editor() const { return grid()->findChild<QLineEdit*>(); }
    QByteArray translationBytes() const { return test::readBytes(m_job->translation()); }

    // The fixture's translated file with one line replaced, or one line added after another.
    static QByteArray withLine(const QByteArray& from, const QByteArray& to)
    {
        QByteArray bytes = JobFixture::TranslationBytes;
        const qsizetype at = bytes.indexOf(from);
        return from.endsWith("\r\n") ? bytes.insert(at + from.size(), to) : bytes.replace(at, from.size(), to);
    }

    void typeInCell(int row, const QString& text)
    {
        QVERIFY(grid()->SetRow(row));
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClicks(grid(), text.left(1)); // opens the editor, which takes the rest
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), text.mid(1));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
    }

    void focusBox()
    {
        box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box()->hasFocus());
    }

private slots:
    void init()
    {
        m_recorder = std::make_unique<test::MessageRecorder>();
        m_job = std::make_unique<JobFixture>();
        m_job->writeSettings();
        m_window = m_job->start();
        QVERIFY(m_window);
    }

    void cleanup()
    {
        if (m_window)
            m_window->close();
        m_window.reset();
        QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_job.reset();
        m_recorder.reset();
    }

    void enterInACellWritesAtOnce_data()
    {
        QTest::addColumn<bool>("moveAfterEnter");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("nextRow");

        QTest::newRow("replace, move on") << true << 2 << withLine("Finestra principale", "Titolo") << 3;
        QTest::newRow("replace, move off") << false << 2 << withLine("Finestra principale", "Titolo") << 2;
        QTest::newRow("new key, last row stays") << true << 8 << withLine("Open=Apri file\r\n", "Save=Titolo\r\n") << 8;
    }

    void enterInACellWritesAtOnce()
    {
        QFETCH(bool, moveAfterEnter);
        QFETCH(int, row);
        QFETCH(QByteArray, expected);
        QFETCH(int, nextRow);
        if (!moveAfterEnter)
            m_window->findChild<QAction*>(QStringLiteral("menMoveDown"))->trigger();

        typeInCell(row, QStringLiteral("Titolo"));
        QUILLBY_COMPARE_BYTES(translationBytes(), expected);
        QCOMPARE(grid()->TextMatrix(row, 1), QStringLiteral("Titolo"));
        QCOMPARE(grid()->table()->cellAt(row, 1).foreColour, RowColours::EditedColour);
        QTRY_COMPARE(grid()->Row(), nextRow);
        QCOMPARE(box()->toPlainText(), grid()->TextMatrix(nextRow, 1));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void anUnchangedEditWritesNothing()
    {
        QVERIFY(grid()->SetRow(3));
        QTest::keyClick(grid(), Qt::Key_F2);
        QTRY_VERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour, RowColours::UntranslatedColour);
    }

    void aSectionRowIsEmptiedAgain()
    {
        typeInCell(5, QStringLiteral("x"));
        QCOMPARE(grid()->TextMatrix(5, 1), QString());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void theOriginalColumnCannotBeEdited()
    {
        grid()->setCurrentIndex(grid()->table()->index(1, 0));
        QTest::keyClicks(grid(), QStringLiteral("x"));
        QTest::keyClick(grid(), Qt::Key_F2);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                           grid()->visualRect(grid()->table()->index(1, 0)).center());
        QVERIFY(!editor());
        QCOMPARE(grid()->TextMatrix(2, 0), QStringLiteral("Main window"));
    }

    void panesFollowTheCurrentRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("reference");
        QTest::newRow("key") << 2 << "General\\Title"
                             << "Main window"
                             << "Hauptfenster";
        QTest::newRow("non-ASCII reference") << 7 << "Menu\\Open"
                                             << "Open file" << QStringLiteral(u"Datei öffnen");
        QTest::newRow("no reference") << 3 << "General\\OK"
                                      << "OK"
                                      << "";
        QTest::newRow("section") << 6 << "Menu"
                                 << "[Menu]"
                                 << "";
    }

    void panesFollowTheCurrentRow()
    {
        QFETCH(int, row);
        QVERIFY(grid()->SetRow(row));
        QTEST(m_window->findChild<QLabel*>(QStringLiteral("LabelPath"))->text(), "path");
        QTEST(m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtOriginal"))->toPlainText(), "original");
        QCOMPARE(box()->toPlainText(), grid()->TextMatrix(row, 1));
        QTEST(m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"))->text(), "reference");
        auto* tree = m_window->findChild<QTreeView*>(QStringLiteral("TV"));
        QCOMPARE(m_window->sectionTree()->nodeOfIndex(tree->currentIndex()), row);
        const bool keyRow = !m_window->sectionTree()->isRoot(row);
        QCOMPARE(m_window->rowEditing()->CurrentKey().isEmpty(), !keyRow);
    }

    void clickingATreeNodeMovesTheRowAndKeepsTheFocus()
    {
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        auto* tree = m_window->findChild<QTreeView*>(QStringLiteral("TV"));
        QTRY_VERIFY(tree->isVisible());
        tree->expandAll();
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        const QModelIndex node = m_window->sectionTree()->indexOfNode(7);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(node).center());
        QTRY_COMPARE(grid()->Row(), 7);
        QVERIFY(tree->hasFocus());
        QCOMPARE(box()->toPlainText(), QStringLiteral("Apri file"));
    }

    void escapeInTheBoxRestores()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("zzz"));
        QTest::keyClick(box(), Qt::Key_Escape);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Finestra principale"));
        QCOMPARE(box()->textCursor().position(), box()->toPlainText().size());
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void enterInTheBoxCommitsAndFocusesTheGrid()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo")); // replaces the selected text
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(box()->toPlainText(), QStringLiteral("Titolo"));
        QUILLBY_COMPARE_BYTES(translationBytes(), withLine("Finestra principale", "Titolo"));
        QCOMPARE(grid()->table()->cellAt(2, 1).foreColour, RowColours::EditedColour);
    }

    void leavingTheBoxCommitsToTheRowTypedFor()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo"));
        QVERIFY(grid()->SetRow(4)); // as Find would, while the box still has the focus
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), withLine("Finestra principale", "Titolo"));
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("Titolo"));
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Cancel"));
    }

    void emptyingTheBoxAndLeavingWritesNothing()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClick(box(), Qt::Key_Delete);
        QVERIFY(box()->toPlainText().isEmpty());
        grid()->SetFocus();
        QTRY_VERIFY(grid()->hasFocus());
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
    }

    void aFailedWriteIsNeverShownAsSaved_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("read-only file") << true << "Titolo";
        QTest::newRow("line break") << false << "Riga uno\nRiga due";
    }

    void aFailedWriteIsNeverShownAsSaved()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        if (readOnly)
            QVERIFY(QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(grid()->SetRow(2));
        focusBox();
        box()->insertPlainText(text); // as a paste would
        QTest::keyClick(box(), Qt::Key_Return);
        QTRY_VERIFY(grid()->hasFocus());

        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.contains(m_job->translation()));
        QCOMPARE(m_recorder->messages[0].icon, QMessageBox::Critical);
        QUILLBY_COMPARE_BYTES(translationBytes(), JobFixture::TranslationBytes);
        QVERIFY(grid()->table()->cellAt(2, 1).foreColour != RowColours::EditedColour);
        QCOMPARE(grid()->TextMatrix(2, 1), text); // kept, to be fixed or copied
    }

    void resetColorsAsksThenReloads_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes") << QMessageBox::Yes;
    }

    void resetColorsAsksThenReloads()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        typeInCell(3, QStringLiteral("Va bene"));
        QVERIFY(grid()->SetRow(7));
        m_recorder->answer = answer;
        m_window->findChild<QAction*>(QStringLiteral("menReset"))->trigger();

        QCOMPARE(m_recorder->messages.size(), 1);
        const MessageBox::Message& asked = m_recorder->messages[0];
        QCOMPARE(asked.text, QStringLiteral("Reset grid colors?"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::No);
        QCOMPARE(asked.icon, QMessageBox::Warning);
        const bool reloaded = answer == QMessageBox::Yes;
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("Va bene"));
        QCOMPARE(grid()->table()->cellAt(3, 1).foreColour,
                 reloaded ? RowColours::DefaultColour : RowColours::EditedColour);
        // A reload comes back to the bookmark (none is stored here), not to the row of the moment.
        QCOMPARE(grid()->Row(), reloaded ? 2 : 7);
    }

    void reloadingKeepsAnOpenCellEdit()
    {
        QVERIFY(grid()->SetRow(4));
        QTest::keyClicks(grid(), QStringLiteral("A"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("nnulla"));
        m_window->LoadFile();
        QCOMPARE(grid()->TextMatrix(4, 1), QStringLiteral("Annulla"));
        QUILLBY_COMPARE_BYTES(translationBytes(), withLine("OK=OK\r\n", "Cancel=Annulla\r\n"));
    }

    void closingCommitsAnOpenCellEdit()
    {
        QVERIFY(grid()->SetRow(4));
        QTest::keyClicks(grid(), QStringLiteral("A"));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("nnulla"));
        m_window->close();
        QUILLBY_COMPARE_BYTES(translationBytes(), withLine("OK=OK\r\n", "Cancel=Annulla\r\n"));
    }

    void closingCommitsWhatIsStillTyped()
    {
        QVERIFY(grid()->SetRow(2));
        focusBox();
        QTest::keyClicks(box(), QStringLiteral("Titolo"));
        m_window->close();
        QUILLBY_COMPARE_BYTES(translationBytes(), withLine("Finestra principale", "Titolo"));
    }
};

QTEST_MAIN(RowEditingTest)
#include "tst_rowediting.moc"
