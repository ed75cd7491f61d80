#pragma once

#include <QByteArray>
#include <QString>

namespace quillby::test {

// Reads a whole file; an unreadable file gives an empty array.
QByteArray readBytes(const QString& path);

// Writes bytes to a file, replacing it; returns false when it could not.
bool writeBytes(const QString& path, const QByteArray& bytes);

// A translated file of at least `size` bytes, in lines like the program writes:
// "[General]" and then Key0=Translated text number 0, Key1=..., with CRLF endings.
QByteArray translatedFile(qsizetype size);

// Path of a file in the fixture folder.
QString fixturePath(const QString& name);

// A readable line-by-line account of where two byte arrays differ, for failure messages.
// Empty when they are equal.
QString describeDifference(const QByteArray& expected, const QByteArray& actual);

} // namespace quillby::test

// Compares two byte arrays and fails the test with a readable diff when they differ.
#define QUILLBY_COMPARE_BYTES(actual, expected)                                                                        \
    do {                                                                                                               \
        const QString quillbyDiff_ = quillby::test::describeDifference((expected), (actual));                          \
        if (!quillbyDiff_.isEmpty())                                                                                   \
            QFAIL(qPrintable(quillbyDiff_));                                                                           \
    } while (false)
