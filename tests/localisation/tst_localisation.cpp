#include "WindowTest.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"
#include "localisation/InterfaceLanguages.h"
#include "localisation/TranslateForm.h"
#include "mainwindow/frmTranslator.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// A small Italian file: a title, a menu, an array element, a run-time item left out.
const QByteArray ItalianBytes = "[frmTranslator]\r\n"
                                "frmTranslator=Traduttore\r\n"
                                "menFile=&Archivio\r\n"
                                "menWhere1=Cerca nella &traduzione\r\n";

const QByteArray EnglishBytes = "[frmTranslator]\r\n"
                                "frmTranslator=Quillby\r\n"
                                "menFile=File\r\n"
                                "menWhere1=Find in Translation\r\n";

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

QString caption(QWidget* window, const char* name)
{
    QAction* item = action(window, QString::fromLatin1(name));
    return item ? item->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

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

void writeLanguage(const JobFixture& job, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(job.path(QStringLiteral("Language")));
    QVERIFY(test::writeBytes(job.path(QStringLiteral("Language/%1.lng").arg(name)), bytes));
}

// Creates files and folders ("A/x.lng", "B/sub/") under a root.
void layOut(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString path = QDir(root).filePath(entry);
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QDir().mkpath(QFileInfo(path).path()) && test::writeBytes(path, "[frmTranslator]\r\n"));
    }
}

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
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size())
            keys += text.mid(amp + 1, 1).toLower();
    }
    return keys;
}

} // namespace

class LocalisationTest : public test::WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listsEachLanguageOnce_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("English has no item of its own")
            << strings({"A/Language/English.lng", "A/Language/Italiano.lng", "A/Language/Deutsch.lng"})
            << strings({"Deutsch", "Italiano"});
        QTest::newRow("only ordinary .lng files")
            << strings({"A/Language/Italiano.lng", "A/Language/notes.txt", "A/Language/Folder.lng/",
                        "A/Language/english.LNG", "A/Language/Upper.LNG", "A/Italiano-outside.lng"})
            << strings({"Italiano", "Upper"});
        QTest::newRow("the first folder wins")
            << strings({"A/Language/Italiano.lng", "B/Language/italiano.lng", "B/Language/Français.lng"})
            << strings({"Italiano", "Français"});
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
        QTest::newRow("missing: where it would be") << "Klingon"
                                                    << "A/Language/Klingon.lng";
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

        action(m_window.get(), QStringLiteral("menLangList1"))->trigger();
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

        // Back to English: English.lng turns the captions back; without it they stay.
        action(m_window.get(), QStringLiteral("menLangList0"))->trigger();
        QCOMPARE(languageItems(m_window.get()), (strings({"English*", "Italiano"})));
        QCOMPARE(caption(m_window.get(), "menFile"),
                 englishFile ? QStringLiteral("File") : QStringLiteral("&Archivio"));
        QCOMPARE(m_window->caption(), englishFile ? QStringLiteral("Quillby") : QStringLiteral("Traduttore"));

        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("English"));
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
        QTest::newRow("stored without case") << QByteArray("LangFile=ITALIANO\r\n") << ItalianBytes << "Traduttore"
                                             << "&Archivio" << strings({"English", "Italiano*"}) << "Italiano";
        QTest::newRow("english in lower case") << QByteArray("LangFile=english\r\n") << ItalianBytes << "Quillby"
                                               << "File" << english << "English";
        QTest::newRow("a key missing") << QByteArray("LangFile=Italiano\r\n")
                                       << QByteArray("[frmTranslator]\r\nfrmTranslator=Traduttore\r\n") << "Traduttore"
                                       << "File" << strings({"English", "Italiano*"}) << "Italiano";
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
        QCOMPARE(languageItems(m_window.get()), (strings({"English", "Tedesco", "Italiano*"})));

        action(m_window.get(), QStringLiteral("menLangList1"))->trigger();
        QCOMPARE(QFileInfo(m_window->InterfaceLanguageFile()).fileName(), QStringLiteral("Tedesco.lng"));
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio")); // no Tedesco.lng
        m_window->close();
        QCOMPARE(setting(m_job->settings(), QStringLiteral("LangFile")), QStringLiteral("Tedesco"));
    }

    void readsTheFileInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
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
        TranslateForm(&form, QStringLiteral("frmSetup"), file);
        QCOMPARE(form.windowTitle(), QStringLiteral("Dateien wählen"));
    }

    // A dialog takes part by its object names: title, buttons and labels change; text boxes,
    // pictures and separators never take a caption.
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
                                       "mnuSep=not a caption\r\n"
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
        QAction* separator = form.addAction(QString());
        separator->setSeparator(true);
        separator->setObjectName(QStringLiteral("mnuSep"));

        InterfaceLanguages::SetInterfaceLanguageFile(file);
        TranslateForm(&form);
        InterfaceLanguages::SetInterfaceLanguageFile(QString());

        QCOMPARE(form.windowTitle(), QStringLiteral("Seleziona i file"));
        QCOMPARE(browse->text(), QStringLiteral("&Riferimento..."));
        QCOMPARE(ok->text(), QStringLiteral("Va bene"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel")); // another window's key
        QCOMPARE(path->text(), QStringLiteral("Select"));
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->text().isEmpty());
        QVERIFY(separator->isSeparator());
    }

    void separatorsStaySeparators()
    {
        m_job->writeSettings("LangFile=Italiano\r\n");
        writeLanguage(*m_job, QStringLiteral("Italiano"), ItalianBytes + "menSep1=Separatore\r\nmensep4=&Voce\r\n");
        QVERIFY(startWindow());
        for (const char* name : {"menSep1", "mensep4"})
            QVERIFY2(action(m_window.get(), QString::fromLatin1(name))->isSeparator(), name);
        QCOMPARE(caption(m_window.get(), "menFile"), QStringLiteral("&Archivio"));
    }

    void shippedLanguagesCoverEveryCaption_data()
    {
        QTest::addColumn<QString>("file");
        const QDir folder(QStringLiteral(QUILLBY_LANGUAGE_FOLDER));
        const QStringList files = folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        QVERIFY(files.contains(QStringLiteral("Italiano.lng")));
        QVERIFY(files.contains(QStringLiteral("Deutsch.lng")));
        QVERIFY(files.contains(QStringLiteral("Français.lng")));
        for (const QString& name : files)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void shippedLanguagesCoverEveryCaption()
    {
        QFETCH(QString, file);
        IniDocument language;
        QVERIFY(IniDocument::load(file, language));
        const bool english = QFileInfo(file).fileName() == QStringLiteral("English.lng");

        frmTranslator window; // the built-in captions
        const auto captions = TranslatableCaptions(&window, QStringLiteral("frmTranslator"));
        QVERIFY(captions.size() > 20);
        for (const auto& [key, builtIn] : captions) {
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
        QList<QList<QAction*>> menus{window.menuBar()->actions()};
        for (const QMenu* menu : window.findChildren<QMenu*>())
            menus.append(menu->actions());
        for (const QList<QAction*>& actions : std::as_const(menus)) {
            const QStringList keys = accessKeys(actions);
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }
    }
};

QTEST_MAIN(LocalisationTest)
#include "tst_localisation.moc"
