/*
 * Checks the profile helpers from ini/ProfileAccess.h against real files in temporary folders.
 * ReadProfileValue and WriteProfileValue take an explicit path, while GetAppSetting and
 * SaveAppSetting use the path set by SetSettingsFile, which is shared state that init resets
 * before each test. Reads must fall back to the default on any missing file, section or key, and
 * on non-regular files, without blocking. Failed writes must return a Result whose error names the
 * native path and a cause, keep the old bytes and add no entry to the folder.
 */
#include "SmallTmpfs.h"
#include "TestFiles.h"

#include "ini/ProfileAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

using namespace quillby;

namespace {

// Ways a write is made to fail in failedWriteLeavesTheFileAndSaysWhy; each row of its data table
// picks one, together with the text the error must hold.
enum class Failure
{
    ReadOnlyFile,
    ReadOnlyFolder,
    VanishedFolder,
    PathIsFolder,
    NameTooLongForTheTemporaryFile,
};

// Kinds of non-regular node that nonRegularFilesAreRefused puts at the profile path; they are only
// built on Unix.
enum class Node
{
    Fifo,
    LinkToFifo,
    NullDevice,
    ZeroDevice,
};

// Gives a folder its permissions back, so that the temporary folder can be removed.
class PermissionsRestorer
{
public:
    // Takes the folder's permissions at construction, before the test changes them, so the
    // destructor can put them back.
    explicit PermissionsRestorer(QString path)
        : m_path(std::move(path))
        , m_permissions(QFileInfo(m_path).permissions())
    {}
    // The result of setPermissions is not checked, so a folder that no longer exists, as in the
    // vanished-folder row, does not stop destruction.
    ~PermissionsRestorer() { QFile::setPermissions(m_path, m_permissions); }
    // Copying is deleted so that no two objects restore the same path.
    PermissionsRestorer(const PermissionsRestorer&) = delete;
    PermissionsRestorer& operator=(const PermissionsRestorer&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};

// Tells whether the current user can still make a file in folder, by opening a file named probe
// for writing and removing it again.
bool canCreateFileIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// Lists every entry, hidden and system ones too, without . and ..; tests compare this list before
// and after a call to show that no temporary file was left behind. A missing folder gives an empty
// list both times.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A translated file of about 9.8 KB: small enough to sit in a write buffer whole.
QByteArray translatedFile()
{
    return test::translatedFile(9784);
}

#ifdef Q_OS_UNIX
// The kind of node at path itself, links not followed.
mode_t nodeType(const QString& path)
{
    struct stat info = {};
    // lstat looks at the link itself, so a link to a fifo reports a link; 0 stands for a path that
    // cannot be examined.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // S_IFMT masks off the permission bits, so two results differ only when the node was replaced
    // by another kind.
    return info.st_mode & S_IFMT;
}
#endif

} // namespace

// QtTest runs each private slot as a test function, with init before each one; a slot ending in
// _data supplies the rows for the slot of the same name.
class ProfileAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readGivesTheDefaultWhenAnythingIsMissing_data();
    void readGivesTheDefaultWhenAnythingIsMissing();
    void emptyStoredValue();
    void spacesAroundAValueAreWrittenAsTyped();
    void valueLengths();
    void appSettingCutKeepsSurrogatePairsWhole();
    void writesFollowTheOrderOfCalls();
    void readsSeeOtherProgramsChanges();
    void failedWriteLeavesTheFileAndSaysWhy_data();
    void failedWriteLeavesTheFileAndSaysWhy();
    void fullDiskLeavesTheFileAndSaysWhy_data();
    void fullDiskLeavesTheFileAndSaysWhy();
    void nonRegularFilesAreRefused_data();
    void nonRegularFilesAreRefused();
    void saveAppSettingNeedsASettingsFile();
    void fileExists_data();
    void fileExists();

private:
    // One temporary folder for the whole run, holding the settings file that init names.
    QTemporaryDir m_dir;
};

// Runs before every test function: points the shared settings path into m_dir and deletes a file
// left by an earlier test, so each test starts without a settings file.
void ProfileAccessTest::init()
{
    SetSettingsFile(m_dir.filePath(QStringLiteral("quillby.ini")));
    QFile::remove(SettingsFile());
}

void ProfileAccessTest::readGivesTheDefaultWhenAnythingIsMissing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("missing file") << QStringLiteral("missing.ini") << QStringLiteral("General")
                                  << QStringLiteral("Title");
    QTest::newRow("missing section") << QStringLiteral("job.ini") << QStringLiteral("Other") << QStringLiteral("Title");
    QTest::newRow("missing key") << QStringLiteral("job.ini") << QStringLiteral("General") << QStringLiteral("Other");
    // An empty name stands for the temporary folder itself; the body turns it into m_dir.path().
    QTest::newRow("folder instead of a file") << QString() << QStringLiteral("General") << QStringLiteral("Title");
}

void ProfileAccessTest::readGivesTheDefaultWhenAnythingIsMissing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, key);
    // job.ini always holds General/Title, so the section and key rows miss only by name.
    QVERIFY(test::writeBytes(m_dir.filePath(QStringLiteral("job.ini")), "[General]\r\nTitle=Main\r\n"));
    const QString path = fileName.isEmpty() ? m_dir.path() : m_dir.filePath(fileName);
    QCOMPARE(ReadProfileValue(path, section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    QCOMPARE(ReadProfileValue(path, section, key, QString()), QString());

    // The same paths, used as the settings file, must give the default through GetAppSetting too.
    SetSettingsFile(path);
    QCOMPARE(GetAppSetting(section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
}

void ProfileAccessTest::emptyStoredValue()
{
    QVERIFY(test::writeBytes(SettingsFile(), "[frmTranslator]\r\nCancel=\r\n"));
    // ReadProfileValue returns the stored empty text instead of the fallback, while GetAppSetting
    // treats an empty value like a missing one and gives the fallback.
    QCOMPARE(ReadProfileValue(SettingsFile(), QStringLiteral("frmTranslator"), QStringLiteral("Cancel"),
                              QStringLiteral("fallback")),
             QString(QLatin1String("")));
    QCOMPARE(GetAppSetting(QStringLiteral("frmTranslator"), QStringLiteral("Cancel"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
}

void ProfileAccessTest::spacesAroundAValueAreWrittenAsTyped()
{
    // Programs that read their language files literally see the spaces; reads here trim them.
    QVERIFY(test::writeBytes(SettingsFile(), "[S]\r\nk = old\r\n"));
    // The line keeps its own "k = " spelling, and the value follows it with its leading space, so
    // two spaces end up after the equals sign.
    QVERIFY(WriteProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral(" Nome: ")));
    QCOMPARE(test::readBytes(SettingsFile()), QByteArray("[S]\r\nk =  Nome: \r\n"));
    QCOMPARE(ReadProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QString()),
             QStringLiteral("Nome:"));
}

void ProfileAccessTest::valueLengths()
{
    // Reads return the whole value: a caller that writes it back must not lose text.
    const QString value = QString(4990, QLatin1Char('a')) + QStringLiteral("bcdefghijk");
    // 4990 copies of 'a' plus ten letters make 5000 characters; the file read gives all 5000 back,
    // while GetAppSetting stops after the first 254.
    QVERIFY(WriteProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), value));
    QCOMPARE(ReadProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QString()), value);
    QCOMPARE(GetAppSetting(QStringLiteral("S"), QStringLiteral("k"), QString()), value.left(254));
}

void ProfileAccessTest::appSettingCutKeepsSurrogatePairsWhole()
{
    // 253 copies of 'a', then U+1F600 as a surrogate pair at units 253 and 254, then 'b': a cut
    // after 254 units would split the pair, so the whole emoji goes and 253 units remain.
    const QString value = QString(253, QLatin1Char('a')) + QStringLiteral("\U0001F600b");
    QVERIFY(SaveAppSetting(QStringLiteral("S"), QStringLiteral("k"), value));
    QCOMPARE(GetAppSetting(QStringLiteral("S"), QStringLiteral("k"), QString()), value.left(253));
}

void ProfileAccessTest::writesFollowTheOrderOfCalls()
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    QVERIFY(WriteProfileValue(path, QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("1")));
    QVERIFY(WriteProfileValue(path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2")));
    QVERIFY(WriteProfileValue(path, QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("3")));
    // "s" and "B" differ only in case from "S" and "b", so this call replaces the value on the
    // first line in place and keeps the stored spelling. New keys go after the last key of their
    // section, new sections go at the end, and lines end in CRLF.
    QVERIFY(WriteProfileValue(path, QStringLiteral("s"), QStringLiteral("B"), QStringLiteral("4")));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), QByteArray("[S]\r\nb=4\r\na=2\r\n[T]\r\nc=3\r\n"));
}

void ProfileAccessTest::readsSeeOtherProgramsChanges()
{
    const QString path = m_dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(WriteProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Main")));
    // Section names match regardless of case, and a trailing space on the requested key still
    // finds Title.
    QCOMPARE(ReadProfileValue(path, QStringLiteral("GENERAL"), QStringLiteral("Title "), QString()),
             QStringLiteral("Main"));
    // Rewritten from outside the helpers with LF ends and spaces around the equals sign; the
    // second read must see it, so nothing read earlier may be reused.
    QVERIFY(test::writeBytes(path, "[General]\nTitle = Changed elsewhere\n"));
    QCOMPARE(ReadProfileValue(path, QStringLiteral("GENERAL"), QStringLiteral("Title "), QString()),
             QStringLiteral("Changed elsewhere"));
}

void ProfileAccessTest::failedWriteLeavesTheFileAndSaysWhy_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");

    QTest::newRow("read-only file") << Failure::ReadOnlyFile << QStringLiteral("read-only");
    QTest::newRow("read-only folder") << Failure::ReadOnlyFolder << QStringLiteral("Permission denied");
    QTest::newRow("vanished folder") << Failure::VanishedFolder << QStringLiteral("No such file");
    QTest::newRow("path names a folder") << Failure::PathIsFolder << QStringLiteral("folder");
    QTest::newRow("no room for the temporary file's name")
        << Failure::NameTooLongForTheTemporaryFile << QStringLiteral("too long");
}

void ProfileAccessTest::failedWriteLeavesTheFileAndSaysWhy()
{
    QFETCH(Failure, failure);
    QFETCH(QString, reason);

    // A folder of its own, so that permission changes and removals stay inside it.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("job"));
    QVERIFY(QDir().mkpath(folder));
    QString path = QDir(folder).filePath(QStringLiteral("job.ini"));
    const QByteArray bytes("[General]\r\nTitle=Main\r\n");
    // Declared after dir so that it is destroyed first, giving write permission back before
    // QTemporaryDir removes the tree, also when QVERIFY or QSKIP returns early.
    PermissionsRestorer restoreFolder(folder);

    switch (failure) {
    case Failure::ReadOnlyFile:
        QVERIFY(test::writeBytes(path, bytes));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        break;
    case Failure::ReadOnlyFolder:
        QVERIFY(test::writeBytes(path, bytes));
        // The owner may read and enter but not write, so no new file can be made beside job.ini.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (canCreateFileIn(folder))
            QSKIP("this user may create files in a read-only folder (root does)");
        break;
    case Failure::VanishedFolder:
        QVERIFY(QDir(folder).removeRecursively());
        break;
    case Failure::PathIsFolder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Failure::NameTooLongForTheTemporaryFile:
        // The longest name the file system takes leaves no room for a temporary suffix.
        path = QDir(folder).filePath(QString(251, QLatin1Char('n')) + QStringLiteral(".ini"));
        // 251 copies of 'n' plus ".ini" make 255 characters; the direct write must work first, and
        // a file system that refuses that name skips the row.
        if (!test::writeBytes(path, bytes))
            QSKIP("this file system takes no 255-character names");
        break;
    }
    // Taken after setup, so that only entries the write itself adds or removes show up.
    const QStringList entriesBefore = entriesOf(folder);

    const Result result =
        WriteProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Changed"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(reason, Qt::CaseInsensitive), qPrintable(result.error()));
    // Bytes are checked only where a file remains; the vanished-folder and folder rows have none.
    if (QFileInfo(path).isFile())
        QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
    QCOMPARE(entriesOf(folder), entriesBefore);
}

void ProfileAccessTest::fullDiskLeavesTheFileAndSaysWhy_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("throughSettings");
    QTest::addColumn<qint64>("spare");

    QTest::newRow("no room at all") << true << false << qint64(0);
    QTest::newRow("room for part of the file") << true << false << qint64(4096);
    QTest::newRow("a new file") << false << false << qint64(0);
    QTest::newRow("the settings file") << true << true << qint64(0);
}

void ProfileAccessTest::fullDiskLeavesTheFileAndSaysWhy()
{
    QFETCH(bool, existing);
    QFETCH(bool, throughSettings);
    QFETCH(qint64, spare);

    // test::SmallTmpfs provides a small file system that can be filled; where it cannot be
    // mounted, the row is skipped with the helper's reason.
    test::SmallTmpfs disk(64);
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system to fill: ") + disk.whyNot()));
    const QString path = disk.filePath(QStringLiteral("job.ini"));
    const QByteArray bytes = translatedFile();
    if (existing)
        QVERIFY(test::writeBytes(path, bytes));
    // Filled after the existing file is written, so only the new write lacks room; the 4096 row
    // leaves enough space for the write to start but not finish.
    QVERIFY(disk.fill(spare));
    const QString folder = QFileInfo(path).path();
    const QStringList entriesBefore = entriesOf(folder);

    const QString section = QStringLiteral("General");
    const QString key = QStringLiteral("Key7");
    const QString value = QStringLiteral("A longer translation, so that the file grows");
    // Each branch below replaces this starting value.
    Result result = Result::success();
    // The settings-file row goes through SaveAppSetting to show it reports the same failure.
    if (throughSettings) {
        SetSettingsFile(path);
        result = SaveAppSetting(section, key, value);
    } else {
        result = WriteProfileValue(path, section, key, value);
    }
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QStringLiteral("No space left on device")), qPrintable(result.error()));
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QCOMPARE(entriesOf(folder), entriesBefore);
    // The old file must match byte for byte; no partial write may reach it.
    if (existing)
        QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
}

void ProfileAccessTest::nonRegularFilesAreRefused_data()
{
    QTest::addColumn<Node>("node");

    QTest::newRow("fifo") << Node::Fifo;
    QTest::newRow("link to a fifo") << Node::LinkToFifo;
    QTest::newRow("null device") << Node::NullDevice;
    QTest::newRow("zero device") << Node::ZeroDevice;
}

void ProfileAccessTest::nonRegularFilesAreRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("fifos and device nodes are a Unix matter");
#else
    QFETCH(Node, node);
    QTemporaryDir dir;
    // Only used as the link target in the LinkToFifo row; every helper is given job.ini.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QString path = dir.filePath(QStringLiteral("job.ini"));
    switch (node) {
    case Node::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    case Node::LinkToFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // path is the link itself, so a write that put a regular file in its place would change
        // what nodeType reports.
        QVERIFY(QFile::link(fifo, path));
        break;
    case Node::NullDevice:
    case Node::ZeroDevice:
        // A node of the same numbers as /dev/null or /dev/zero, so that nothing outside the test is at stake.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666,
                    makedev(1, node == Node::NullDevice ? 3 : 5)) != 0)
            QSKIP("this user may not make device nodes");
        break;
    }
    // Recorded so the end can show the node was neither replaced nor turned into another kind.
    const mode_t typeBefore = nodeType(path);
    const QStringList entriesBefore = entriesOf(dir.path());

    // None of these may block on the fifo or read the device without end.
    QCOMPARE(ReadProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
    SetSettingsFile(path);
    QCOMPARE(GetAppSetting(QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
    const Result result =
        WriteProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Changed"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(QStringLiteral("not a regular file")), qPrintable(result.error()));
    // SaveAppSetting, through the same node as the settings file, must refuse too.
    QVERIFY(!SaveAppSetting(QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Changed")));
    QCOMPARE(nodeType(path), typeBefore);
    QCOMPARE(entriesOf(dir.path()), entriesBefore);
#endif
}

void ProfileAccessTest::saveAppSettingNeedsASettingsFile()
{
    // An empty settings path leaves SaveAppSetting nothing to write to.
    SetSettingsFile(QString());
    const Result result = SaveAppSetting(QStringLiteral("Common"), QStringLiteral("LastPath"), QStringLiteral("x"));
    QVERIFY(!result.ok());
    // The error must still say something, although there is no path to name.
    QVERIFY(!result.error().isEmpty());
    QCOMPARE(GetAppSetting(QStringLiteral("Common"), QStringLiteral("LastPath"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void ProfileAccessTest::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    // An empty name is passed as a null path, not as the folder.
    QTest::newRow("empty path") << QString() << false;
    QTest::newRow("missing file") << QStringLiteral("missing.ini") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("file") << QStringLiteral("file.ini") << true;
    QTest::newRow("hidden file") << QStringLiteral(".hidden.ini") << true;
    QTest::newRow("link to a file") << QStringLiteral("link.ini") << true;
    // broken.ini points to gone.ini, which is never created.
    QTest::newRow("broken link") << QStringLiteral("broken.ini") << false;
}

void ProfileAccessTest::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("file.ini")), "x"));
    QVERIFY(test::writeBytes(dir.filePath(QStringLiteral(".hidden.ini")), "x"));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("file.ini")), dir.filePath(QStringLiteral("link.ini"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ini")), dir.filePath(QStringLiteral("broken.ini"))));
#else
    // endsWith("link.ini") catches the link.ini row, and the broken.ini row is checked by its
    // name.
    if (name.endsWith(QLatin1String("link.ini")) || name == QLatin1String("broken.ini"))
        QSKIP("symbolic links need privileges here");
#endif
    QCOMPARE(FileExists(name.isEmpty() ? QString() : dir.filePath(name)), expected);
}

// Runs the tests without creating an application object; the moc include supplies meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_APPLESS_MAIN(ProfileAccessTest)
#include "tst_profileaccess.moc"
