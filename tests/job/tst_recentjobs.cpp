/*
 * Tests RecentJobs, the list of recently opened jobs. add puts a job at the top, moves a repeated
 * job there instead of listing it twice, keeps ten at most, ignores jobs with an unchosen
 * translated file and stores absolute paths. write and read round-trip the list through a settings
 * file without changing its other sections, and read drops blank or repeated entries of a
 * hand-edited list.
 */
#include "TestFiles.h"

#include "ini/ProfileAccess.h"
#include "job/RecentJobs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// The reference defaults to unchosen, as most tests need no reference.
Job job(const QString& original, const QString& translated, const QString& reference = Job::unchosenPath())
{
    return Job{original, translated, reference};
}

QStringList names(const char* spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '));
}

// Only file names are compared, so the expected lists need not contain the temporary directory.
QStringList translatedFiles(const RecentJobs& recent)
{
    QStringList files;
    for (const Job& each : recent.jobs())
        files << QFileInfo(each.TranslationFile).fileName();
    return files;
}

} // namespace

class RecentJobsTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheNewestFirstAndEachJobOnce_data()
    {
        QTest::addColumn<QStringList>("added"); // translated files, each with en.lng as its original
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("newest first") << names("a b c") << names("c b a");
        // Adding a again moves it to the top rather than listing it twice.
        QTest::newRow("a job again moves to the top") << names("a b c a") << names("a c b");
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QString::number(i);
        // Twelve jobs are added; only the ten newest remain, newest first.
        QTest::newRow("beyond ten the oldest go") << twelve << names("12 11 10 9 8 7 6 5 4 3");
        // "Select" is passed as it is, not joined to the directory, so it reads as an unchosen
        // translated file.
        QTest::newRow("an unchosen translated file is no job") << names("a Select") << names("a");
    }

    void keepsTheNewestFirstAndEachJobOnce()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("quillby.ini"));
        RecentJobs recent;
        for (const QString& name : added)
            recent.add(job(dir.filePath(QStringLiteral("en.lng")),
                           name == QLatin1String("Select") ? name : dir.filePath(name)));
        QCOMPARE(translatedFiles(recent), listed);

        // What is written is what the next start reads.
        QVERIFY(recent.write(settings));
        QCOMPARE(translatedFiles(RecentJobs::read(settings)), listed);
    }

    void keepsPathsAbsoluteAndTheReferenceApart()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        // Relative names resolve against the temporary directory while the jobs are added; the old
        // directory is restored before the checks.
        QVERIFY(QDir::setCurrent(dir.path()));
        RecentJobs recent;
        recent.add(job(QStringLiteral("en.lng"), QStringLiteral("it.lng")));
        recent.add(job(QStringLiteral("en.lng"), QStringLiteral("it.lng"), QStringLiteral("de.lng")));
        QVERIFY(QDir::setCurrent(before));

        // The same two files with a reference are another job.
        QCOMPARE(recent.jobs().size(), 2);
        // The newest job, the one with a reference, is first, and its reference is stored
        // absolute.
        QCOMPARE(recent.jobs()[0].ReferenceFile, dir.filePath(QStringLiteral("de.lng")));
        QCOMPARE(recent.jobs()[1].OriginalFile, dir.filePath(QStringLiteral("en.lng")));
        QCOMPARE(recent.jobs()[1].ReferenceFile, Job::unchosenPath());
        // The caption shows the translated file name, an arrow, then the original's name.
        QCOMPARE(RecentJobs::caption(recent.jobs()[0]), QStringLiteral("it.lng \u2190 en.lng"));
    }

    void readsAHandEditedListWithoutGapsOrRepeats()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("quillby.ini"));
        // Entry 1 has an empty Alt, entry 2 an empty Trans, entry 3 repeats entry 1 with
        // Alt=Select, and numbers 4 to 6 are missing; only entries 1 and 7 are read back.
        QVERIFY(test::writeBytes(settings, "[frmTranslator]\r\nOriginal=/p/en.lng\r\n"
                                           "[Recent Jobs]\r\n"
                                           "Original1=/p/en.lng\r\nTrans1=/p/it.lng\r\nAlt1=\r\n"
                                           "Original2=/p/en.lng\r\nTrans2=\r\n"
                                           "Original3=/p/en.lng\r\nTrans3=/p/it.lng\r\nAlt3=Select\r\n"
                                           "Original7=/q/en.lng\r\nTrans7=/q/fr.lng\r\nAlt7=/q/de.lng\r\n"));
        const RecentJobs recent = RecentJobs::read(settings);
        QCOMPARE(recent.jobs().size(), 2);
        QCOMPARE(recent.jobs()[0].TranslationFile, QStringLiteral("/p/it.lng"));
        QCOMPARE(recent.jobs()[0].ReferenceFile, Job::unchosenPath());
        QCOMPARE(recent.jobs()[1].ReferenceFile, QStringLiteral("/q/de.lng"));

        // Writing the list back leaves the rest of the settings as they were.
        QVERIFY(recent.write(settings));
        // The frmTranslator section written by hand is still there after the list is written.
        QCOMPARE(ReadProfileValue(settings, QStringLiteral("frmTranslator"), QStringLiteral("Original"), QString()),
                 QStringLiteral("/p/en.lng"));
        QCOMPARE(RecentJobs::read(settings).jobs().size(), 2);
    }
};

QTEST_GUILESS_MAIN(RecentJobsTest)
#include "tst_recentjobs.moc"
