/*
 * Tests DocumentCache, which keeps parsed IniDocuments by path and serves reads and edits from
 * them. The cases check that it notices every change another program makes on disk, that failed
 * edits leave nothing in it, that it keeps several files past its size limit, that a replaced
 * document is kept as written, and that an adopted parse serves only the bytes it came from.
 * valueOf and write wrap cache calls, and every write sets a key in section S.
 */
#include "TestFiles.h"

#include "ini/DocumentCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// Ways another program may change the file. SameSizeSameTime rewrites it to the same length and
// restores the modification time, so size and time alone cannot show the change.
enum class Change
{
    SameSizeSameTime,
    Shorter,
    Removed,
    SameBytes,
};

QString valueOf(DocumentCache& cache, const QString& path, const QString& key)
{
    const IniDocument* document = nullptr;
    // Marker strings tell an unreadable file apart from a missing key in the comparisons.
    if (!cache.read(path, document))
        return QStringLiteral("<unreadable>");
    return document->value(u"S", key).value_or(QStringLiteral("<missing>"));
}

// reread, when given, reports whether the cache had to read the file again for this write.
Result write(DocumentCache& cache, const QString& path, const QString& key, const QString& value,
             bool* reread = nullptr)
{
    return cache.write(
        path, [&](IniDocument& document) { return document.setValue(QStringLiteral("S"), key, value); }, reread);
}

} // namespace

class DocumentCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void seesEveryChangeOnDisk_data();
    void seesEveryChangeOnDisk();
    void failedWriteLeavesNothingBehind();
    void keepsSeveralFiles();
    void aReplacedFileIsKeptAsWritten();
    void anAdoptedParseServesOnlyTheBytesItWasMadeFrom_data();
    void anAdoptedParseServesOnlyTheBytesItWasMadeFrom();
};

void DocumentCacheTest::seesEveryChangeOnDisk_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("expected");

    // Each expected text is the c=new write applied to the changed file, never to the cached copy.
    QTest::newRow("same size, same modification time")
        << Change::SameSizeSameTime << QByteArray("[S]\r\na=X\r\nb=2\r\nc=new\r\n");
    QTest::newRow("shorter") << Change::Shorter << QByteArray("[S]\r\na=9\r\nc=new\r\n");
    QTest::newRow("removed") << Change::Removed << QByteArray("[S]\r\nc=new\r\n");
    QTest::newRow("the same bytes again") << Change::SameBytes << QByteArray("[S]\r\na=1\r\nb=2\r\nc=new\r\n");
}

void DocumentCacheTest::seesEveryChangeOnDisk()
{
    QFETCH(Change, change);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    DocumentCache cache;
    QVERIFY(write(cache, path, QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(write(cache, path, QStringLiteral("b"), QStringLiteral("2")));
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("1"));

    // Another program changes the file between two calls.
    QFile file(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    switch (change) {
    case Change::SameSizeSameTime:
        QVERIFY(test::writeBytes(path, "[S]\r\na=X\r\nb=2\r\n"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        break;
    case Change::Shorter:
        QVERIFY(test::writeBytes(path, "[S]\r\na=9\r\n"));
        break;
    case Change::Removed:
        QVERIFY(QFile::remove(path));
        break;
    case Change::SameBytes:
        QVERIFY(test::writeBytes(path, "[S]\r\na=1\r\nb=2\r\n"));
        break;
    }
    const QByteArray changed = test::readBytes(path);
    const IniDocument fresh = IniDocument::fromBytes(changed);
    // The cache must agree with a fresh parse of whatever the bytes are now.
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), fresh.value(u"S", u"a").value_or(QStringLiteral("<missing>")));

    QVERIFY(write(cache, path, QStringLiteral("c"), QStringLiteral("new")));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), expected);
}

void DocumentCacheTest::failedWriteLeavesNothingBehind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    const QByteArray bytes("[S]\r\na=1\r\n");
    QVERIFY(test::writeBytes(path, bytes));
    DocumentCache cache;
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("1"));

    // A refused value and a file that cannot be written: the next read shows the file as it is.
    QVERIFY(!write(cache, path, QStringLiteral("a"), QStringLiteral("line\nbreak")));
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("1"));
    // Owner read and group read only, so AtomicFile refuses the write with a read-only error.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const Result result = write(cache, path, QStringLiteral("a"), QStringLiteral("2"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QStringLiteral("read-only")), qPrintable(result.error()));
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("1"));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);

    // Nor is our own failure taken for another program's change.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Starts true so the check below shows that write set it to false.
    bool reread = true;
    QVERIFY(write(cache, path, QStringLiteral("a"), QStringLiteral("3"), &reread));
    QVERIFY(!reread);
    QUILLBY_COMPARE_BYTES(test::readBytes(path), QByteArray("[S]\r\na=3\r\n"));
}

void DocumentCacheTest::keepsSeveralFiles()
{
    QTemporaryDir dir;
    // A limit of two with three files means some entry is always dropped. Every round must still
    // build on what is on disk, so each file ends with k0, k1 and k2 in order.
    DocumentCache cache(2);
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths.append(dir.filePath(QStringLiteral("file%1.ini").arg(i)));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < paths.size(); ++i)
            QVERIFY(write(cache, paths[i], QStringLiteral("k%1").arg(round), QString::number(i)));
    }
    for (int i = 0; i < paths.size(); ++i) {
        QUILLBY_COMPARE_BYTES(test::readBytes(paths[i]),
                              QStringLiteral("[S]\r\nk0=%1\r\nk1=%1\r\nk2=%1\r\n").arg(i).toUtf8());
        QCOMPARE(valueOf(cache, paths[i], QStringLiteral("k2")), QString::number(i));
    }
}

// A whole new document replaces the file, and later writes build on it, not on the old file.
void DocumentCacheTest::aReplacedFileIsKeptAsWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(test::writeBytes(path, "; old\r\n[S]\r\na=1\r\nb=2\r\n"));
    DocumentCache cache(1);
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("1"));
    IniDocument rebuilt;
    QVERIFY(rebuilt.setValue(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("9")));
    // The old comment and b=2 vanish, because replace writes the new document whole.
    QVERIFY(cache.replace(path, std::move(rebuilt)));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), QByteArray("[S]\r\na=9\r\n"));
    QVERIFY(write(cache, path, QStringLiteral("b"), QStringLiteral("3")));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), QByteArray("[S]\r\na=9\r\nb=3\r\n"));

    // Another program's change after the replace is seen, as after any write.
    QVERIFY(test::writeBytes(path, "[S]\r\na=x\r\n"));
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("x"));

    // A replace that cannot be written leaves the file and keeps nothing of the new text.
    IniDocument refused;
    QVERIFY(refused.setValue(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("lost")));
    // Replacing at a path whose folder does not exist fails, and the cached document for path is
    // unchanged.
    QVERIFY(!cache.replace(dir.filePath(QStringLiteral("no folder/job.ini")), std::move(refused)));
    QCOMPARE(valueOf(cache, path, QStringLiteral("a")), QStringLiteral("x"));
}

void DocumentCacheTest::anAdoptedParseServesOnlyTheBytesItWasMadeFrom_data()
{
    QTest::addColumn<QByteArray>("onDisk"); // when the write comes
    QTest::addColumn<QByteArray>("written");
    const QByteArray read = "; kept\r\n[S]\r\na=1\r\nb=2\r\n";
    QTest::newRow("the bytes it was made from") << read << QByteArray("; kept\r\n[S]\r\na=9\r\nb=2\r\n");
    // A parse of other bytes must not be written over another program's change.
    QTest::newRow("changed since") << QByteArray("[S]\r\na=1\r\nc=3\r\n") << QByteArray("[S]\r\na=9\r\nc=3\r\n");
}

void DocumentCacheTest::anAdoptedParseServesOnlyTheBytesItWasMadeFrom()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    const QByteArray read = "; kept\r\n[S]\r\na=1\r\nb=2\r\n";
    QVERIFY(test::writeBytes(path, read));
    IniDocument parsed = IniDocument::fromBytes(read, path);
    // Section s and key A still find a=1, so the lookup ignores case.
    QCOMPARE(parsed.value(u"s", u"A"), std::optional<QString>(QStringLiteral("1"))); // looked up as a load does
    DocumentCache cache(1);
    // The cache receives the parse together with the bytes it was made from. The file is then
    // changed, or not, before the write.
    cache.adopt(path, read, std::move(parsed));
    QVERIFY(test::writeBytes(path, onDisk));

    // In the changed-since row the output keeps c=3 and has no comment line. The cache re-read the
    // disk rather than writing from the adopted parse.
    QVERIFY(write(cache, path, QStringLiteral("a"), QStringLiteral("9")));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), written);
}

QTEST_APPLESS_MAIN(DocumentCacheTest)
#include "tst_documentcache.moc"
