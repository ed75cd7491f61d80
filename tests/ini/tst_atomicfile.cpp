/*
 * Tests AtomicFile::write, which puts new bytes at a path by replacing the file rather than
 * writing into it, and removeStaleTemporaries, which deletes hidden leftovers of interrupted
 * writes. The cases cover keeping owner and mode, the umask on new files, following or refusing
 * symbolic links, refusing non-regular files, the failures FailingFolder arranges, a writer killed
 * mid-write, and which leftovers count as stale. Most tests finish by comparing the folder
 * listing, with hidden entries, so a stray temporary fails them. Unix-only cases skip elsewhere,
 * and builds with QUILLBY_QT_FILE_IO skip what Qt's file API cannot do.
 */
#include "FailingFolder.h"
#include "TestFiles.h"

#include "ini/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quillby;
using test::WriteFailure;

class AtomicFileTest : public QObject
{
    Q_OBJECT

private slots:
    void createsAFileAndLeavesNothingElse();
    void replacingKeepsOwnerAndMode_data();
    void replacingKeepsOwnerAndMode();
    void newFileFollowsTheUmask();
    void writesThroughASymbolicLink();
    void aLinkItMayNotFollowIsRefused_data();
    void aLinkItMayNotFollowIsRefused();
    void refusesToReplaceWhatIsNotARegularFile_data();
    void refusesToReplaceWhatIsNotARegularFile();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void aKilledWriteLeavesTheOldFileOrTheNewAndNothingElse();
    void removesOnlyItsOwnStaleTemporaries_data();
    void removesOnlyItsOwnStaleTemporaries();
};

void AtomicFileTest::createsAFileAndLeavesNothingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    // The second write replaces the first. The listing, with hidden entries included, shows that
    // no temporary survived either write.
    QVERIFY(AtomicFile::write(path, QByteArray("[S]\r\n")));
    QVERIFY(AtomicFile::write(path, QByteArray("[T]\r\n")));
    QCOMPARE(test::readBytes(path), QByteArray("[T]\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("new.ini")});
}

void AtomicFileTest::replacingKeepsOwnerAndMode_data()
{
    // The setgid row checks the special bits, and the write-only row checks that a file its owner
    // cannot read keeps its mode.
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("otherOwner");

    QTest::newRow("owner only") << 0600u << false;
    QTest::newRow("group may read") << 0640u << false;
    QTest::newRow("everyone may write") << 0666u << false;
    QTest::newRow("setgid") << 02664u << false;
    QTest::newRow("write only") << 0200u << false;
    QTest::newRow("owned by another user") << 0640u << true;
}

void AtomicFileTest::replacingKeepsOwnerAndMode()
{
#ifndef Q_OS_UNIX
    QSKIP("owners and mode bits are a Unix matter");
#else
    QFETCH(uint, mode);
    QFETCH(bool, otherOwner);
#ifdef QUILLBY_QT_FILE_IO
    if (otherOwner || (mode & 07000) != 0)
        QSKIP("Qt cannot set a file's owner, group, setuid or setgid");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(test::writeBytes(path, QByteArray("old")));
    // Giving the file away needs root. As any other user the row is skipped rather than failed.
    if (otherOwner) {
        if (::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0); // nobody, nogroup
    }
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    // Confirms the starting mode, so a later mismatch can only come from the write.
    QCOMPARE(uint(before.st_mode & 07777), mode);

    const Result result = AtomicFile::write(path, QByteArray("new"));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written in place
    QCOMPARE(uint(after.st_mode & 07777), mode);
    // Owner and group must carry over to the new inode too.
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(::chmod(name.constData(), 0600), 0); // a write-only file is unreadable to its owner
    QCOMPARE(test::readBytes(path), QByteArray("new"));
#endif
}

void AtomicFileTest::newFileFollowsTheUmask()
{
#ifndef Q_OS_UNIX
    QSKIP("the umask is a Unix matter");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    // Mask 027 clears group write and every bit for others, so the new file is expected at 0640.
    // The old mask is restored before any check can fail and return early.
    const mode_t old = ::umask(027);
    const Result result = AtomicFile::write(path, QByteArray("new"));
    ::umask(old);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(uint(info.st_mode & 07777), 0640u);
#endif
}

void AtomicFileTest::writesThroughASymbolicLink()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links need privileges elsewhere");
#endif
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    QVERIFY(test::writeBytes(target, QByteArray("old")));
    QVERIFY(QFile::link(target, link));

    // Writing through the link replaces the target's content and leaves the link itself in place.
    QVERIFY(AtomicFile::write(link, QByteArray("new")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(test::readBytes(target), QByteArray("new"));
}

void AtomicFileTest::aLinkItMayNotFollowIsRefused_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void AtomicFileTest::aLinkItMayNotFollowIsRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links need privileges elsewhere");
#endif
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString target = dir.filePath(QStringLiteral("elsewhere/notes.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    if (targetExists)
        QVERIFY(test::writeBytes(target, QByteArray("old")));
    // The link holds a relative target, which resolves against the link's own folder.
    QVERIFY(QFile::link(QStringLiteral("elsewhere/notes.txt"), link));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // With Links::Refuse the write must fail, name the link and say why, and leave the link, the
    // target and both folders as they were. For a dangling link the target must still not be
    // created.
    const Result result = AtomicFile::write(link, QByteArray("new"), AtomicFile::Links::Refuse);
    QVERIFY(!result);
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(link)) && result.error().contains(QStringLiteral("link")),
             qPrintable(result.error()));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(test::readBytes(target), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("elsewhere"))).entryList(QDir::Files | QDir::Hidden),
             targetExists ? QStringList{QStringLiteral("notes.txt")} : QStringList());
}

void AtomicFileTest::refusesToReplaceWhatIsNotARegularFile_data()
{
    QTest::addColumn<bool>("throughALink");

    QTest::newRow("fifo") << false;
    QTest::newRow("link to a fifo") << true;
}

void AtomicFileTest::refusesToReplaceWhatIsNotARegularFile()
{
#ifndef Q_OS_UNIX
    QSKIP("fifos are a Unix matter");
#else
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A fifo is not a regular file and must be refused, whether it is named directly or reached
    // through a link.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QString path = fifo;
    if (throughALink) {
        path = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(fifo, path));
    }
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    const Result result = AtomicFile::write(path, QByteArray("new"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QStringLiteral("not a regular file")), qPrintable(result.error()));
    struct stat info = {};
    // lstat looks at the fifo itself, which must still be a fifo after the refusal.
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entries);
#endif
}

void AtomicFileTest::failedWriteLeavesTheOldFile_data()
{
    // Each row pairs a failure with the text its error must contain. spare is the room left on a
    // full disk, so 4096 lets part of the file be written before space runs out.
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("spare"); // room left on a full disk
    QTest::addColumn<QString>("reason");

    const QString noSpace = QStringLiteral("No space left on device");
    QTest::newRow("read-only file") << WriteFailure::ReadOnlyFile << qsizetype(100) << qint64(0)
                                    << QStringLiteral("read-only");
    QTest::newRow("read-only folder") << WriteFailure::ReadOnlyFolder << qsizetype(100) << qint64(0)
                                      << QStringLiteral("Permission denied");
    QTest::newRow("vanished folder") << WriteFailure::VanishedFolder << qsizetype(100) << qint64(0)
                                     << QStringLiteral("No such file");
    QTest::newRow("a folder in its place")
        << WriteFailure::PathIsFolder << qsizetype(100) << qint64(0) << QStringLiteral("it is a folder");
    // A small file may sit in a write buffer until the last moment.
    QTest::newRow("full disk, a small file") << WriteFailure::FullDisk << qsizetype(9784) << qint64(0) << noSpace;
    QTest::newRow("full disk, room for part of the file")
        << WriteFailure::FullDisk << qsizetype(9784) << qint64(4096) << noSpace;
    QTest::newRow("full disk, a file larger than a write buffer")
        << WriteFailure::FullDisk << qsizetype(40000) << qint64(0) << noSpace;
}

void AtomicFileTest::failedWriteLeavesTheOldFile()
{
    QFETCH(WriteFailure, failure);
    QFETCH(qsizetype, size);
    QFETCH(qint64, spare);
    QFETCH(QString, reason);
    // FailingFolder sets up the failure. arrange returns a reason when it cannot do so on this
    // system, and the test is then skipped.
    test::FailingFolder folder(failure, spare);
    const QString path = folder.filePath(QStringLiteral("job.ini"));
    const QByteArray old = test::translatedFile(size);
    if (const QString whyNot = folder.arrange(QStringLiteral("job.ini"), old); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));
    const QStringList entries = folder.entries();

    // The new content is the old one plus a line, so a half-written or replaced file would differ
    // from old.
    const Result result = AtomicFile::write(path, old + "Added=A line more\r\n");
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
    // When a folder has taken the path or the folder has vanished, there is no file to compare.
    if (QFileInfo(path).isFile())
        QUILLBY_COMPARE_BYTES(test::readBytes(path), old);
    // The failed write must leave no temporary behind.
    QCOMPARE(folder.entries(), entries);
}

void AtomicFileTest::aKilledWriteLeavesTheOldFileOrTheNewAndNothingElse()
{
#if !defined(Q_OS_UNIX) || defined(QUILLBY_QT_FILE_IO)
    QSKIP("kills a writing process, which needs fork(); Qt's own saving names its file from the start");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("it.lng"));
    // At 4 MiB a write takes long enough for kills to land at different points in it.
    const QByteArray before(4 * 1024 * 1024, 'a');
    const QByteArray after(4 * 1024 * 1024, 'b');
    QVERIFY(test::writeBytes(path, before));
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        QVERIFY(test::writeBytes(path, before));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child writes over and over and never returns. Only the kill ends it.
            for (;;)
                (void)AtomicFile::write(path, after);
        }
        // From the very start of the first write to well into the later ones.
        ::usleep(useconds_t(round * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QByteArray now = test::readBytes(path);
        // The file must be wholly the old bytes or wholly the new, whichever moment the kill
        // struck.
        QVERIFY2(now == before || now == after, qPrintable(QStringLiteral("round %1: a torn file").arg(round)));
        // The counts are only reported. Neither is required to be above zero.
        ++(now == before ? sawOld : sawNew);
        // The new file has a name only from the moment it is complete until the rename: a kill
        // just then leaves a whole copy, which the next load removes.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name != QLatin1String("it.lng"))
                QCOMPARE(test::readBytes(dir.filePath(name)), after);
        }
        // An age of zero makes any leftover stale at once, so the listing must come back to the
        // one file.
        AtomicFile::removeStaleTemporaries(path, std::chrono::seconds(0));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("it.lng")});
    }
    qInfo("old %d, new %d", sawOld, sawNew);
#endif
}

void AtomicFileTest::removesOnlyItsOwnStaleTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");
    // Only a plain file named as this path's temporary, with a dot, the file's name and a
    // three-character lowercase suffix, and old enough is removed. Upper case, another length,
    // another file's name, a folder or a link with the same form are all kept.
    QTest::newRow("a killed write's") << ".it.lng.k3x" << 120 << true;
    QTest::newRow("one that may still be written") << ".it.lng.k3x" << 5 << false;
    QTest::newRow("another file's") << ".de.lng.k3x" << 120 << false;
    QTest::newRow("not our digits") << ".it.lng.K3X" << 120 << false;
    QTest::newRow("too long to be ours") << ".it.lng.k3x9a" << 120 << false;
    QTest::newRow("the user's backup") << ".it.lng.bak~" << 120 << false;
    QTest::newRow("a folder") << ".it.lng.dir" << 120 << false;
    QTest::newRow("a link") << ".it.lng.lnk" << 120 << false;
}

void AtomicFileTest::removesOnlyItsOwnStaleTemporaries()
{
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("it.lng"));
    QVERIFY(test::writeBytes(path, "[S]\r\nk=v\r\n"));
    const QString left = dir.filePath(name);
    const QString elsewhere = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(test::writeBytes(elsewhere, "mine"));
    // The leftover is made a folder, a link to notes.txt, or a plain file, according to its
    // suffix.
    if (name.endsWith(QLatin1String(".dir")))
        QVERIFY(QDir().mkpath(left));
    else if (name.endsWith(QLatin1String(".lnk")))
        QVERIFY(QFile::link(elsewhere, left));
    else
        QVERIFY(test::writeBytes(left, "half"));
    // Age is set through the modification time. Links are left alone, because opening one would
    // reach notes.txt. A folder cannot be opened as a file and keeps its present time.
    if (!name.endsWith(QLatin1String(".lnk"))) {
        QFile file(left);
        QVERIFY(file.open(QIODevice::ReadWrite) || QFileInfo(left).isDir());
        if (file.isOpen())
            QVERIFY(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }

    // The return value is the number of entries removed.
    QCOMPARE(AtomicFile::removeStaleTemporaries(path), removed ? 1 : 0);
    // isSymLink also catches a link whose target check through exists would be misleading.
    QCOMPARE(QFileInfo::exists(left) || QFileInfo(left).isSymLink(), !removed);
    // Neither the file itself nor the link's target may be touched.
    QCOMPARE(test::readBytes(path), QByteArray("[S]\r\nk=v\r\n"));
    QCOMPARE(test::readBytes(elsewhere), QByteArray("mine"));
}

QTEST_APPLESS_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"
