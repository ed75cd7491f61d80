/*
 * Tests what the program uses as it starts: reading a number from the front of a stored text,
 * rounding, placing and sizing the window in twips, wrapping the style so standard icons are drawn
 * only when used, choosing where the settings file lives, and the single-instance lock. Most tests
 * call plain functions with data rows. The style tests compare against a plain Fusion style, and
 * the path and lock tests work in temporary folders. It runs under QApplication, as styles and
 * widgets need.
 */
#include "TestFiles.h"

#include "app/AppPaths.h"
#include "app/DeferredIconStyle.h"
#include "app/ProgramStart.h"
#include "app/SingleInstanceGuard.h"
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;
using namespace quillby::WindowPlacement;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // leadingNumber reads the number at the start of the text after leading whitespace: sign,
    // digits, one point, an optional exponent. "5000.5twips" gives 5000.5, "1.5e3px" gives 1500,
    // "2e+" stops before the e and gives 2, and "1.2.3" ends at the second point with 1.2.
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
        // A comma ends the number: "12,5" gives 12.
        QTest::newRow("comma is not a point") << "12,5" << 12.0;
        QTest::newRow("plus sign") << "+8" << 8.0;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("sign alone") << "-x" << 0.0;
        QTest::newRow("exponent") << "1.5e3px" << 1500.0;
        QTest::newRow("exponent without digits") << "2e+" << 2.0;
        QTest::newRow("tab and line break") << "\t\n9" << 9.0;
        // A value beyond the range of double gives 0.
        QTest::newRow("out of range") << "1e400" << 0.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QTEST(WindowPlacement::leadingNumber(text), "number");
    }

    // roundHalfEven sends an exact half to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2) and
    // rounds other fractions to the nearest.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("rounded");
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("3.5") << 3.5 << 4LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("2.6") << 2.6 << 3LL;
        QTest::newRow("1.4") << 1.4 << 1LL;
        // Far outside the range, the result is held at plus or minus 9000000000000000000, inside
        // long long.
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
        // Centred: left is (19200 - 9600) / 2 = 4800 and top is (14400 - 1000) / 2 = 6700; a width
        // of 9599 gives 4800.5, cut to 4800.
        QTest::newRow("centred, odd remainder cut") << true << 9599.0 << 0.0 << 0.0 << 4800.0 << 6700.0;
        // A stored left is kept up to 80% of the screen width, 15360 of 19200; 15361 sends the
        // window to 0, 0.
        QTest::newRow("stored, at 80% exactly") << false << 5000.0 << 15360.0 << 10.0 << 15360.0 << 10.0;
        QTest::newRow("stored, one twip beyond") << false << 5000.0 << 15361.0 << 10.0 << 0.0 << 0.0;
        // Top works the same way: 80% of 14400 is 11520, so 11521 resets both left and top to 0.
        QTest::newRow("stored, top beyond") << false << 5000.0 << 10.0 << 11521.0 << 0.0 << 0.0;
        // Negative positions are kept; only the far side is limited.
        QTest::newRow("stored, negative stays") << false << 5000.0 << -300.0 << -20.0 << -300.0 << -20.0;
    }

    void placesTheWindow()
    {
        QFETCH(bool, centred);
        QFETCH(double, width);
        QFETCH(double, storedLeft);
        QFETCH(double, storedTop);
        // Arguments are width, height, centred, stored left, stored top, then the screen's width
        // and height.
        const Geometry g = placedGeometry(width, 1000, centred, storedLeft, storedTop, 19200, 14400);
        QTEST(g.left, "left");
        QTEST(g.top, "top");
        // The width passes through unchanged in every row.
        QCOMPARE(g.width, width);
    }

    // boundedLength keeps a stored length between the minimum and the screen: 100 or -5 become
    // 4800, and 30000 becomes 19200.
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
        // When the screen is smaller than the minimum, the screen wins: 3000.
        QTest::newRow("a screen below the minimum") << 10530.0 << 3000.0 << 3000.0;
    }

    void boundsAStoredLength()
    {
        QFETCH(double, stored);
        QFETCH(double, available);
        QTEST(boundedLength(stored, 4800, available), "length");
    }

    void deferredIconsDrawAsTheStyleDoes_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("rightToLeft"); // told by an option
        QTest::newRow("menu bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16 << false;
        QTest::newRow("tool bar overflow, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16 << true;
        QTest::newRow("warning sign") << int(QStyle::SP_MessageBoxWarning) << 16 << false;
        QTest::newRow("warning sign, large") << int(QStyle::SP_MessageBoxWarning) << 48 << false;
        QTest::newRow("back arrow, right to left") << int(QStyle::SP_ArrowBack) << 32 << true;
        QTest::newRow("dialog button") << int(QStyle::SP_DialogOkButton) << 16 << false;
    }

    // A DeferredIconStyle over Fusion must give the same icon as a plain Fusion: null alike, the
    // same size, the same pixmap and the same image when painted into a rectangle.
    void deferredIconsDrawAsTheStyleDoes()
    {
        QFETCH(int, icon);
        QFETCH(int, size);
        QFETCH(bool, rightToLeft);
        const auto which = QStyle::StandardPixmap(icon);
        // Two Fusion styles: one plain as the reference, one handed to DeferredIconStyle.
        std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
        QIcon lazy;
        {
            // The option is gone before the icon is first drawn.
            QStyleOption option;
            option.direction = Qt::RightToLeft;
            // The option lives only in this block, so right to left must be taken from it during
            // this call; the icon cannot rely on it later.
            lazy = deferred.standardIcon(which, rightToLeft ? &option : nullptr);
        }
        QStyleOption option;
        option.direction = Qt::RightToLeft;
        const QIcon expected = plain->standardIcon(which, rightToLeft ? &option : nullptr);
        QCOMPARE(lazy.isNull(), expected.isNull());
        QCOMPARE(lazy.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
        QCOMPARE(lazy.pixmap(size).toImage(), expected.pixmap(size).toImage());
        // Painting into an image checks the paint path as well as pixmap.
        QImage painted(size, size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        lazy.paint(&painter, painted.rect());
        painter.end();
        QImage reference(size, size, QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::transparent);
        QPainter referencePainter(&reference);
        expected.paint(&referencePainter, reference.rect());
        referencePainter.end();
        QCOMPARE(painted, reference);
    }

    // The widget is gone before the icon makes a pixmap, and drawing must still work.
    void aDeferredIconOutlivesTheWidgetItWasAskedFor()
    {
        DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
        QIcon icon;
        {
            QWidget widget;
            icon = deferred.standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &widget);
        }
        QVERIFY(!icon.pixmap(16).isNull());
    }

    void theProgramsStyleIsWrappedOnce()
    {
        // The style's name before prepare, to compare with the wrapped base.
        const QString name = QApplication::style()->name();
        ProgramStart::prepare();
        // prepare called twice must wrap only once: the base is not itself a DeferredIconStyle,
        // and it keeps the old name.
        ProgramStart::prepare();
        const auto* style = dynamic_cast<const DeferredIconStyle*>(QApplication::style());
        QVERIFY(style);
        QVERIFY(!dynamic_cast<const DeferredIconStyle*>(style->baseStyle()));
        QCOMPARE(style->baseStyle()->name(), name);
    }

    // With an existing program folder, the file is quillby.ini beside the program; with a missing
    // one, it goes to the config folder. The name is lower-cased and .exe dropped, so Quillby.exe
    // gives quillby.ini.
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
        // A portable copy elsewhere keeps its own.
        QCOMPARE(AppPaths::settingsFileFor(app, QStringLiteral("quillby"), config, dir.filePath(QStringLiteral("usr"))),
                 QDir(app).filePath(QStringLiteral("quillby.ini")));
    }

    void anInstalledCopyKeepsItsSettingsInTheUsersFolder()
    {
        // Run as root, the installed program could write its own folder; it must not.
        QTemporaryDir dir;
        const QString app = dir.filePath(QStringLiteral("usr/bin"));
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(app));
        // The program folder lies under the fourth argument, with or without a trailing slash, so
        // the file goes to the config folder and nothing is created beside the program.
        QCOMPARE(AppPaths::settingsFileFor(app, QStringLiteral("quillby"), config, app + QStringLiteral("/")),
                 QDir(config).filePath(QStringLiteral("quillby.ini")));
        QVERIFY(QDir(app).entryList(QDir::Files).isEmpty());

        // A file an earlier version left there moves, once, with its bytes.
        const QByteArray stored = "[frmTranslator]\r\nOriginal=/p/en.lng\r\n";
        QVERIFY(test::writeBytes(QDir(app).filePath(QStringLiteral("quillby.ini")), stored));
        // The moved file keeps its bytes, and the program folder is left empty.
        const QString settings = AppPaths::settingsFileFor(app, QStringLiteral("quillby"), config, app);
        QCOMPARE(settings, QDir(config).filePath(QStringLiteral("quillby.ini")));
        QCOMPARE(test::readBytes(settings), stored);
        QVERIFY(QDir(app).entryList(QDir::Files).isEmpty());

        // Never over the user's own.
        QVERIFY(test::writeBytes(QDir(app).filePath(QStringLiteral("quillby.ini")), "[old]\r\n"));
        // With quillby.ini already in the config folder, the old one is not moved over it, and the
        // stored bytes stay.
        QCOMPARE(AppPaths::settingsFileFor(app, QStringLiteral("quillby"), config, app), settings);
        QCOMPARE(test::readBytes(settings), stored);
    }

    void onlyOneInstanceHoldsTheLock()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        // Two guards on one lock file, as two instances would hold.
        SingleInstanceGuard first(lock);
        SingleInstanceGuard second(lock);
        QVERIFY(first.tryAcquire());
        QVERIFY(!second.tryAcquire());
        // After release, the other guard can take the lock.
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
        // tryAcquire still reports success so the program starts, but holdsLock says no lock is
        // held.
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
        // A number, the application name and the host name, one per line.
        QVERIFY(test::writeBytes(lock, stale));
        SingleInstanceGuard guard(lock);
        // The stale lock does not stop the new guard.
        QVERIFY(guard.tryAcquire());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
