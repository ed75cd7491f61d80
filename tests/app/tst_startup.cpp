#include "TestFiles.h"

#include "app/AppPaths.h"
#include "app/SingleInstanceGuard.h"
#include "app/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;
using namespace quillby::WindowPlacement;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("whole") << "7230" << 7230.0;
        QTest::newRow("fraction then letters") << "5000.5twips" << 5000.5;
        QTest::newRow("letters only") << "wide" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-120" << -120.0;
        QTest::newRow("leading spaces") << "  42 " << 42.0;
        QTest::newRow("comma is not a point") << "12,5" << 12.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QTEST(WindowPlacement::leadingNumber(text), "number");
    }

    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("rounded");
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("3.5") << 3.5 << 4LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("2.6") << 2.6 << 3LL;
        QTest::newRow("1.4") << 1.4 << 1LL;
        QTest::newRow("beyond the range") << 1e300 << 9000000000000000000LL;
        QTest::newRow("far below it") << -1e300 << -9000000000000000000LL;
    }

    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QTEST(roundHalfEven(value), "rounded");
    }

    void placesTheWindow_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("storedLeft");
        QTest::addColumn<double>("storedTop");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // Screen 19200 x 14400 twips; the window is 1000 twips high in every row.
        QTest::newRow("centred, half the screen") << true << 9600.0 << 0.0 << 0.0 << 4800.0 << 6700.0;
        QTest::newRow("centred, odd remainder cut") << true << 9599.0 << 0.0 << 0.0 << 4800.0 << 6700.0;
        QTest::newRow("stored, at 80% exactly") << false << 5000.0 << 15360.0 << 10.0 << 15360.0 << 10.0;
        QTest::newRow("stored, one twip beyond") << false << 5000.0 << 15361.0 << 10.0 << 0.0 << 0.0;
        QTest::newRow("stored, top beyond") << false << 5000.0 << 10.0 << 11521.0 << 0.0 << 0.0;
        QTest::newRow("stored, negative stays") << false << 5000.0 << -300.0 << -20.0 << -300.0 << -20.0;
    }

    void placesTheWindow()
    {
        QFETCH(bool, centred);
        QFETCH(double, width);
        QFETCH(double, storedLeft);
        QFETCH(double, storedTop);
        const Geometry g = placedGeometry(width, 1000, centred, storedLeft, storedTop, 19200, 14400);
        QTEST(g.left, "left");
        QTEST(g.top, "top");
        QCOMPARE(g.width, width);
    }

    void boundsAStoredLength_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("length");
        // The minimum is 4800 in every row.
        QTest::newRow("fits: kept") << 10530.0 << 19200.0 << 10530.0;
        QTest::newRow("exactly the screen") << 19200.0 << 19200.0 << 19200.0;
        QTest::newRow("larger than the screen") << 30000.0 << 19200.0 << 19200.0;
        QTest::newRow("huge") << 999999999.0 << 19200.0 << 19200.0;
        QTest::newRow("negative") << -5.0 << 19200.0 << 4800.0;
        QTest::newRow("below the minimum") << 100.0 << 19200.0 << 4800.0;
        QTest::newRow("a screen below the minimum") << 10530.0 << 3000.0 << 3000.0;
    }

    void boundsAStoredLength()
    {
        QFETCH(double, stored);
        QFETCH(double, available);
        QTEST(boundedLength(stored, 4800, available), "length");
    }

    void settingsLiveBesideTheProgramWhenItCan()
    {
        QTemporaryDir dir;
        const QString app = dir.filePath(QStringLiteral("bin"));
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(app));
        QCOMPARE(AppPaths::settingsFileFor(app, QStringLiteral("Quillby"), config),
                 QDir(app).filePath(QStringLiteral("quillby.ini")));
        QCOMPARE(
            AppPaths::settingsFileFor(dir.filePath(QStringLiteral("absent")), QStringLiteral("Quillby.exe"), config),
            QDir(config).filePath(QStringLiteral("quillby.ini")));
    }

    void onlyOneInstanceHoldsTheLock()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        SingleInstanceGuard first(lock);
        SingleInstanceGuard second(lock);
        QVERIFY(first.tryAcquire());
        QVERIFY(!second.tryAcquire());
        first.release();
        QVERIFY(second.tryAcquire());
    }

    void anyOtherLockFailureLetsTheProgramStart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("not-a-folder"));
        QVERIFY(test::writeBytes(file, "x"));
        // The lock cannot even be created there; no other instance holds it.
        SingleInstanceGuard guard(QDir(file).filePath(QStringLiteral("instance.lock")));
        QVERIFY(guard.tryAcquire());
        QVERIFY(!guard.holdsLock());
    }

    void aCrashedInstanceDoesNotBlockTheNext()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        // What a process that died without unlocking leaves behind: a lock naming a process that is gone.
        const QByteArray stale = "2147480000\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                                 QSysInfo::machineHostName().toUtf8() + "\n";
        QVERIFY(test::writeBytes(lock, stale));
        SingleInstanceGuard guard(lock);
        QVERIFY(guard.tryAcquire());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
