/*
 * Tests the About box: its title, version and link, where page addresses come from, opening the
 * guide by mouse or keyboard, the ways to close the box, its modal display over the main window,
 * and the drawn program icon. While an OpenedUrls object lives, every opened address goes into its
 * list instead of to a program. writeGuide puts a small guide page in a temporary folder for the
 * box to find.
 */
#include "JobFixture.h"
#include "MessageRecorder.h"

#include "about/frmAbout.h"
#include "app/BuildInfo.h"
#include "app/ProgramIcon.h"
#include "app/ProgramPages.h"
#include "app/UrlOpener.h"
#include "mainwindow/frmTranslator.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// Takes every address the program opens, and answers as told.
class OpenedUrls
{
public:
    explicit OpenedUrls(bool succeed = true)
    {
        // Each address is recorded and reported as opened or not, as told, so no browser starts.
        UrlOpener::setInterceptor([this, succeed](const QUrl& url) {
            urls.append(url);
            return succeed;
        });
    }
    // The interceptor's lambda holds this, so it is removed before the object dies, and copying is
    // deleted for the same reason.
    ~OpenedUrls() { UrlOpener::setInterceptor(nullptr); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    QList<QUrl> urls;
};

QString writeGuide(const QTemporaryDir& dir)
{
    const QString guide = dir.filePath(QStringLiteral("guide.html"));
    test::writeBytes(guide, "<html><body>Guide</body></html>\n");
    return guide;
}

} // namespace

class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    // Standard paths point to test locations, so the tests stay away from real user files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void showsNameVersionAndTheGuide()
    {
        QTemporaryDir dir;
        const QString guide = writeGuide(dir);
        // The box looks for the guide in the given folder.
        frmAbout about({dir.path()}, nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("Quillby"));
        const QString title = about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
        QCOMPARE(title, QStringLiteral("Quillby " QUILLBY_VERSION));
        // The version must be three numbers without leading zeros: "Quillby 1.0.12" matches,
        // "Quillby 01.2.3" does not.
        QVERIFY(QRegularExpression(QStringLiteral("^Quillby [1-9]\\d*\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)$"))
                    .match(title)
                    .hasMatch());
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
                 QUrl::fromLocalFile(guide).toString());
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
        QVERIFY(about.isModal());
        const Qt::WindowFlags flags = about.windowFlags();
        // No title bar button may be requested.
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));
        QVERIFY(about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
    }

    void addressesComeFromTheBuildOrTheGuide_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<QString>("expected"); // "<guide>" for the guide's file: address
        // A set address wins even when a guide exists; an empty one falls to the guide, then to
        // the built-in page.
        QTest::newRow("set") << "https://example.org/quillby/" << true << "https://example.org/quillby/";
        QTest::newRow("empty: the guide") << "" << true << "<guide>";
        QTest::newRow("empty, no guide beside it: the built-in one") << "" << false << "<built-in>";
    }

    void addressesComeFromTheBuildOrTheGuide()
    {
        QFETCH(QString, setting);
        QFETCH(bool, guide);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = guide ? writeGuide(dir) : QString();
        const QUrl url = ProgramPages::resolve(setting, {dir.path()});
        if (expected == QStringLiteral("<built-in>")) {
            // A portable copy without its guide still has one to open.
            QVERIFY(url.isLocalFile());
            QVERIFY(test::readBytes(url.toLocalFile()).contains("<html"));
            // The built-in page lies outside the folder that was searched.
            QVERIFY(!url.toLocalFile().startsWith(dir.path()));
            return;
        }
        QCOMPARE(url, expected == QStringLiteral("<guide>") ? QUrl::fromLocalFile(path) : QUrl(expected));
    }

    void theLinkOpensWithAnyButtonOrKey_data()
    {
        QTest::addColumn<Qt::MouseButton>("button"); // NoButton: Tab to the link, then the key
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left") << Qt::LeftButton << 0 << true;
        QTest::newRow("right") << Qt::RightButton << 0 << true;
        QTest::newRow("middle") << Qt::MiddleButton << 0 << true;
        QTest::newRow("left, the page cannot open") << Qt::LeftButton << 0 << false;
        QTest::newRow("Enter") << Qt::NoButton << int(Qt::Key_Return) << true;
        QTest::newRow("Space") << Qt::NoButton << int(Qt::Key_Space) << true;
        QTest::newRow("Enter, the page cannot open") << Qt::NoButton << int(Qt::Key_Return) << false;
    }

    void theLinkOpensWithAnyButtonOrKey()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, key);
        QFETCH(bool, opens);
        test::MessageRecorder messages;
        OpenedUrls opened(opens);
        QTemporaryDir dir;
        const QString guide = writeGuide(dir);
        frmAbout about({dir.path()}, nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* link = about.findChild<QLabel*>(QStringLiteral("lblDescription"));

        if (button == Qt::NoButton) {
            // OK has the focus, so that Enter closes the box; Tab reaches the link.
            QTRY_VERIFY(about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(link->hasFocus());
            // The link must expose an accessible name.
            QVERIFY(!QAccessible::queryAccessibleInterface(link)->text(QAccessible::Name).isEmpty());
            QTest::keyClick(link, Qt::Key(key));
        } else {
            QTest::mousePress(link, button);
            // A press only makes the link bold; the address opens on release.
            QVERIFY(link->font().bold());
            QVERIFY(opened.urls.isEmpty());
            QTest::mouseRelease(link, button);
            QVERIFY(!link->font().bold());
        }
        // Exactly one address, the guide's, is opened, and the box closes whether or not the page
        // opened.
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(guide)});
        QVERIFY(!about.isVisible());
        // A page that no program opens is said to be so, with where it is.
        if (opens) {
            QVERIFY(messages.messages.isEmpty());
        } else {
            QCOMPARE(messages.messages.size(), 1);
            // The message gives the guide's path with native separators.
            QVERIFY(messages.messages[0].text.contains(QDir::toNativeSeparators(guide)));
        }
    }

    void closes_data()
    {
        QTest::addColumn<int>("key"); // 0: a click on OK
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("OK") << 0;
    }

    void closes()
    {
        QFETCH(int, key);
        OpenedUrls opened;
        frmAbout about({}, nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        if (key)
            QTest::keyClick(&about, Qt::Key(key));
        else
            QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Enter, keypad Enter, Esc and a click on OK all close the box without opening the link.
        QTRY_VERIFY(!about.isVisible());
        QVERIFY(opened.urls.isEmpty());
    }

    void aboutOpensModallyOverTheMainWindow()
    {
        test::MessageRecorder messages;
        JobFixture job;
        job.writeSettings();
        test::writeBytes(job.path(QStringLiteral("guide.html")), "<html></html>\n");
        auto window = job.start();
        QVERIFY(window);
        QVERIFY(!window->windowIcon().isNull());

        // The menu handler waits in the box's own event loop; the box is inspected and closed from there.
        QPointer<frmAbout> box;
        QRect boxGeometry;
        QString link;
        // The timer polls every 10 ms until the About box is the visible active modal widget.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            poll.stop();
            box = modal;
            boxGeometry = modal->frameGeometry();
            link = modal->findChild<QLabel*>(QStringLiteral("lblDescription"))->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        poll.start(10);
        // With poll as its context, this fallback close is dropped once poll is destroyed at the
        // end of the test.
        QTimer::singleShot(10000, &poll, [&] {
            if (auto* modal = QApplication::activeModalWidget())
                modal->close(); // never hang the suite
        });
        window->findChild<QAction*>(QStringLiteral("menAbout"))->trigger();

        QVERIFY2(!boxGeometry.isNull(), "the About box did not open modally");
        QVERIFY(box.isNull()); // destroyed when it closed
        // The box must be centred over the main window within 4 pixels of Manhattan distance.
        QVERIFY((boxGeometry.center() - window->frameGeometry().center()).manhattanLength() <= 4);
        // The link points at the guide.html written into the fixture's folder.
        QCOMPARE(link, QUrl::fromLocalFile(job.path(QStringLiteral("guide.html"))).toString());
    }

    void theIconIsDrawn()
    {
        // Asked for at 48 pixels, the pixmap comes back at exactly that size.
        const QImage image = ProgramIcon::pixmap(48).toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        QVERIFY(qAlpha(image.pixel(24, 30)) > 0); // the grid
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);   // a transparent corner
        QVERIFY(!ProgramIcon::icon().availableSizes().isEmpty());
    }
};

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
