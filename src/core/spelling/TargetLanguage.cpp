/*
 * Turns codes and names into language codes using QLocale's tables, and codes back into names.
 * fromName() accepts a 2 or 3 letter code with an optional 2 letter region, or a language's name
 * in English or in itself. guess() tries a LANGUAGE value before the file's base name. ofJob() and
 * ofReference() find the LANGUAGE key row and pass its value to guess(); displayName() goes the
 * other way.
 */
#include "spelling/TargetLanguage.h"

#include "job/JobStore.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace quillby::TargetLanguage {

QString fromName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString();

    // E.g. "de-de" gives "de" and region "DE", so "de_DE"; a code QLocale does not know goes on to
    // the name search.
    static const QRegularExpression code(QStringLiteral("^([A-Za-z]{2,3})(?:[_-]([A-Za-z]{2}))?$"));
    if (const auto match = code.match(trimmed); match.hasMatch()) {
        const QString language = match.captured(1).toLower();
        if (QLocale::codeToLanguage(language) != QLocale::AnyLanguage) {
            const QString region = match.captured(2).toUpper();
            return region.isEmpty() ? language : language + QLatin1Char('_') + region;
        }
    }

    // Names as Qt knows them, in English and in the language itself.
    for (int i = QLocale::Abkhazian; i <= QLocale::LastLanguage; ++i) {
        const auto language = static_cast<QLocale::Language>(i);
        const QString english = QLocale::languageToString(language);
        if (english.isEmpty())
            continue;
        if (trimmed.compare(english, Qt::CaseInsensitive) == 0 ||
            trimmed.compare(QLocale(language).nativeLanguageName(), Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(language);
    }
    return QString();
}

QString guess(const QString& translatedPath, const QString& languageValue)
{
    if (const QString fromValue = fromName(languageValue); !fromValue.isEmpty())
        return fromValue;
    // completeBaseName drops only the last suffix: "de_DE.lang" gives "de_DE".
    return fromName(QFileInfo(translatedPath).completeBaseName());
}

QString ofJob(const JobStore& store)
{
    if (!store.targetLanguage().isEmpty())
        return store.targetLanguage();
    QString value;
    for (const JobRow& row : store.rows()) {
        // Only the first LANGUAGE key counts, with its key trimmed and compared ignoring case.
        if (row.isKey() && row.key.trimmed().compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) == 0) {
            value = row.translation;
            break;
        }
    }
    return guess(store.job().TranslationFile, value);
}

QString ofReference(JobStore& store)
{
    if (!Job::isChosen(store.job().ReferenceFile))
        return QString();
    QString value;
    for (int row = 1; row <= store.rowCount(); ++row) {
        const JobRow& target = store.row(row);
        if (target.isKey() && target.key.trimmed().compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) == 0) {
            // The reference text shown at the row where the translated file has its LANGUAGE key.
            value = store.referenceText(row);
            break;
        }
    }
    return guess(store.job().ReferenceFile, value);
}

QString displayName(const QString& code)
{
    if (code.isEmpty())
        return QString();
    const QLocale locale(code);
    // A code QLocale cannot place gives the C locale, which has no language name.
    if (locale.language() == QLocale::C)
        return QString();
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    // Some languages write their own names in lower case ("italiano"); a caption starts with a capital.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace quillby::TargetLanguage
