#include "FailingFolder.h"
#include "TestFiles.h"

#include "ini/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

class AtomicFileTest : public QObject
{
    Q_OBJECT

private slots:
    void createsAFileAndLeavesNothingElse();
    void replacingKeepsPermissions_data();
    void replacingKeepsPermissions();
    void writesThroughASymbolicLink();
    void fullDiskLeavesTheFileAndSaysWhy();
};

void AtomicFileTest::createsAFileAndLeavesNothingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    QVERIFY(AtomicFile::write(path, QByteArray("[S]\r\n")));
    QVERIFY(AtomicFile::write(path, QByteArray("[T]\r\n")));
    QCOMPARE(test::readBytes(path), QByteArray("[T]\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("new.ini")});
}

void AtomicFileTest::replacingKeepsPermissions_data()
{
    QTest::addColumn<QFileDevice::Permissions>("permissions");

    QTest::newRow("owner only") << (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("group may read") << (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QTest::newRow("everyone may write") << (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

void AtomicFileTest::replacingKeepsPermissions()
{
#ifndef Q_OS_UNIX
    QSKIP("permission bits are a Unix matter");
#endif
    QFETCH(QFileDevice::Permissions, permissions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(test::writeBytes(path, QByteArray("old")));
    QVERIFY(QFile::setPermissions(path, permissions | QFileDevice::ReadUser | QFileDevice::WriteUser));
    const QFileDevice::Permissions before = QFileInfo(path).permissions();

    const Result result = AtomicFile::write(path, QByteArray("new"));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(test::readBytes(path), QByteArray("new"));
    QCOMPARE(QFileInfo(path).permissions(), before);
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

    QVERIFY(AtomicFile::write(link, QByteArray("new")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(test::readBytes(target), QByteArray("new"));
}

void AtomicFileTest::fullDiskLeavesTheFileAndSaysWhy()
{
    test::FailingFolder folder;
    const QByteArray bytes("[General]\r\nTitle=Main\r\n");
    if (const QString skip = folder.arrange(test::WriteFailure::FullDisk, QStringLiteral("job.ini"), bytes);
        !skip.isEmpty())
        QSKIP(qPrintable(skip));
    const QStringList entries = folder.entries();
    const QString path = folder.filePath(QStringLiteral("job.ini"));

    const Result result = AtomicFile::write(path, QByteArray("[General]\r\nTitle=Changed\r\n"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QStringLiteral("No space left")), qPrintable(result.error()));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
    QCOMPARE(folder.entries(), entries);
}

QTEST_APPLESS_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"
