/*
 * Sets the language of the whole program by installing two translators in QCoreApplication: the
 * program's MessageCatalogue and, when its language code has one, Qt's own qtbase translation. One
 * static record owns both. A change first uninstalls the old pair and then destroys it.
 * takesFirstForm reads the code held in that record to choose a counted text's form.
 */
#include "localisation/MessageLanguage.h"

#include "localisation/MessageCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace quillby::MessageLanguage {

namespace {

// What use() last installed; its members are empty while built-in English is in use.
struct Installed
{
    std::unique_ptr<MessageCatalogue> messages;
    std::unique_ptr<QTranslator> qt;
    QString code;
};

Installed& installed()
{
    static Installed state;
    return state;
}

// Qt's own texts in the language, or nothing when its translation is not installed.
std::unique_ptr<QTranslator> qtTranslation(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // QTranslator builds the file name from the locale, the "qtbase" name and the "_" separator,
    // and looks in Qt's translations folder.
    if (!translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

} // namespace

void use(const QString& languageFile)
{
    Installed& state = installed();
    // Both are taken out of QCoreApplication before the reset destroys them, so the application
    // keeps no pointer to either.
    for (QTranslator* old : {static_cast<QTranslator*>(state.messages.get()), state.qt.get()}) {
        if (old)
            QCoreApplication::removeTranslator(old);
    }
    state = Installed();
    if (languageFile.isEmpty())
        return;
    auto messages = std::make_unique<MessageCatalogue>();
    // An unreadable file leaves the state empty, which gives the built-in English.
    if (!messages->load(languageFile))
        return;
    state.code = messages->languageCode();
    state.qt = qtTranslation(state.code);
    // Qt asks the translator installed last first, so installing the catalogue after Qt's gives
    // the program's ids priority, and each translator answers empty for what it does not know.
    if (state.qt)
        QCoreApplication::installTranslator(state.qt.get());
    state.messages = std::move(messages);
    QCoreApplication::installTranslator(state.messages.get());
}

QString code()
{
    return installed().code;
}

bool takesFirstForm(qsizetype count)
{
    // French, and the languages that count as it does, say "0 clé" as "1 clé".
    const QString language = code().section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("fr") || language == QLatin1String("pt"))
        return count == 0 || count == 1;
    return count == 1;
}

} // namespace quillby::MessageLanguage
