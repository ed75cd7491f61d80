#include "job/MemoryBudget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quillby::MemoryBudget {

qint64 neededToLoad(qint64 originalBytes, qint64 translatedBytes)
{
    // Peaks of the load of 120 MB language files: 7.8 times the original, and 4.6 times a
    // translated file, with some room.
    return 8 * originalBytes + 5 * translatedBytes;
}

qint64 availableBytes()
{
    // Linux tells what it can give without swapping out; other systems are not asked.
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    // Its size reads as 0: read until the end instead.
    const QList<QByteArray> lines = info.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

QString refusal(const Job& job, qint64 available)
{
    if (available < 0)
        return QString();
    const auto sizeOf = [](const QString& path) { return Job::isChosen(path) ? QFileInfo(path).size() : 0; };
    const qint64 needed = neededToLoad(sizeOf(job.OriginalFile), sizeOf(job.TranslationFile));
    if (needed <= available)
        return QString();
    const QLocale locale;
    return QCoreApplication::translate("MemoryBudget",
                                       "Loading this job would need about %1 of memory, and the computer has %2 "
                                       "free, so it was not loaded: the computer would slow to a crawl. Close other "
                                       "programs and load it again.",
                                       "JobTooLarge")
        .arg(locale.formattedDataSize(needed), locale.formattedDataSize(available));
}

} // namespace quillby::MemoryBudget
