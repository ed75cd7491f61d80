/*
 * Tests the local-socket hand-off by which a second start passes its file paths to the running
 * instance. The server listens under a name derived from a lock file in a temporary folder. A
 * sender on its own thread, while this thread serves the server's events, sends one to three
 * absolute paths, and received is emitted with them. Messages that are no job must end the
 * connection with no reply and no signal.
 */
#include "app/JobHandoff.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace quillby;

class JobHandoffTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Derived from a lock file in this test's own folder, so a run does not meet another
    // instance's server.
    QString serverName() const { return JobHandoff::serverNameFor(m_dir.filePath(QStringLiteral("quillby.lock"))); }

    // Sends from another thread, serving this one's events meanwhile; the sender's verdict.
    static bool sendServed(const QString& name, const QStringList& paths)
    {
        // -1 until the sender ends, then 1 or 0; atomic because both threads touch it.
        std::atomic<int> verdict = -1;
        std::thread second([&] { verdict = JobHandoff::send(name, paths, 2000) ? 1 : 0; });
        (void)QTest::qWaitFor([&verdict] { return verdict != -1; }, 5000); // the sender gives up first
        // Joined before verdict, which the thread's lambda captures by reference, goes out of
        // scope.
        second.join();
        return verdict == 1;
    }

private slots:
    void handsTheFilesToTheRunningInstance_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one file") << QStringList{QStringLiteral("/p/it.lng")};
        QTest::newRow("a job") << QStringList{QStringLiteral("/p/en.lng"), QStringLiteral("/p/it.lng"),
                                              QStringLiteral("/p/de.lng")};
        QTest::newRow("names with spaces, quotes and line breaks")
            << QStringList{QStringLiteral("/p/a b\".lng"), QStringLiteral("/p/it\nnuovo.lng")};
    }

    void handsTheFilesToTheRunningInstance()
    {
        QFETCH(QStringList, paths);
        JobHandoff running;
        QVERIFY(running.listen(serverName()));
        QSignalSpy received(&running, &JobHandoff::received);
        QVERIFY(sendServed(serverName(), paths));
        QTRY_COMPARE(received.size(), 1);
        // The signal's first argument is the path list, unchanged, quotes and line break included.
        QCOMPARE(received[0][0].toStringList(), paths);
    }

    void refusesWhatIsNotAJob_data()
    {
        // Each row sends raw bytes that are no job: not JSON, a relative path, four paths or none,
        // a number among them, or 128 KiB with no line end.
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not JSON") << QByteArray("/p/en.lng\n");
        QTest::newRow("a relative path") << QByteArray("[\"en.lng\"]\n");
        QTest::newRow("four paths") << QByteArray("[\"/a\",\"/b\",\"/c\",\"/d\"]\n");
        QTest::newRow("no paths") << QByteArray("[]\n");
        QTest::newRow("not a string") << QByteArray("[\"/a\",7]\n");
        QTest::newRow("endless") << QByteArray(128 * 1024, 'x');
    }

    void refusesWhatIsNotAJob()
    {
        QFETCH(QByteArray, message);
        JobHandoff running;
        QVERIFY(running.listen(serverName()));
        QSignalSpy received(&running, &JobHandoff::received);
        QLocalSocket socket;
        socket.connectToServer(serverName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        // The server ends the connection, writes nothing and emits nothing.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(received.size(), 0);
    }

    void aSecondStartWithNobodyListeningIsToldAtOnce()
    {
        // No server has this name, so send returns false.
        QVERIFY(!JobHandoff::send(serverName(), {QStringLiteral("/p/it.lng")}, 2000));
    }

    void takesOverTheSocketOfAnInstanceThatDied()
    {
#ifdef Q_OS_UNIX
        // A crashed instance leaves its socket file behind.
        QFile left(serverName());
        // An empty file at the server's name stands for the one a crashed instance leaves; listen
        // must still succeed.
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
#endif
        JobHandoff running;
        QVERIFY(running.listen(serverName()));
        QSignalSpy received(&running, &JobHandoff::received);
        QVERIFY(sendServed(serverName(), {QStringLiteral("/p/it.lng")}));
        QTRY_COMPARE(received.size(), 1);
    }
};

QTEST_GUILESS_MAIN(JobHandoffTest)
#include "tst_jobhandoff.moc"
