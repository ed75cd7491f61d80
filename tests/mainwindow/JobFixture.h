#pragma once

#include "TestFiles.h"

#include "grid/Grid.h"
#include "mainwindow/frmTranslator.h"

#include <QTemporaryDir>

#include <memory>

namespace quillby::test {

// A small job and a settings file in a temporary folder, and main windows started on them.
class JobFixture
{
public:
    JobFixture();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString original() const { return path(QStringLiteral("en.lng")); }
    QString translation() const { return path(QStringLiteral("it.lng")); }
    QString reference() const { return path(QStringLiteral("de.lng")); }
    QString settings() const { return path(QStringLiteral("quillby.ini")); }
    QString recoveryFolder() const { return path(QStringLiteral("recovery")); }

    // Writes a settings file that points at the job, with extra lines for section frmTranslator.
    void writeSettings(const QByteArray& extraLines = QByteArray()) const;

    frmTranslator::Environment environment() const;

    // Creates, loads and shows a window and waits until the job is loaded.
    std::unique_ptr<frmTranslator> start() const;

    // The fixture's translated file with one line replaced, or one line added after another
    // (when `from` ends with its line break).
    static QByteArray translationWithLine(const QByteArray& from, const QByteArray& to);

    // The translation memory windows started here use; "" for none.
    QString memoryFile;

    static const QByteArray OriginalBytes;
    static const QByteArray TranslationBytes;
    static const QByteArray ReferenceBytes;

private:
    QTemporaryDir m_dir;
};

// Types text into a row's translation cell as a user does (the first key opens the editor,
// which takes the rest) and presses Enter.
void typeInCell(Grid& grid, int row, const QString& text);

} // namespace quillby::test
