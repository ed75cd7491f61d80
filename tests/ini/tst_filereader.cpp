/*
 * Exercises FileReader::read and FileReader::readUnlessSame against files made in a temporary
 * folder. read must give back exact bytes and treat every kind of absent path as success with
 * existed false. It must refuse folders, pipes and devices with an error naming the path and the
 * kind. Its limit applies to the bytes actually read, not to the size the file reports.
 * readUnlessSame must leave its output empty when the file matches the known bytes and give the
 * file's bytes otherwise, a missing file counting as empty. Outputs start as "stale" so a call
 * that leaves them untouched is caught.
 */
#include "TestFiles.h"

#include "ini/FileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

using namespace quillby;

namespace {

// The kinds of non-regular node the refusal test builds at the path.
enum class Node
{
    Folder,
    Fifo,
    LinkToFifo,
    ZeroDevice,
};

} // namespace

// Lets a test column hold an optional byte array; an empty one means no file is written.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class FileReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsARegularFile();
    void missingFileIsNoError_data();
    void missingFileIsNoError();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void capsTheBytesActuallyRead_data();
    void capsTheBytesActuallyRead();
    void readUnlessSame_data();
    void readUnlessSame();
};

void FileReaderTest::readsARegularFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    // The length is given so the NUL byte and what follows it stay in the array.
    const QByteArray bytes("[S]\r\nk=v\0w\r\n", 12);
    QVERIFY(test::writeBytes(path, bytes));
    QByteArray read("stale");
    bool existed = false;
    const Result result = FileReader::read(path, read, &existed);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QVERIFY(existed);
    QUILLBY_COMPARE_BYTES(read, bytes);
}

void FileReaderTest::missingFileIsNoError_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty path") << QString();
    QTest::newRow("missing file") << QStringLiteral("missing.ini");
    QTest::newRow("missing folder") << QStringLiteral("gone/job.ini");
    // file.ini is a regular file, so looking inside it fails, yet that too must count as missing.
    QTest::newRow("a file taken for a folder") << QStringLiteral("file.ini/job.ini");
    QTest::newRow("broken link") << QStringLiteral("broken.ini");
}

void FileReaderTest::missingFileIsNoError()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("file.ini")), "x"));
#ifdef Q_OS_UNIX
    // Made only on Unix; elsewhere broken.ini is simply absent, which the row still covers as a
    // missing file.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ini")), dir.filePath(QStringLiteral("broken.ini"))));
#endif
    QByteArray read("stale");
    bool existed = true;
    // The empty row passes an empty path, not the folder's path.
    const Result result = FileReader::read(name.isEmpty() ? QString() : dir.filePath(name), read, &existed);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QVERIFY(!existed);
    QVERIFY(read.isEmpty());
}

void FileReaderTest::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<Node>("node");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder") << Node::Folder << QStringLiteral("it is a folder");
    QTest::newRow("fifo") << Node::Fifo << QStringLiteral("pipe (FIFO), not a regular file");
    QTest::newRow("link to a fifo") << Node::LinkToFifo << QStringLiteral("pipe (FIFO), not a regular file");
    QTest::newRow("zero device") << Node::ZeroDevice << QStringLiteral("device, not a regular file");
}

void FileReaderTest::refusesWhatIsNotARegularFile()
{
#ifndef Q_OS_UNIX
    QSKIP("fifos and device nodes are a Unix matter");
#else
    QFETCH(Node, node);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    switch (node) {
    case Node::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Node::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    case Node::LinkToFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // The link is named job.ini and points at the pipe, so the reader must see through it and
        // still refuse.
        QVERIFY(QFile::link(fifo, path));
        break;
    case Node::ZeroDevice:
        // Making a device node needs privileges many users lack, so a failure skips the row rather
        // than failing it.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            QSKIP("this user may not make device nodes");
        break;
    }
#ifdef QUILLBY_QT_FILE_IO
    // Qt tells a folder from a file but not one kind of special file from another.
    if (node != Node::Folder)
        reason = QStringLiteral("it is not a regular file");
#endif
    QByteArray read("stale");
    bool existed = true;
    const Result result = FileReader::read(path, read, &existed);
    QVERIFY(!result.ok());
    // The error must name the path in native separators as well as give the reason.
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
    QVERIFY(read.isEmpty());
    // Something is at the path, yet existed stays false when it cannot be read as a file.
    QVERIFY(!existed);
#endif
}

void FileReaderTest::capsTheBytesActuallyRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("ok");

    // 16 bytes against a limit of 16 pass; a limit of 15 fails by one byte.
    QTest::newRow("at the limit") << QStringLiteral("sixteen.ini") << qint64(16) << true;
    QTest::newRow("one byte over") << QStringLiteral("sixteen.ini") << qint64(15) << false;
    // Files of /proc report a size of 0 whatever they hold.
    QTest::newRow("a file that reports no size, read whole")
        << QStringLiteral("/proc/self/status") << FileReader::kLargestFile << true;
    QTest::newRow("a file that reports no size, over the limit")
        << QStringLiteral("/proc/self/status") << qint64(16) << false;
}

void FileReaderTest::capsTheBytesActuallyRead()
{
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    if (path.startsWith(QLatin1String("/proc/"))) {
        // Skips where no such file is found, as outside Linux, or where it reports a real size.
        if (QFileInfo(path).size() != 0 || !QFileInfo(path).isFile())
            QSKIP("no /proc file that reports a size of 0 here");
    } else {
        path = dir.filePath(path);
        QVERIFY(test::writeBytes(path, QByteArray(16, 'x')));
    }
    QByteArray read;
    // Passing no existed pointer is allowed.
    const Result result = FileReader::read(path, read, nullptr, limit);
    QCOMPARE(result.ok(), ok);
    if (ok) {
        QVERIFY(!read.isEmpty());
        QVERIFY(read.size() <= limit);
    } else {
        QVERIFY2(result.error().contains(QStringLiteral("larger than")), qPrintable(result.error()));
        // A refused read leaves the output empty rather than holding the bytes read so far.
        QVERIFY(read.isEmpty());
    }
}

void FileReaderTest::readUnlessSame_data()
{
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<std::optional<QByteArray>>("file"); // none: no file

    // Larger than the piece compared at a time.
    QByteArray large(600 * 1024, 'x');
    // Letters every 97 bytes keep the content from being one repeated byte, so bytes at different
    // offsets differ.
    for (qsizetype i = 0; i < large.size(); i += 97)
        large[i] = char('a' + i % 26);
    const auto changedAt = [&](qsizetype at) {
        QByteArray bytes = large;
        bytes[at] = '!';
        return bytes;
    };
    QTest::newRow("the same") << large << std::optional(large);
    QTest::newRow("same size, first byte differs") << large << std::optional(changedAt(0));
    // Offset 400000 lies well past the start, so a difference found only in a later piece must
    // still count.
    QTest::newRow("same size, a byte past the first piece differs") << large << std::optional(changedAt(400000));
    QTest::newRow("same size, last byte differs") << large << std::optional(changedAt(large.size() - 1));
    QTest::newRow("longer") << large << std::optional(large + "tail");
    QTest::newRow("shorter") << large << std::optional(large.chopped(1));
    QTest::newRow("empty, known empty") << QByteArray() << std::optional(QByteArray());
    QTest::newRow("empty, known not") << large << std::optional(QByteArray());
    QTest::newRow("missing, known empty") << QByteArray() << std::optional<QByteArray>();
    QTest::newRow("missing, known not") << large << std::optional<QByteArray>();
}

void FileReaderTest::readUnlessSame()
{
    QFETCH(QByteArray, known);
    QFETCH(std::optional<QByteArray>, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    if (file)
        QVERIFY(test::writeBytes(path, *file));
    // A missing file is compared as if it held no bytes, so "missing, known empty" counts as same.
    const QByteArray content = file.value_or(QByteArray());

    QByteArray read("stale");
    bool same = false;
    const Result result = FileReader::readUnlessSame(path, known, read, same);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    // same holds exactly when the file's bytes equal the known ones; for "empty, known not" an
    // empty file against 600 KiB gives false, and read is empty only because the file is.
    QCOMPARE(same, content == known);
    if (same)
        QVERIFY(read.isEmpty());
    else
        QUILLBY_COMPARE_BYTES(read, content);
}

QTEST_APPLESS_MAIN(FileReaderTest)
#include "tst_filereader.moc"
