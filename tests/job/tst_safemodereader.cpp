/*
 * Tests SafeModeReader against the rescan in ReferenceRescan.h: test::differenceFromRescan gives
 * an empty string when the two agree on a file, otherwise a description that becomes the failure
 * message. Fixed files cover repeated sections and keys in other cases and spacings, semicolon
 * lines, a missing final newline, lone brackets, mixed line ends and non-ASCII names. Random files
 * are built from pieces chosen to collide. A missing file must give the default.
 */
#include "ReferenceRescan.h"
#include "TestFiles.h"

#include "job/SafeModeReader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

class SafeModeReaderTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void agreesWithTheRescan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row is the whole file's bytes; CR, LF and CRLF ends are written as given.
        QTest::newRow("plain") << QByteArray("[General]\r\nTitle=Main\r\nOK = Fine \r\n");
        QTest::newRow("repeated sections")
            << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n[A]\r\nm=5\r\n");
        QTest::newRow("repeated keys") << QByteArray("[A]\r\nk=1\r\nK=2\r\nk =3\r\n");
        QTest::newRow("key under the next section") << QByteArray("[A]\r\n[B]\r\nk=1\r\n");
        QTest::newRow("semicolon lines") << QByteArray("[A]\r\n; note\r\n;k=1\r\nk=2\r\n");
        QTest::newRow("spaces around names") << QByteArray("[ A ]\r\n k = 1 \r\n[A]\r\nk=2\r\n");
        // An empty file, with no lines at all.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("no final newline") << QByteArray("[A]\r\nk=last");
        QTest::newRow("section on the last line") << QByteArray("k=0\r\n[A]");
        QTest::newRow("lone bracket") << QByteArray("[\r\nk=1\r\n[]\r\nk=2\r\n");
        QTest::newRow("keys before any section") << QByteArray("k=0\r\n[A]\r\nj=1\r\n");
        QTest::newRow("bracket line with equals ends the block") << QByteArray("[A]\r\n[x=y\r\nk=1\r\n");
        QTest::newRow("empty key and value") << QByteArray("[A]\r\n=\r\n=x\r\nk=\r\n");
        // LF, CR and CRLF line ends in one file.
        QTest::newRow("LF and CR") << QByteArray("[A]\nk=1\r[B]\rk=2\n");
        QTest::newRow("blanks after the bracket") << QByteArray("[A] \t\r\nk=1\r\n[B]\t;x\r\nj=2\r\n");
        QTest::newRow("blank lines inside") << QByteArray("[A]\r\n\r\n\r\nk=1\r\n");
        QTest::newRow("non-ASCII names") << QByteArray("[\xC3\xA9t\xC3\xA9]\r\n\xC3\xA9=1\r\n");
        // Long s, dotless i and sharp s upper-case to S, I and SS: the same keys as ASCII ones.
        QTest::newRow("non-ASCII keys upper-casing to ASCII, first")
            << QByteArray("[A]\r\n\xC5\xBF=1\r\ns=2\r\n\xC4\xB1=3\r\ni=4\r\n\xC3\x9F=5\r\nss=6\r\n");
        QTest::newRow("non-ASCII keys upper-casing to ASCII, after")
            << QByteArray("[A]\r\nS=1\r\n\xC5\xBF=2\r\nSs=3\r\n\xC3\x9F=4\r\nI=5\r\n\xC4\xB1=6\r\n");
    }

    void agreesWithTheRescan()
    {
        QFETCH(QByteArray, bytes);
        const QString file = m_dir.filePath(QStringLiteral("fixture.lng"));
        QVERIFY(test::writeBytes(file, bytes));
        const QString difference = test::differenceFromRescan(file, bytes);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Small random files over a vocabulary chosen to collide: same names in other cases and
    // spacings, brackets, "=" in odd places, mixed line ends.
    void agreesWithTheRescanOnRandomFiles()
    {
        // Names in other cases and spacings, brackets with no name or no closing bracket, and "="
        // in odd places, so different readings of a line show up as differences.
        const QList<QByteArray> pieces = {"[A]",  "[a]", "[ A]", "[B]",   "[",     "[]",    "[A",
                                          "k=1",  "K=2", " k=3", "k =4",  "k= 5 ", "j=6",   "=7",
                                          ";k=8", "k",   "",     "x=y=z", "[k=9]", "[A]\t", "[B] "};
        const QList<QByteArray> ends = {"\r\n", "\n", "\r"};
        // A fixed seed gives the same 300 files on every run.
        QRandomGenerator random(20261212);
        const QString file = m_dir.filePath(QStringLiteral("random.lng"));
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes;
            // Up to eleven lines, so some files are empty.
            const int lines = random.bounded(12);
            for (int i = 0; i < lines; ++i)
                bytes += pieces[random.bounded(int(pieces.size()))] + ends[random.bounded(int(ends.size()))];
            QVERIFY(test::writeBytes(file, bytes));
            const QString difference = test::differenceFromRescan(file, bytes);
            // The bytes are percent-encoded in the message so CR, LF and tabs can be seen and the
            // failing file can be rebuilt.
            QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\nfile: ") +
                                                      QString::fromLatin1(bytes.toPercentEncoding())));
        }
    }

    void missingFileGivesTheDefault()
    {
        const SafeModeReader reader(m_dir.filePath(QStringLiteral("absent.lng")));
        // The file does not exist, so the default "dflt" comes back.
        QCOMPARE(reader.ReadKeyDirect(QStringLiteral("k"), QStringLiteral("dflt"), QStringLiteral("A")),
                 QStringLiteral("dflt"));
    }
};

QTEST_GUILESS_MAIN(SafeModeReaderTest)
#include "tst_safemodereader.moc"
