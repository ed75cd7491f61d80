/*
 * Tests the program's interface languages. InterfaceLanguages finds .lng files in the Language
 * folders of the data folders, and TranslateForm recaptions widgets and actions by object name
 * from the section named after the window. MessageLanguage and MessageCatalogue supply messages,
 * counted forms and Qt's own button texts. Window tests start the main window on a JobFixture's
 * settings and language files through WindowTest, trigger items of the Language menu, read
 * captions back, and check the LangFile setting written when the window closes. The last test
 * scans the sources for tr, translate and countedText calls and requires every shipped .lng file
 * to carry each caption and message with the same placeholders.
 */
#include "WindowTest.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"
#include "localisation/CountedPhrase.h"
#include "localisation/InterfaceLanguages.h"
#include "localisation/MessageCatalogue.h"
#include "localisation/MessageLanguage.h"
#include "localisation/TranslateForm.h"
#include "mainwindow/frmTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// A small Italian file: a title, a menu, an array element, a run-time item left out.
const QByteArray ItalianBytes = "[frmTranslator]\r\n"
                                "frmTranslator=Traduttore\r\n"
                                "menFile=&Archivio\r\n"
                                "menWhere1=Cerca nella &traduzione\r\n";

// The same keys with English texts, written as English.lng where a test needs one; its menFile
// caption has no access key.
const QByteArray EnglishBytes = "[frmTranslator]\r\n"
                                "frmTranslator=Quillby\r\n"
                                "menFile=File\r\n"
                                "menWhere1=Find in Translation\r\n";

// Turns UTF-8 literals into a QStringList, so data rows can hold accented names such as Français.
QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list += QString::fromUtf8(text);
    return list;
}

QAction* action(QWidget* window, const QString& name)
{
    return window->findChild<QAction*>(name);
}

// When no action has that name this gives a marker instead of a caption, so a failed comparison
// names the missing action.
QString caption(QWidget* window, const char* name)
{
    QAction* item = action(window, QString::fromLatin1(name));
    return item ? item->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Reads a key from the frmTranslator section of the settings file; "<absent>" tells a missing key
// from an empty one.
QString setting(const QString& settingsFile, const QString& key)
{
    return ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), key, QStringLiteral("<absent>"));
}

// The captions of the Language submenu, with "*" after the checked ones.
QStringList languageItems(QWidget* window)
{
    QStringList items;
    for (const QAction* item : window->findChild<QMenu*>(QStringLiteral("menLang"))->actions())
        items += item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
    return items;
}

// Creates the fixture's Language folder if needed, then writes name.lng into it.
void writeLanguage(const JobFixture& job, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(job.path(QStringLiteral("Language")));
    QVERIFY(test::writeBytes(job.path(QStringLiteral("Language/%1.lng").arg(name)), bytes));
}

// Creates files and folders ("A/x.lng", "B/sub/") under a root.
void layOut(const QString& root, const QStringList& entries)
{
    // A trailing "/" makes a folder: "A/Language/Folder.lng/" is a folder that only looks like a
    // language file. Any other entry becomes a file holding just a [frmTranslator] header, after
    // its parent folders are made.
    for (const QString& entry : entries) {
        const QString path = QDir(root).filePath(entry);
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QDir().mkpath(QFileInfo(path).path()) && test::writeBytes(path, "[frmTranslator]\r\n"));
    }
}

// A before B, the order in which the data folders are searched.
QStringList dataFolders(const QString& root)
{
    return {QDir(root).filePath(QStringLiteral("A")), QDir(root).filePath(QStringLiteral("B"))};
}

// The access-key letters of a menu's visible items, in lower case.
QStringList accessKeys(const QList<QAction*>& actions)
{
    QStringList keys;
    for (const QAction* item : actions) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QString text = item->text();
        // The letter after the first '&': "&Archivio" gives "a", and an '&' at the very end gives
        // nothing.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size())
            keys += text.mid(amp + 1, 1).toLower();
    }
    return keys;
}

// One text the sources show: its id (the last string of the call) and English text (the one
// before it), where it is.
struct SourceMessage
{
    QString id;
    QString text;
    QString where;
};

// The value of a run of adjacent C++ string literals starting at `at` (a '"'); `at` ends
// after them.
QString literalAt(const QString& source, qsizetype& at)
{
    QString value;
    while (at < source.size() && source[at] == QLatin1Char('"')) {
        for (++at; at < source.size() && source[at] != QLatin1Char('"'); ++at) {
            if (source[at] != QLatin1Char('\\')) {
                value += source[at];
                continue;
            }
            const QChar escaped = source[++at];
            if (escaped == QLatin1Char('n'))
                value += QLatin1Char('\n');
            else if (escaped == QLatin1Char('t'))
                value += QLatin1Char('\t');
            else if (escaped == QLatin1Char('r'))
                value += QLatin1Char('\r');
            else if (escaped == QLatin1Char('u')) {
                value += QChar(source.mid(at + 1, 4).toUShort(nullptr, 16));
                at += 4;
            } else
                value += escaped;
        }
        // Steps over the closing quote and any white space after it, so the while finds the next
        // adjacent literal.
        ++at;
        while (at < source.size() && source[at].isSpace())
            ++at;
    }
    return value;
}

// Each argument of the call whose "(" is at `open`: its string when it is nothing but string
// literals, else a null string.
QStringList literalArguments(const QString& source, qsizetype open)
{
    QStringList arguments;
    QString literal;
    bool onlyLiterals = true;
    int depth = 0;
    // Brackets raise depth, so commas inside them do not split arguments, and an argument holding
    // a bracket is not pure literals. A string literal is read whole by literalAt, so a comma or
    // bracket inside it is never taken as code.
    for (qsizetype at = open + 1; at < source.size();) {
        const QChar c = source[at];
        if (c == QLatin1Char('"')) {
            literal += literalAt(source, at);
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // Skips a character literal from its opening quote: the search for the closing quote
            // starts one character on, or two for an escape such as '\'', and at lands just after
            // it.
            at = source.indexOf(QLatin1Char('\''), at + (source[at + 1] == QLatin1Char('\\') ? 3 : 2)) + 1;
            onlyLiterals = false;
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
            onlyLiterals = false;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (depth-- == 0) {
                // The bracket that closes the call ends the last argument. For example, tr("A"
                // "B") gives one argument "AB", and f(x, "y") gives a null string, then "y".
                arguments += onlyLiterals && !literal.isNull() ? literal : QString();
                return arguments;
            }
        } else if (c == QLatin1Char(',') && depth == 0) {
            // An argument with any code in it, or with no literal at all, is stored as a null
            // string; the scan below drops those.
            arguments += onlyLiterals && !literal.isNull() ? literal : QString();
            literal = QString();
            onlyLiterals = true;
        } else if (!c.isSpace()) {
            onlyLiterals = false;
        }
        ++at;
    }
    return arguments;
}

// Every tr, translate and countedText call of the program's sources that holds a text.
QList<SourceMessage> sourceMessages()
{
    // tr, translate or countedText as a whole name followed by "(": a letter, digit or underscore
    // just before it, as in str(, rules the match out.
    static const QRegularExpression call(QStringLiteral("(?<![A-Za-z0-9_])(tr|translate|countedText)\\s*\\("));
    QList<SourceMessage> messages;
    QDirIterator files(QStringLiteral(QUILLBY_SOURCE_FOLDER), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString source = QString::fromUtf8(file.readAll());
        // Comments may show a call; only code counts.
        static const QRegularExpression comment(QStringLiteral("^\\s*//[^\\n]*"), QRegularExpression::MultilineOption);
        // The pattern stops before the line break, so every line remains and the line numbers
        // reported below still match the file. Only lines that start with // are removed.
        source.replace(comment, QString());
        for (const QRegularExpressionMatch& match : call.globalMatch(source)) {
            QStringList strings;
            // capturedEnd() - 1 is the call's "(". Arguments that are not pure literals are
            // dropped, so the strings remain in their order.
            for (const QString& argument : literalArguments(source, match.capturedEnd() - 1)) {
                if (!argument.isNull())
                    strings += argument;
            }
            // translate and countedText take a context first. For example, countedText("Test", "%n
            // key|%n keys", "Counted", n) leaves the English forms and then the id "Counted".
            if (match.captured(1) != QLatin1String("tr") && !strings.isEmpty())
                strings.removeFirst(); // the context
            if (strings.isEmpty())
                continue; // a wrapper that passes its own arguments on
            // The line number counts the line breaks before the match in the stripped source,
            // which still has every line.
            const QString where = QStringLiteral("%1:%2")
                                      .arg(QFileInfo(path).fileName())
                                      .arg(source.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
            // The first remaining string is taken as the English text and the second as the id. A
            // call with one string gets an empty id, which the coverage test reports.
            messages.append({strings.size() > 1 ? strings[1] : QString(), strings[0], where});
        }
    }
    return messages;
}

// The placeholders a text holds (%1, %L2, %n), each once, sorted.
QStringList placeholders(const QString& text)
{
    // %2 and %L2 count as different placeholders; a text using %1 twice lists it once.
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9n]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        if (!found.contains(match.captured()))
            found += match.captured();
    }
    found.sort();
    return found;
}

QString shippedLanguage(const char* name)
{
    return QDir(QStringLiteral(QUILLBY_LANGUAGE_FOLDER)).filePath(QString::fromUtf8(name) + QStringLiteral(".lng"));
}

void copyShippedLanguage(const JobFixture& job, const char* name)
{
    QDir().mkpath(job.path(QStringLiteral("Language")));
    const QString target = job.path(QStringLiteral("Language/%1.lng").arg(QString::fromUtf8(name)));
    // The old file is removed first because QFile::copy does not overwrite one.
    QFile::remove(target);
    QVERIFY(QFile::copy(shippedLanguage(name), target));
}

// A box made only to read the Yes and No captions Qt gives in the current language, joined as
// "Yes/No".
QString yesButtonText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text() + QLatin1Char('/') + box.button(QMessageBox::No)->text();
}

} // namespace

class LocalisationTest : public test::WindowTest
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test locations, so these windows do not touch the user's
    // own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup()
    {
        // The message language is the program's, not the window's: the next test starts in English.
        MessageLanguage::use(QString());
        WindowTest::cleanup();
    }

    void listsEachLanguageOnce_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("languages");
        // Files stand for languages by their base names; English.lng stands for the built-in
        // English item, so it adds no item of its own.
        QTest::newRow("English has no item of its own")
            << strings({"A/Language/English.lng", "A/Language/Italiano.lng", "A/Language/Deutsch.lng"})
            << strings({"Deutsch", "Italiano"});
        // Only files with a .lng suffix in any case count. notes.txt, the Folder.lng folder and
        // the file outside Language are skipped. english.LNG still names English, and Upper.LNG
        // lists as "Upper".
        QTest::newRow("only ordinary .lng files")
            << strings({"A/Language/Italiano.lng", "A/Language/notes.txt", "A/Language/Folder.lng/",
                        "A/Language/english.LNG", "A/Language/Upper.LNG", "A/Italiano-outside.lng"})
            << strings({"Italiano", "Upper"});
        // Names compare without case across folders: A's Italiano hides B's italiano. Names from A
        // come before the ones only B has, which is why Français follows Italiano.
        QTest::newRow("the first folder wins")
            << strings({"A/Language/Italiano.lng", "B/Language/italiano.lng", "B/Language/Français.lng"})
            << strings({"Italiano", "Français"});
        // A data folder without Language and an empty Language folder give no languages.
        QTest::newRow("no Language folder") << strings({"A/", "B/Language/"}) << QStringList{};
    }

    void listsEachLanguageOnce()
    {
        QFETCH(QStringList, entries);
        QTemporaryDir root;
        layOut(root.path(), entries);
        QTEST(InterfaceLanguages::list(dataFolders(root.path())), "languages");
    }

    void findsALanguageFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file"); // under the root; "" for none
        QTest::newRow("exact") << "Italiano"
                               << "A/Language/Italiano.lng";
        QTest::newRow("other case") << "ITALIANO"
                                    << "A/Language/Italiano.lng";
        QTest::newRow("second folder") << "Deutsch"
                                       << "B/Language/Deutsch.lng";
        // A language with no file still yields the path it would have in the first folder.
        QTest::newRow("missing: where it would be") << "Klingon"
                                                    << "A/Language/Klingon.lng";
        // A name holding a path is refused with a null string.
        QTest::newRow("no plain name") << "../Language/Italiano"
                                       << "";
    }

    void findsALanguageFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir root;
        layOut(root.path(), strings({"A/Language/Italiano.lng", "B/Language/Deutsch.lng", "B/Language/Italiano.lng"}));
        QCOMPARE(InterfaceLanguages::fileOf(dataFolders(root.path()), name),
                 file.isEmpty() ? QString() : QDir(root.path()).filePath(file));
    }

    void theMenuListsTheFolder()
    {
        // English comes first and is checked by default, then the other files are listed as
        // menLangList1, menLangList2 and so on.
        m_job->writeSettings();
        for (const char* name : {"English", "Italiano", "Deutsch"})
            writeLanguage(*m_job, QString::fromLatin1(name), EnglishBytes);
        QVERIFY(startWindow());
        QCOMPARE(languageItems(m_window.get()), (strings({"English*", "Deutsch", "Italiano"})));
        QCOMPARE(caption(m_window.get(), "menLangList1"), QStringLiteral("Deutsch"));
        QCOMPARE(caption(m_window.get(), "menLangList2"), QStringLiteral("Italiano"));
    }

    void choosingALanguageRecaptionsAtOnce_data()
    {
        QTest::addColumn<bool>("englishFile");
        QTest::newRow("with English.lng") << true;
        QTest::newRow("without English.lng") << false;
    }

    void choosingALanguageRecaptionsAtOnce()
    {
        QFETCH(bool, englishFile);
        m_job->writeSettings();
        writeLanguage(*m_job, QStringLiteral("Italiano"), ItalianBytes);
        if (englishFile)
            writeLanguage(*m_job, QStringLiteral("English"), EnglishBytes);
        QVERIFY(startWindow());
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("File"));

        // Italiano is menLangList1, the only language besides English.
        action(m_window.get(), QStringLiteral("menLangList1"))->trigger();
        // The title is the translation file's name, a dash, and the language's caption for the
        // window.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("it.lng \u2014 Traduttore"));
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio"));
        QCOMPARE(m_window->findChild<QMenu*>(QStringLiteral("menFile"))->title(), QStringLiteral("&Archivio"));
        QCOMPARE(caption(m_window.get(), "menWhere1"), QStringLiteral("Cerca nella &traduzione"));
        QCOMPARE(caption(m_window.get(), "menEdit"), QStringLiteral("Edit")); // a key the file lacks
        QCOMPARE(languageItems(m_window.get()), (strings({"English", "Italiano*"})));

        // Choosing the checked item again reads nothing: the file's new text does not show.
        writeLanguage(*m_job, QStringLiteral("Italiano"), "[frmTranslator]\r\nmenFile=Changed\r\n");
        action(m_window.get(), QStringLiteral("menLangList1"))->trigger();
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio"));
        QCOMPARE(languageItems(m_window.get()), (strings({"English", "Italiano*"})));

        // Back to English: the built-in captions, with English.lng or without it.
        action(m_window.get(), QStringLiteral("menLangList0"))->trigger();
        QCOMPARE(languageItems(m_window.get()), (strings({"English*", "Italiano"})));
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("File"));
        QCOMPARE(m_window->caption(), QStringLiteral("Quillby"));

        m_window->close();
        // Closing stores the chosen language by name; English is stored as "English" whether or
        // not English.lng exists.
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("English"));
    }

    // A language may rename the English item; it still gives the built-in texts, and is
    // stored as English.
    void theEnglishItemIsAlwaysTheBuiltInEnglish_data()
    {
        QTest::addColumn<QByteArray>("englishFile"); // "" for none
        QTest::newRow("no English.lng") << QByteArray();
        QTest::newRow("an English.lng of other texts")
            << QByteArray("[frmTranslator]\r\nmenFile=Changed\r\n[Messages]\r\nGridOriginalHeader=Changed\r\n");
    }

    void theEnglishItemIsAlwaysTheBuiltInEnglish()
    {
        QFETCH(QByteArray, englishFile);
        // The Italian file renames the English item to Inglese and carries a Messages section with
        // the grid's header text.
        m_job->writeSettings("LangFile=Italiano\r\n");
        writeLanguage(*m_job, QStringLiteral("Italiano"),
                      ItalianBytes + "menLangList0=Inglese\r\n[Language]\r\nCode=it\r\n[Messages]\r\n"
                                     "GridOriginalHeader=Originale\r\n");
        if (!englishFile.isEmpty())
            writeLanguage(*m_job, QStringLiteral("English"), englishFile);
        QVERIFY(startWindow());
        // The English item shows the Italian file's caption for it, and the grid header comes from
        // the Italian messages.
        QCOMPARE(languageItems(m_window.get()), (strings({"Inglese", "Italiano*"})));
        QCOMPARE(grid()->TextMatrix(0, 0), QStringLiteral("Originale"));

        QAction* english = action(m_window.get(), QStringLiteral("menLangList0"));
        // Choosing it uses no file at all: captions and messages come from the code, so the
        // "Changed" texts of an English.lng never show, and the item is named English again.
        english->trigger();
        QCOMPARE(caption(m_window.get(), "menLangList0"), QStringLiteral("English"));
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("File"));
        QCOMPARE(caption(m_window.get(), "menSetup"), QStringLiteral("Select Job"));
        QCOMPARE(grid()->TextMatrix(0, 0), QStringLiteral("Original"));
        QVERIFY(english->isChecked());
        // While English is chosen no interface language file is in use.
        QVERIFY(m_window->InterfaceLanguageFile().isEmpty());
        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("English"));
    }

    // The grid, the status bar, a command's question and Qt's own buttons follow the
    // chosen language, there and back.
    void theWindowSpeaksTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("Italiano") << "Italiano" << strings({"Originale", "Traduzione"}) << "tradotte"
                                  << "Pulire il file della traduzione?" << QString::fromUtf8("&Sì/&No");
        QTest::newRow("Deutsch") << "Deutsch" << strings({"Original", "Übersetzung"}) << QString::fromUtf8("übersetzt")
                                 << QString::fromUtf8("Übersetzungsdatei bereinigen?") << "&Ja/&Nein";
        QTest::newRow("Français") << QString::fromUtf8("Français") << strings({"Original", "Traduction"}) << "traduites"
                                  << "Purger le fichier de traduction ?"
                                  << "&Oui/&Non";
    }

    void theWindowSpeaksTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, headers);
        m_job->writeSettings();
        // The shipped files are copied in, so each row also checks their real texts.
        for (const char* name : {"English", "Deutsch", "Français", "Italiano"})
            copyShippedLanguage(*m_job, name);
        QVERIFY(startWindow());
        // Before any choice, Qt's buttons speak English.
        QCOMPARE(yesButtonText(), QStringLiteral("&Yes/&No"));
        QAction* item = nullptr;
        for (QAction* candidate : m_window->findChild<QMenu*>(QStringLiteral("menLang"))->actions()) {
            if (candidate->text() == language)
                item = candidate;
        }
        QVERIFY(item);
        item->trigger();

        QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), headers[0]);
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), headers[1]);
        QFETCH(QString, progress);
        const QLabel* panel = m_window->findChild<QLabel*>(QStringLiteral("StatusBarPanel2"));
        // The status panel may be refreshed after the language changes, so QTRY polls until the
        // text appears.
        QTRY_VERIFY2(panel->text().contains(progress), qPrintable(panel->text()));
        QTEST(yesButtonText(), "buttons");
        QFETCH(QString, question);
        // The recorder answers No to the purge question; the test reads only the question's text.
        m_recorder->answer = QMessageBox::No;
        action(m_window.get(), QStringLiteral("menPurge"))->trigger();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY2(m_recorder->messages[0].text.startsWith(question), qPrintable(m_recorder->messages[0].text));

        // And back: the built-in English throughout.
        action(m_window.get(), QStringLiteral("menLangList0"))->trigger();
        QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Original"));
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Translation"));
        QTRY_VERIFY2(panel->text().contains(QStringLiteral(" translated (")), qPrintable(panel->text()));
        QCOMPARE(yesButtonText(), QStringLiteral("&Yes/&No"));
        action(m_window.get(), QStringLiteral("menPurge"))->trigger();
        QCOMPARE(m_recorder->messages.size(), 2);
        QVERIFY(m_recorder->messages[1].text.startsWith(QStringLiteral("Purge translation file?")));
    }

    // The recent jobs' items are the jobs' own: a language changes their tooltips' words, and
    // English gives back the list as it is then, not as it was at start.
    void recentJobsFollowTheLanguage()
    {
        // The stored job's paths end in language-like names; the item is found by its translated
        // file's path, whatever language its tooltip is in.
        m_job->writeSettings("LangFile=Italiano\r\n[Recent Jobs]\r\nOriginal1=/jobs/English.lng\r\n"
                             "Trans1=/jobs/Italiano.lng\r\n");
        copyShippedLanguage(*m_job, "Italiano");
        QVERIFY(startWindow());
        // The tooltip of the stored job's item, with its caption after it.
        auto stored = [this] {
            for (const QAction* item : m_window->findChild<QMenu*>(QStringLiteral("menRecentJobs"))->actions()) {
                // The tooltip, then the caption with everything up to its first space dropped.
                if (item->toolTip().contains(QStringLiteral("/jobs/Italiano.lng")))
                    return item->toolTip() + QStringLiteral(" | ") + item->text().section(QLatin1Char(' '), 1);
            }
            return QStringLiteral("<none>");
        };
        // Only the tooltip's words change with the language; the caption, built from the file
        // names, stays the same.
        QCOMPARE(stored(), QString::fromUtf8("Originale: /jobs/English.lng\nTradotto: /jobs/Italiano.lng | "
                                             "Italiano.lng ← English.lng"));

        action(m_window.get(), QStringLiteral("menLangList0"))->trigger();
        QCOMPARE(stored(), QString::fromUtf8("Original: /jobs/English.lng\nTranslated: /jobs/Italiano.lng | "
                                             "Italiano.lng ← English.lng"));
    }

    void startsInTheStoredLanguage_data()
    {
        QTest::addColumn<QByteArray>("stored"); // settings lines
        QTest::addColumn<QByteArray>("italian");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("storedAtExit");
        const QStringList english = strings({"English*", "Italiano"});
        QTest::newRow("nothing stored") << QByteArray() << ItalianBytes << "Quillby"
                                        << "File" << english << "English";
        // The stored name matches the file without regard to case, and is written back in the
        // file's own case.
        QTest::newRow("stored without case") << QByteArray("LangFile=ITALIANO\r\n") << ItalianBytes << "Traduttore"
                                             << "&Archivio" << strings({"English", "Italiano*"}) << "Italiano";
        // "english" in any case means the built-in English.
        QTest::newRow("english in lower case") << QByteArray("LangFile=english\r\n") << ItalianBytes << "Quillby"
                                               << "File" << english << "English";
        // The title changes while a key the file lacks keeps its English caption.
        QTest::newRow("a key missing") << QByteArray("LangFile=Italiano\r\n")
                                       << QByteArray("[frmTranslator]\r\nfrmTranslator=Traduttore\r\n") << "Traduttore"
                                       << "File" << strings({"English", "Italiano*"}) << "Italiano";
        // An unknown name checks no item, the window stays in English, and the setting keeps the
        // stored name.
        QTest::newRow("no such language: nothing checked, nothing written")
            << QByteArray("LangFile=Klingon\r\n") << ItalianBytes << "Quillby"
            << "File" << strings({"English", "Italiano"}) << "Klingon";
    }

    void startsInTheStoredLanguage()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, italian);
        m_job->writeSettings(stored);
        writeLanguage(*m_job, QStringLiteral("Italiano"), italian);
        QVERIFY(startWindow());
        QTEST(m_window->caption(), "title");
        // Whatever the language, the window title ends with a dash and the caption.
        QVERIFY(m_window->windowTitle().endsWith(QStringLiteral(" \u2014 ") + m_window->caption()));
        QTEST(caption(m_window.get(), "menFile"), "fileMenu");
        QTEST(languageItems(m_window.get()), "items");
        m_window->close();
        QTEST(setting(m_job->settings(), QStringLiteral("LangFile")), "storedAtExit");
    }

    void aRecaptionedItemNamesItsFile()
    {
        m_job->writeSettings("LangFile=Italiano\r\n");
        writeLanguage(*m_job, QStringLiteral("Deutsch"), "[frmTranslator]\r\nmenFile=&Datei\r\n");
        writeLanguage(*m_job, QStringLiteral("Italiano"), ItalianBytes + "menLangList1=Tedesco\r\n");
        QVERIFY(startWindow());
        // The Italian file recaptions the German item as Tedesco.
        QCOMPARE(languageItems(m_window.get()), (strings({"English", "Tedesco", "Italiano*"})));

        action(m_window.get(), QStringLiteral("menLangList1"))->trigger();
        // The chosen file is named after the item's caption, so Tedesco.lng is the one looked for.
        // There is none, so the Italian captions stay, and Tedesco is what gets stored.
        QCOMPARE(QFileInfo(m_window->InterfaceLanguageFile()).fileName(), QStringLiteral("Tedesco.lng"));
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio")); // no Tedesco.lng
        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("Tedesco"));
    }

    void readsTheFileInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same title in UTF-8, in UTF-8 with a byte-order mark, and in single-byte
        // Windows-1252 with bare line feeds; each must read as the same text.
        QTest::newRow("UTF-8") << QByteArray("[frmSetup]\r\nfrmSetup=Dateien w\xC3\xA4hlen\r\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[frmSetup]\r\nfrmSetup=Dateien w\xC3\xA4hlen\r\n");
        QTest::newRow("Windows-1252") << QByteArray("[frmSetup]\nfrmSetup=Dateien w\xE4hlen\n");
    }

    void readsTheFileInItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Deutsch.lng"));
        QVERIFY(test::writeBytes(file, bytes));
        QDialog form;
        form.setObjectName(QStringLiteral("frmSetup"));
        // The section and the file are given directly; the program-wide language is not set.
        TranslateForm(&form, QStringLiteral("frmSetup"), file);
        QCOMPARE(form.windowTitle(), QStringLiteral("Dateien wählen"));
    }

    // A dialog takes part by its object names: title, buttons and labels change; text boxes and
    // pictures never take a caption, and a separator without a key stays a line.
    void anyWindowByItsNames()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Italiano.lng"));
        QVERIFY(test::writeBytes(file, "[frmSetup]\r\n"
                                       "frmSetup=Seleziona i file\r\n"
                                       "cmdOpenFile2=&Riferimento...\r\n"
                                       "cmdOK=Va bene\r\n"
                                       "txtFileName0=not a caption\r\n"
                                       "picIcon=not a caption\r\n"
                                       "[frmOther]\r\n"
                                       "cmdCancel=Annulla\r\n"));
        QDialog form;
        form.setObjectName(QStringLiteral("frmSetup"));
        form.setWindowTitle(QStringLiteral("Select Files"));
        auto button = [&form](const char* name, const char* text) {
            auto* b = new QPushButton(QString::fromLatin1(text), &form);
            b->setObjectName(QString::fromLatin1(name));
            return b;
        };
        QPushButton* browse = button("cmdOpenFile2", "Reference...");
        QPushButton* ok = button("cmdOK", "OK");
        QPushButton* cancel = button("cmdCancel", "Cancel");
        auto* path = new QLineEdit(QStringLiteral("Select"), &form);
        path->setObjectName(QStringLiteral("txtFileName0"));
        auto* picture = new QLabel(&form);
        picture->setObjectName(QStringLiteral("picIcon"));
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        picture->setPixmap(pixmap);
        // An action with no caption marked as a separator; the file has no key for it.
        QAction* separator = form.addAction(QString());
        separator->setSeparator(true);
        separator->setObjectName(QStringLiteral("mnuSep"));

        // The program-wide file is set only around the call and cleared at once, so later tests
        // see no language file.
        InterfaceLanguages::SetInterfaceLanguageFile(file);
        TranslateForm(&form);
        InterfaceLanguages::SetInterfaceLanguageFile(QString());

        QCOMPARE(form.windowTitle(), QStringLiteral("Seleziona i file"));
        QCOMPARE(browse->text(), QStringLiteral("&Riferimento..."));
        QCOMPARE(ok->text(), QStringLiteral("Va bene"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel")); // another window's key
        // A text box and a picture ignore their keys: the box keeps its text, and the label keeps
        // its picture and gains no caption.
        QCOMPARE(path->text(), QStringLiteral("Select"));
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->text().isEmpty());
        QVERIFY(separator->isSeparator());
    }

    // A separator's key gives its caption: "-" keeps the line, another text makes an item of it,
    // and English gives the lines back.
    void separatorKeysTakeEffect()
    {
        m_job->writeSettings("LangFile=Italiano\r\n");
        // menSep1 gets a caption and stops being a separator, mensep4's "-" keeps its line, and
        // menSepUndo becomes an item.
        writeLanguage(*m_job, QStringLiteral("Italiano"),
                      ItalianBytes + "menSep1=Separatore\r\nmensep4=-\r\nmenSepUndo=&Voce\r\n");
        QVERIFY(startWindow());
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio"));
        QAction* sep1 = action(m_window.get(), QStringLiteral("menSep1"));
        QVERIFY(!sep1->isSeparator());
        QCOMPARE(sep1->text(), QStringLiteral("Separatore"));
        QVERIFY(action(m_window.get(), QStringLiteral("mensep4"))->isSeparator());
        QVERIFY(action(m_window.get(), QStringLiteral("menSep3"))->isSeparator()); // a key the file lacks
        QCOMPARE(caption(m_window.get(), "menSepUndo"), QStringLiteral("&Voce"));

        action(m_window.get(), QStringLiteral("menLangList0"))->trigger();
        for (const char* name : {"menSep1", "mensep4", "menSep3", "menSepUndo"}) {
            QAction* item = action(m_window.get(), QString::fromLatin1(name));
            QVERIFY2(item->isSeparator() && item->text().isEmpty(), name);
        }
    }

    void messagesReadTheirEscapes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("line breaks") << "A\\n\\nB"
                                     << "A\n\nB";
        // An escaped backslash before n gives a backslash and n, not a line break.
        QTest::newRow("a backslash before n") << "%1\\\\n"
                                              << "%1\\n";
        // Backslashes before other letters, as in a section path or \t, stay as they are.
        QTest::newRow("other backslashes stay") << "Section\\Key \\t"
                                                << "Section\\Key \\t";
        // A lone backslash at the end is kept.
        QTest::newRow("a backslash at the end") << "A\\"
                                                << "A\\";
    }

    void messagesReadTheirEscapes()
    {
        QFETCH(QString, value);
        QTEST(MessageCatalogue::unescape(value), "text");
    }

    // A counted text takes its language's form: French counts 0 as one, German and English do
    // not; a language without its own forms, or without the message, gives the English ones.
    void countedTextsTakeTheLanguagesForm_data()
    {
        QTest::addColumn<QByteArray>("file"); // "" for built-in English
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Forms are separated by "|"; which form a count takes follows the file's language code.
        const QByteArray french = "[Language]\r\nCode=fr\r\n[Messages]\r\nCounted=%n cl\xC3\xA9|%n cl\xC3\xA9s\r\n";
        const QByteArray german =
            "[Language]\r\nCode=de\r\n[Messages]\r\nCounted=%n Schl\xC3\xBCssel|%n Schl\xC3\xBCssel\r\n";
        QTest::newRow("English 0") << QByteArray() << 0 << "0 keys";
        QTest::newRow("English 1") << QByteArray() << 1 << "1 key";
        QTest::newRow("English 2") << QByteArray() << 2 << "2 keys";
        QTest::newRow("French 0") << french << 0 << QString::fromUtf8("0 clé");
        QTest::newRow("French 1") << french << 1 << QString::fromUtf8("1 clé");
        QTest::newRow("French 2") << french << 2 << QString::fromUtf8("2 clés");
        QTest::newRow("German 0") << german << 0 << QString::fromUtf8("0 Schlüssel");
        // A message with a single form uses it for every count.
        QTest::newRow("one form only") << QByteArray("[Language]\r\nCode=it\r\n[Messages]\r\nCounted=%n chiavi\r\n")
                                       << 1 << "1 chiavi";
        // A language without the message falls back to the English forms in the code.
        QTest::newRow("message missing") << QByteArray("[Language]\r\nCode=it\r\n[Messages]\r\n") << 1 << "1 key";
    }

    void countedTextsTakeTheLanguagesForm()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Language.lng"));
        if (!file.isEmpty())
            QVERIFY(test::writeBytes(path, file));
        // A null file name returns to the built-in English.
        MessageLanguage::use(file.isEmpty() ? QString() : path);
        // The context, the English forms, the id and the count; %n becomes the count.
        QTEST(countedText("Test", "%n key|%n keys", "Counted", count), "text");
    }

    void shippedLanguagesCoverEveryCaptionAndMessage_data()
    {
        QTest::addColumn<QString>("file");
        const QDir folder(QStringLiteral(QUILLBY_LANGUAGE_FOLDER));
        // Every .lng file in the shipped folder becomes a data row, in name order; the three main
        // languages must be among them.
        const QStringList files = folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        QVERIFY(files.contains(QStringLiteral("Italiano.lng")));
        QVERIFY(files.contains(QStringLiteral("Deutsch.lng")));
        QVERIFY(files.contains(QStringLiteral("Français.lng")));
        for (const QString& name : files)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void shippedLanguagesCoverEveryCaptionAndMessage()
    {
        QFETCH(QString, file);
        IniDocument language;
        QVERIFY(IniDocument::load(file, language));
        // Only English.lng must match the code's texts exactly; other files need only be present
        // and keep the placeholders.
        const bool english = QFileInfo(file).fileName() == QStringLiteral("English.lng");

        // A window that was never translated supplies the built-in captions to compare against.
        frmTranslator window; // the built-in captions
        const auto captions = TranslatableCaptions(&window, QStringLiteral("frmTranslator"));
        QVERIFY(captions.size() > 20);
        for (const auto& [key, builtIn] : captions) {
            if (builtIn == QStringLiteral("-"))
                continue; // a separator stays one without its key
            // Each caption needs a value in frmTranslator that is not empty; for English.lng it
            // must equal the built-in text.
            const std::optional<QString> value = language.value(u"frmTranslator", key);
            QVERIFY2(value && !value->isEmpty(), qPrintable(QStringLiteral("frmTranslator/%1 missing").arg(key)));
            if (english)
                QCOMPARE(*value, builtIn);
        }
        // "English" must stay the name of its file in every language, or choosing it finds nothing.
        QCOMPARE(language.value(u"frmTranslator", u"menLangList0"), std::optional<QString>(QStringLiteral("English")));

        // The job dialog's captions.
        for (const char* key : {"frmSetup", "cmdOpenFile0", "cmdOpenFile1", "cmdOpenFile2", "cmdCancel", "cmdOK"}) {
            const std::optional<QString> value = language.value(u"frmSetup", QString::fromLatin1(key));
            QVERIFY2(value && !value->isEmpty(), key);
        }

        // Access keys are unique in the menu bar and in each menu.
        TranslateForm(&window, QStringLiteral("frmTranslator"), file);
        // The file is applied to the window first, so the letters checked are the language's. The
        // menu bar and each menu are separate groups, since a letter may repeat across menus.
        QList<QList<QAction*>> menus{window.menuBar()->actions()};
        for (const QMenu* menu : window.findChildren<QMenu*>())
            menus.append(menu->actions());
        for (const QList<QAction*>& actions : std::as_const(menus)) {
            const QStringList keys = accessKeys(actions);
            // A repeated letter makes the set smaller than the list.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }

        // Every message of the sources: a new text fails here until each shipped language has
        // it, English.lng with the very text of the code.
        const QList<SourceMessage> messages = sourceMessages();
        // A scan that found only a few calls would pass without proving anything, so more than a
        // hundred are required.
        QVERIFY(messages.size() > 100);
        // Each file must name its language code, which chooses the counted forms.
        QVERIFY(!language.value(u"Language", u"Code").value_or(QString()).isEmpty());

        QHash<QString, QString> texts;
        QStringList problems;
        for (const SourceMessage& message : messages) {
            // A call with one string has no id and cannot be looked up in any file.
            if (message.id.isEmpty()) {
                problems += QStringLiteral("%1: no id for \"%2\"").arg(message.where, message.text);
                continue;
            }
            // One id for two English texts is a problem, since a language file holds a single
            // value per id.
            if (texts.contains(message.id) && texts[message.id] != message.text)
                problems += QStringLiteral("%1: the id %2 stands for two texts").arg(message.where, message.id);
            texts.insert(message.id, message.text);
            const std::optional<QString> value = language.value(u"Messages", message.id);
            if (!value || value->isEmpty()) {
                problems += QStringLiteral("%1: %2 missing").arg(message.where, message.id);
                continue;
            }
            // Values are unescaped before comparing, so "\n" in the file matches a line break in
            // the code.
            const QString text = MessageCatalogue::unescape(*value);
            if (english && text != message.text)
                problems += QStringLiteral("%1: %2 differs from the code").arg(message.where, message.id);
            // Placeholders compare as sorted sets, so a language may reorder %1 and %2 but may not
            // drop or add one.
            if (placeholders(text) != placeholders(message.text))
                problems += QStringLiteral("%1: %2 has other placeholders").arg(message.where, message.id);
        }
        // Problems are gathered across all messages and reported together, one per line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LocalisationTest)
#include "tst_localisation.moc"
