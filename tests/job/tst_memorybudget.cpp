/*
 * Tests MemoryBudget: refusal compares what a job's file sizes need with the memory available and
 * returns an empty string when the job may load, otherwise a message that names the amount needed.
 */
#include "TestFiles.h"

#include "job/JobReader.h"
#include "job/MemoryBudget.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

class MemoryBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void refusesOnlyWhatDoesNotFit_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("refused");
        // The job: a 1,000-byte original and a 2,000-byte translated file need 18,000 bytes.
        QTest::newRow("room to spare") << qint64(1'000'000) << false;
        // Exactly the needed amount is enough; one byte less is refused.
        QTest::newRow("just enough") << qint64(18'000) << false;
        QTest::newRow("too little") << qint64(17'999) << true;
        // -1 means the amount is unknown, and then nothing is refused.
        QTest::newRow("the system does not say") << qint64(-1) << false;
    }

    void refusesOnlyWhatDoesNotFit()
    {
        QFETCH(qint64, available);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const Job job{dir.filePath(QStringLiteral("en.lng")), dir.filePath(QStringLiteral("it.lng")),
                      Job::unchosenPath()};
        QVERIFY(test::writeBytes(job.OriginalFile, QByteArray(1000, 'a')));
        QVERIFY(test::writeBytes(job.TranslationFile, QByteArray(2000, 'b')));
        const QString refusal = MemoryBudget::refusal(job, available);
        QCOMPARE(!refusal.isEmpty(), refused);
        if (refused)
            QVERIFY2(refusal.contains(QLocale().formattedDataSize(18'000)), qPrintable(refusal));
    }

    void aJobWithoutItsTranslatedFileNeedsTheOriginalsShare()
    {
        const Job job{QStringLiteral("/nowhere/en.lng"), Job::unchosenPath(), Job::unchosenPath()};
        // A missing original has no size and the translated file is unchosen, so even 0 bytes
        // available is enough.
        QVERIFY(MemoryBudget::refusal(job, 0).isEmpty()); // a missing file has no size
        // With no translated file, 100 bytes of original need 800.
        QCOMPARE(MemoryBudget::neededToLoad(100, 0), qint64(800));
    }

    void theSystemSaysWhatItHas()
    {
#ifdef Q_OS_LINUX
        // Only Linux has to report a positive amount; other systems skip the check.
        QVERIFY(MemoryBudget::availableBytes() > 0);
#else
        QSKIP("only Linux is asked");
#endif
    }
};

QTEST_GUILESS_MAIN(MemoryBudgetTest)
#include "tst_memorybudget.moc"
