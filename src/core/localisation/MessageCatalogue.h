#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QTranslator>

#include <memory>

namespace quillby {

class IniDocument;

// The program's messages in an interface language: the [Messages] section of its .lng file,
// one key per message id.
//
// Every text the program shows is written in English in the code, with a stable id as the
// disambiguation, the last string of the call: QObject's tr with the text and the id, or
// QCoreApplication::translate with a context, the text and the id where there is no QObject.
// A text that names a count goes through countedText (CountedPhrase.h), with its forms
// joined by "|". Adding a text is the code plus one "Id=text" line in [Messages] of each of
// Language/English.lng (the English text as in the code), Deutsch.lng, Français.lng and
// Italiano.lng; tests/localisation fails until all four have it.
//
// In the files a line break is written "\n" and a backslash "\\"; a value's spaces at
// either end are not kept, so no message starts or ends with one. A missing id, or a file
// without the section, leaves the English text.
class MessageCatalogue : public QTranslator
{
    Q_OBJECT

public:
    explicit MessageCatalogue(QObject* parent = nullptr);
    ~MessageCatalogue() override;

    // Reads the file's [Messages] and its [Language] Code (the locale name of the language,
    // "de", "pt_BR"); false when the file cannot be read.
    bool load(const QString& languageFile);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    QString languageCode() const;

    // The value of a [Messages] line as the program shows it: "\n" a line break, "\\" one
    // backslash; other backslashes stay.
    static QString unescape(const QString& value);

private:
    QString m_code;
    bool m_empty = true;
    // Lookups come from any thread that builds a text; the file is read once.
    mutable QMutex m_mutex;
    mutable QHash<QByteArray, QString> m_found;
    std::unique_ptr<IniDocument> m_document;
};

} // namespace quillby
