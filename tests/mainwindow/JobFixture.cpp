/*
 * Builds a test environment for the translator window: the constructor writes sample original,
 * translation and reference files, writeSettings points a settings file at them, and start
 * launches a window from that environment. start returns the window only once it is shown and its
 * job is loaded. translationWithLine derives altered translation texts, and typeInCell edits one
 * grid cell through the keyboard.
 */
#include "JobFixture.h"

#include <QLineEdit>
#include <QtTest>

namespace quillby::test {

// The sample includes a comment line and an "[Empty]" section with no keys.
const QByteArray JobFixture::OriginalBytes = "; Sample\r\n"
                                             "[General]\r\n"
                                             "Title=Main window\r\n"
                                             "OK=OK\r\n"
                                             "Cancel=Cancel\r\n"
                                             "[Empty]\r\n"
                                             "[Menu]\r\n"
                                             "Open=Open file\r\n"
                                             "Save=Save file\r\n";

const QByteArray JobFixture::TranslationBytes = "[General]\r\n"
                                                "Title=Finestra principale\r\n"
                                                "OK=OK\r\n"
                                                "[Menu]\r\n"
                                                "Open=Apri file\r\n";

const QByteArray JobFixture::ReferenceBytes = "[General]\r\n"
                                              "Title=Hauptfenster\r\n"
                                              "[Menu]\r\n"
                                              "Open=Datei \xC3\xB6"
                                              "ffnen\r\n";

JobFixture::JobFixture()
{
    writeBytes(original(), OriginalBytes);
    writeBytes(translation(), TranslationBytes);
    writeBytes(reference(), ReferenceBytes);
}

void JobFixture::writeSettings(const QByteArray& extraLines) const
{
    // Any extraLines are appended after the three path keys, so they land in the frmTranslator
    // section unless they open a new one.
    const QByteArray text = "[frmTranslator]\r\nOriginal=" + original().toUtf8() +
                            "\r\nTrans=" + translation().toUtf8() + "\r\nAlt=" + reference().toUtf8() + "\r\n" +
                            extraLines;
    writeBytes(settings(), text);
}

frmTranslator::Environment JobFixture::environment() const
{
    return {settings(), path(QStringLiteral("instance.lock")), m_dir.path(), recoveryFolder(), memoryFile};
}

// Each step must succeed in order, and any failure yields nullptr instead of a window.
std::unique_ptr<frmTranslator> JobFixture::start() const
{
    auto window = std::make_unique<frmTranslator>();
    if (!window->startUp(environment()))
        return nullptr;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] { return window->JobLoaded(); }))
        return nullptr;
    return window;
}

QByteArray JobFixture::translationWithLine(const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = TranslationBytes;
    const qsizetype at = bytes.indexOf(from);
    // A `from` ending in CRLF is kept and `to` goes after it; otherwise `from` is replaced. For
    // example, from "OK=OK\r\n" with to "X=Y\r\n" adds a line after OK.
    return from.endsWith("\r\n") ? bytes.insert(at + from.size(), to) : bytes.replace(at, from.size(), to);
}

void typeInCell(Grid& grid, int row, const QString& text)
{
    QVERIFY(grid.SetRow(row));
    grid.SetFocus();
    QTRY_VERIFY(grid.hasFocus());
    // The first character typed into the grid opens the QLineEdit editor that the rest is typed
    // into.
    QTest::keyClicks(&grid, text.left(1));
    QLineEdit* editor = nullptr;
    QTRY_VERIFY((editor = grid.findChild<QLineEdit*>()));
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits the edit, and the cell is done once the editor is gone.
    QTRY_VERIFY(!grid.findChild<QLineEdit*>());
}

} // namespace quillby::test
