/*
 * Checks that FileIdentity::same tells whether two paths name one file. The paths may differ by
 * spelling, by a symbolic link or a chain of them, or by a hard link, and a different or absent
 * file must not match. Each row builds a fresh temporary folder holding a.lng, b.lng and a folder
 * sub, turns its second path into a link when the row asks, and compares the two paths in both
 * argument orders. A second test covers dangling links and empty paths.
 */
#include "TestFiles.h"

#include "ini/FileIdentity.h"
#include "ini/PlatformFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace quillby;

// Built twice, as the file layer is: with device and inode, and with Qt's paths alone.
class FileIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void tellsOneFileUnderManyNames_data()
    {
        QTest::addColumn<QString>("other"); // how the second path names a.lng, or another file
        QTest::addColumn<bool>("same");
        QTest::newRow("the same path") << "a.lng" << true;
        QTest::newRow("another spelling") << "sub/../a.lng" << true;
        QTest::newRow("a link") << "link" << true;
        QTest::newRow("a link to a link") << "link to link" << true;
        // A hard link shares the file but not the path, so it counts as the same file only when
        // the build compares device and inode; with Qt's paths alone the two names differ.
        QTest::newRow("a hard link") << "hard link" << bool(QUILLBY_POSIX_FILE_IO);
        QTest::newRow("another file") << "b.lng" << false;
        QTest::newRow("a file not there") << "c.lng" << false;
    }

    void tellsOneFileUnderManyNames()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.lng"));
        QVERIFY(test::writeBytes(a, "[A]\r\n"));
        QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("b.lng")), "[A]\r\n"));
        // The folder must exist for sub/../a.lng to pass through it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QString path = dir.filePath(other);
        // Every row naming a link swaps the path for second.lng, made as that link; link targets
        // are relative and resolve against the folder holding the link.
        if (other.contains(QStringLiteral("link"))) {
#ifndef Q_OS_UNIX
            QSKIP("links need privileges elsewhere");
#else
            path = dir.filePath(QStringLiteral("second.lng"));
            if (other == QStringLiteral("hard link")) {
                QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(path).constData()), 0);
            } else if (other == QStringLiteral("link")) {
                QVERIFY(QFile::link(QStringLiteral("a.lng"), path));
            } else {
                // Builds the chain second.lng to first.lng to a.lng.
                QVERIFY(QFile::link(QStringLiteral("a.lng"), dir.filePath(QStringLiteral("first.lng"))));
                QVERIFY(QFile::link(QStringLiteral("first.lng"), path));
            }
#endif
        }
        // Both orders are checked so that same stays symmetric.
        QCOMPARE(FileIdentity::same(a, path), same);
        QCOMPARE(FileIdentity::same(path, a), same);
    }

    // A file not made yet is the one a link to its path would make.
    void aDanglingLinkIsTheFileItWouldMake()
    {
#ifndef Q_OS_UNIX
        QSKIP("links need privileges elsewhere");
#endif
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.lng"));
        const QString link = dir.filePath(QStringLiteral("link.lng"));
        QVERIFY(QFile::link(QStringLiteral("missing.lng"), link));
        QVERIFY(FileIdentity::same(link, missing));
        QVERIFY(FileIdentity::same(dir.filePath(QStringLiteral("./missing.lng")), missing));
        QVERIFY(!FileIdentity::same(link, dir.filePath(QStringLiteral("other.lng"))));
        // Two empty paths name no file and so are never the same.
        QVERIFY(!FileIdentity::same(QString(), QString()));
    }
};

QTEST_GUILESS_MAIN(FileIdentityTest)
#include "tst_fileidentity.moc"
