/*
 * File helpers for tests: whole-file reads and writes, a generated translated file, fixture paths
 * from the QUILLBY_FIXTURES build define, and the line diff that QUILLBY_COMPARE_BYTES reports.
 */
#include "TestFiles.h"

#include <QFile>
#include <QList>

namespace quillby::test {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, not only a failed open.
    return file.write(bytes) == bytes.size();
}

QByteArray translatedFile(qsizetype size)
{
    QByteArray bytes("[General]\r\n");
    // Whole lines are appended until size is reached, so the result can overshoot by one line.
    // With size 0 it is just the 11-byte header.
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "Key" + QByteArray::number(i) + "=Translated text number " + QByteArray::number(i) + "\r\n";
    return bytes;
}

QString fixturePath(const QString& name)
{
    // QUILLBY_FIXTURES must be a string literal, since it is joined with "/" at compile time.
    return QString::fromUtf8(QUILLBY_FIXTURES "/") + name;
}

namespace {

// Splits after each LF so that line endings stay visible in the report.
QList<QByteArray> splitKeepingEnds(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            lines.append(bytes.mid(start, i - start + 1));
            start = i + 1;
        }
    }
    // A last piece without LF is kept as its own line.
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

QString show(const QByteArray& line)
{
    QString out;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        // CR and LF are shown as escapes so that line endings stay visible. Other control bytes
        // and bytes from 0x7f up become two hex digits, so a UTF-8 "é" shows as \xc3\xa9.
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (u < 0x20 || u >= 0x7f)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

} // namespace

QString describeDifference(const QByteArray& expected, const QByteArray& actual)
{
    if (expected == actual)
        return {};
    const QList<QByteArray> want = splitKeepingEnds(expected);
    const QList<QByteArray> got = splitKeepingEnds(actual);
    QString report =
        QStringLiteral("bytes differ (expected %1, actual %2 bytes)\n").arg(expected.size()).arg(actual.size());
    const qsizetype lines = std::max(want.size(), got.size());
    int shown = 0;
    // Lines are paired by index, and a missing line counts as empty, so one inserted line makes
    // every later line differ. At most 20 differing lines are shown.
    for (qsizetype i = 0; i < lines && shown < 20; ++i) {
        const QByteArray a = i < want.size() ? want[i] : QByteArray();
        const QByteArray b = i < got.size() ? got[i] : QByteArray();
        if (a == b)
            continue;
        // Line numbers are reported from 1.
        report += QStringLiteral("  line %1\n    - %2\n    + %3\n").arg(i + 1).arg(show(a), show(b));
        ++shown;
    }
    return report;
}

} // namespace quillby::test
