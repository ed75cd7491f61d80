/*
 * Checks IdenticalMarks, which keeps a marks file beside a translated file listing keys whose
 * translation may rightly equal the original, each with the original text it was marked against.
 * Every test function starts from a fresh temporary folder that holds only a small translated
 * file. The tests check several rules. Loading writes nothing. Setting or clearing a mark rewrites
 * the whole marks file with CRLF endings and a header line, and leaves the translated file
 * untouched. Lookups ignore case and surrounding spaces in section and key. A write that fails
 * leaves both memory and disk as they were, and a marks file that is a symbolic link is never
 * followed.
 */
#include "TestFiles.h"

#include "review/IdenticalMarks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

// The QTemporaryDir lives as long as the test object, so init, not construction, gives each test
// function an empty folder.
class IdenticalMarksTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString translation() const { return m_dir.filePath(QStringLiteral("it.lng")); }
    // The expected marks path comes from IdenticalMarks::pathFor itself, so the tests look
    // wherever the class writes.
    QString marksFile() const { return IdenticalMarks::pathFor(translation()); }

private slots:
    void init()
    {
        // The folder is removed and made again rather than emptied, because the "vanished" row
        // deletes it entirely and other rows leave a link or a folder at the marks path.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        QVERIFY(test::writeBytes(translation(), "[General]\r\nOK=OK\r\n"));
    }

    void marksAreWrittenOnlyWhenSetAndReadBack()
    {
        const QByteArray translated = test::readBytes(translation());
        IdenticalMarks marks;
        QVERIFY(marks.load(translation()).ok());
        QVERIFY(!QFile::exists(marksFile())); // loading writes nothing

        QVERIFY(marks.setMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK"), true).ok());
        QVERIFY(marks.setMarked(QStringLiteral("Menu"), QStringLiteral("OK "), QStringLiteral("OK"), true).ok());
        // The lower-case "general" joins the existing [General] section under its first spelling
        // instead of opening a second section.
        QVERIFY(marks.setMarked(QStringLiteral("general"), QStringLiteral("Menu"), QStringLiteral("Menu"), true).ok());
        // Sections appear in the order they were first marked, and each key follows in the order
        // it was set.
        QUILLBY_COMPARE_BYTES(test::readBytes(marksFile()),
                              QByteArray("; Keys whose translation is rightly the same as the original, with the "
                                         "original's text when marked. Written by Quillby.\r\n"
                                         "[General]\r\n"
                                         "OK=OK\r\n"
                                         "Menu=Menu\r\n"
                                         "[Menu]\r\n"
                                         "OK =OK\r\n"));
        QCOMPARE(test::readBytes(translation()), translated); // the translated file keeps its bytes

        // A fresh instance reads only from disk, so the count of 3 proves the file holds every
        // mark.
        IdenticalMarks again;
        QVERIFY(again.load(translation()).ok());
        QCOMPARE(again.count(), 3);
        // The section matches despite its case and surrounding spaces, and the key matches despite
        // its case. The original text must still equal the stored "OK".
        QVERIFY(again.isMarked(QStringLiteral(" GENERAL "), QStringLiteral("ok"), QStringLiteral("OK")));
        QVERIFY(again.isMarked(QStringLiteral("Menu"), QStringLiteral("OK"), QStringLiteral("OK")));
        QVERIFY(!again.isMarked(QStringLiteral("Other"), QStringLiteral("OK"), QStringLiteral("OK")));
        // A changed original needs a new look.
        QVERIFY(!again.isMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("Okay")));

        // Clearing needs no original text, and the key is matched without regard to case, so "ok"
        // removes the stored "OK".
        QVERIFY(again.setMarked(QStringLiteral("General"), QStringLiteral("ok"), QString(), false).ok());
        QVERIFY(!again.isMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK")));
        QVERIFY(again.isMarked(QStringLiteral("General"), QStringLiteral("Menu"), QStringLiteral("Menu")));
        // Only the end is compared because the header line is unchanged, and the emptied entry
        // must be gone while [General] keeps "Menu".
        QVERIFY(test::readBytes(marksFile()).endsWith("[General]\r\nMenu=Menu\r\n[Menu]\r\nOK =OK\r\n"));
    }

    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only marks file") << "readonly";
        QTest::newRow("folder vanished") << "vanished";
        QTest::newRow("marks file unreadable") << "unreadable";
        QTest::newRow("no translated file chosen") << "unchosen";
    }

    // Each row loads a marks file that already holds one mark, breaks the write in its own way,
    // and then requires setMarked to fail with a message, keeping nothing new.
    void failedWritesChangeNothing()
    {
        QFETCH(QString, how);
        const QByteArray before = "[General]\r\nCancel=Cancel\r\n";
        QVERIFY(test::writeBytes(marksFile(), before));
        IdenticalMarks marks;
        const QString file = how == QLatin1String("unchosen") ? QStringLiteral("Select") : translation();
        if (how == QLatin1String("unreadable")) {
            QVERIFY(QFile::remove(marksFile()));
            QVERIFY(QDir().mkdir(marksFile())); // a folder where the file should be
            QVERIFY(!marks.load(file).ok());
        } else {
            // The "readonly" and "vanished" rows load normally, because their damage is done only
            // after loading.
            QCOMPARE(marks.load(file).ok(), how != QLatin1String("unchosen"));
        }
        if (how == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(marksFile(), QFile::ReadOwner | QFile::ReadGroup));
        if (how == QLatin1String("vanished"))
            QVERIFY(QDir(m_dir.path()).removeRecursively());

        const Result result =
            marks.setMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK"), true);
        QVERIFY(!result.ok());
        QVERIFY(!result.error().isEmpty());
        QVERIFY(!marks.isMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK")));
        if (how == QLatin1String("readonly")) {
            QCOMPARE(test::readBytes(marksFile()), before);
            // The mark read at load survives the refused write, so memory still matches the file
            // on disk.
            QVERIFY(marks.isMarked(QStringLiteral("General"), QStringLiteral("Cancel"), QStringLiteral("Cancel")));
            // Owner write access is restored so the next row's init meets an ordinary file.
            QFile::setPermissions(marksFile(), QFile::ReadOwner | QFile::WriteOwner);
        }
        if (how == QLatin1String("unreadable"))
            QVERIFY(QFileInfo(marksFile()).isDir());
    }
    // The marks file is ours: a link in its place (a dangling one too) is refused, and the
    // file it points to is neither written nor made.
    void aMarksFileThatIsALinkIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to another file") << true;
        QTest::newRow("dangling link") << false;
    }

    void aMarksFileThatIsALinkIsNeverFollowed()
    {
        QFETCH(bool, targetExists);
        QDir folder(m_dir.path());
        QVERIFY(folder.mkdir(QStringLiteral("elsewhere")));
        const QString target = m_dir.filePath(QStringLiteral("elsewhere/notes.txt"));
        const QByteArray notes = "my notes\n";
        if (targetExists)
            QVERIFY(test::writeBytes(target, notes));
        // The link target is relative, so it resolves against the link's own folder to
        // elsewhere/notes.txt, which exists only in the first row.
        QVERIFY(QFile::link(QStringLiteral("elsewhere/notes.txt"), marksFile()));
        const auto listing = [](const QDir& dir) {
            return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // Folder listings taken before the write show afterwards that no temporary or new file was
        // left in either folder.
        const QStringList before = listing(folder);
        const QStringList beforeElsewhere = listing(QDir(m_dir.filePath(QStringLiteral("elsewhere"))));

        IdenticalMarks marks;
        // Loading through the link succeeds; the refusal comes only when a write is attempted.
        QVERIFY(marks.load(translation()).ok());
        const Result result =
            marks.setMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK"), true);
        QVERIFY(!result.ok());
        // The message must name the marks file in native separators and mention the link. QVERIFY2
        // prints the message if this check fails.
        QVERIFY2(result.error().contains(QDir::toNativeSeparators(marksFile())) &&
                     result.error().contains(QStringLiteral("symbolic link")),
                 qPrintable(result.error()));
        QVERIFY(!marks.isMarked(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK")));
        QVERIFY(QFileInfo(marksFile()).isSymLink());
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QUILLBY_COMPARE_BYTES(test::readBytes(target), notes);
        QCOMPARE(listing(folder), before);
        QCOMPARE(listing(QDir(m_dir.filePath(QStringLiteral("elsewhere")))), beforeElsewhere);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(IdenticalMarksTest)
#include "tst_identicalmarks.moc"
