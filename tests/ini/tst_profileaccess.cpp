#include "TestFiles.h"

#include "app/ProfileAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

enum class Failure
{
    ReadOnlyFile,
    ReadOnlyFolder,
    VanishedFolder,
    PathIsFolder,
    NameTooLongForTheTemporaryFile,
};

// Gives a folder its permissions back, so that the temporary folder can be removed.
class PermissionsRestorer
{
public:
    explicit PermissionsRestorer(QString path)
        : m_path(std::move(path))
        , m_permissions(QFileInfo(m_path).permissions())
    {}
    ~PermissionsRestorer() { QFile::setPermissions(m_path, m_permissions); }
    PermissionsRestorer(const PermissionsRestorer&) = delete;
    PermissionsRestorer& operator=(const PermissionsRestorer&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};

bool canCreateFileIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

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
    void saveAppSettingNeedsASettingsFile();
    void fileExists_data();
    void fileExists();

private:
    QTemporaryDir m_dir;
};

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
    QTest::newRow("folder instead of a file") << QString() << QStringLiteral("General") << QStringLiteral("Title");
}

void ProfileAccessTest::readGivesTheDefaultWhenAnythingIsMissing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QVERIFY(test::writeBytes(m_dir.filePath(QStringLiteral("job.ini")), "[General]\r\nTitle=Main\r\n"));
    const QString path = fileName.isEmpty() ? m_dir.path() : m_dir.filePath(fileName);
    QCOMPARE(ReadProfileValue(path, section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    QCOMPARE(ReadProfileValue(path, section, key, QString()), QString());

    SetSettingsFile(path);
    QCOMPARE(GetAppSetting(section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
}

void ProfileAccessTest::emptyStoredValue()
{
    QVERIFY(test::writeBytes(SettingsFile(), "[frmTranslator]\r\nCancel=\r\n"));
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
    QVERIFY(WriteProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral(" Nome: ")));
    QCOMPARE(test::readBytes(SettingsFile()), QByteArray("[S]\r\nk =  Nome: \r\n"));
    QCOMPARE(ReadProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QString()),
             QStringLiteral("Nome:"));
}

void ProfileAccessTest::valueLengths()
{
    // Reads return the whole value: a caller that writes it back must not lose text.
    const QString value = QString(4990, QLatin1Char('a')) + QStringLiteral("bcdefghijk");
    QVERIFY(WriteProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), value));
    QCOMPARE(ReadProfileValue(SettingsFile(), QStringLiteral("S"), QStringLiteral("k"), QString()), value);
    QCOMPARE(GetAppSetting(QStringLiteral("S"), QStringLiteral("k"), QString()), value.left(254));
}

void ProfileAccessTest::appSettingCutKeepsSurrogatePairsWhole()
{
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
    QVERIFY(WriteProfileValue(path, QStringLiteral("s"), QStringLiteral("B"), QStringLiteral("4")));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), QByteArray("[S]\r\nb=4\r\na=2\r\n[T]\r\nc=3\r\n"));
}

void ProfileAccessTest::readsSeeOtherProgramsChanges()
{
    const QString path = m_dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(WriteProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Main")));
    QCOMPARE(ReadProfileValue(path, QStringLiteral("GENERAL"), QStringLiteral("Title "), QString()),
             QStringLiteral("Main"));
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

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("job"));
    QVERIFY(QDir().mkpath(folder));
    QString path = QDir(folder).filePath(QStringLiteral("job.ini"));
    const QByteArray bytes("[General]\r\nTitle=Main\r\n");
    PermissionsRestorer restoreFolder(folder);

    switch (failure) {
    case Failure::ReadOnlyFile:
        QVERIFY(test::writeBytes(path, bytes));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        break;
    case Failure::ReadOnlyFolder:
        QVERIFY(test::writeBytes(path, bytes));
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
        if (!test::writeBytes(path, bytes))
            QSKIP("this file system takes no 255-character names");
        break;
    }
    const QStringList entriesBefore = entriesOf(folder);

    const Result result =
        WriteProfileValue(path, QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Changed"));
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(QDir::toNativeSeparators(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(reason, Qt::CaseInsensitive), qPrintable(result.error()));
    if (QFileInfo(path).isFile())
        QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
    QCOMPARE(entriesOf(folder), entriesBefore);
}

void ProfileAccessTest::saveAppSettingNeedsASettingsFile()
{
    SetSettingsFile(QString());
    const Result result = SaveAppSetting(QStringLiteral("Common"), QStringLiteral("LastPath"), QStringLiteral("x"));
    QVERIFY(!result.ok());
    QVERIFY(!result.error().isEmpty());
    QCOMPARE(GetAppSetting(QStringLiteral("Common"), QStringLiteral("LastPath"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void ProfileAccessTest::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty path") << QString() << false;
    QTest::newRow("missing file") << QStringLiteral("missing.ini") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("file") << QStringLiteral("file.ini") << true;
    QTest::newRow("hidden file") << QStringLiteral(".hidden.ini") << true;
    QTest::newRow("link to a file") << QStringLiteral("link.ini") << true;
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
    if (name.endsWith(QLatin1String("link.ini")) || name == QLatin1String("broken.ini"))
        QSKIP("symbolic links need privileges here");
#endif
    QCOMPARE(FileExists(name.isEmpty() ? QString() : dir.filePath(name)), expected);
}

QTEST_APPLESS_MAIN(ProfileAccessTest)
#include "tst_profileaccess.moc"
