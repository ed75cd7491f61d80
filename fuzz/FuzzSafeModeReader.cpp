// Feeds arbitrary files to the safe-mode reader and checks every lookup against the literal
// rescan it stands in for.
#include "ReferenceRescan.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The rescan costs sections x keys x lines; small files find the same faults.
    if (size > 2048)
        return 0;
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("translation.lng"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return 0;
    out.close();
    const QString difference = quillby::test::differenceFromRescan(file, bytes);
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "safe-mode reader disagrees with the rescan: %s\n", qPrintable(difference));
        std::abort();
    }
    return 0;
}
