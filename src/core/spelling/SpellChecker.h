#pragma once

#include "ini/Result.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class Hunspell;

namespace quillby {

// One Hunspell dictionary for a language, with the user's own words for it and the words
// ignored for the current job. Words go to and from the dictionary's own encoding here.
// The job's check in the background and the box's underlines ask it at once: any call may
// come from any thread, and while one thread opens it the others find it closed.
class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The system folders that hold dictionaries, existing ones only, searched in this order.
    static QStringList dictionaryFolders();

    // The path without ".aff"/".dic" of the dictionary for a language ("it", "it_IT",
    // "de-DE"), or "" when none is there. A bare language prefers its own country
    // (it_IT for it), then any of its countries; a country falls back to the bare language.
    static QString findDictionary(const QStringList& folders, const QString& language);

    // The languages of the dictionaries in folders ("de_DE", "fr"), sorted, each once.
    static QStringList installedLanguages(const QStringList& folders);

    // Opens the dictionary for language and the user's words for it from wordsFolder
    // ("" for the program's data folder).
    Result open(const QString& language, const QString& wordsFolder = QString());
    void close();
    bool isOpen() const;
    QString language() const;

    // Whether the dictionary, the user's words or the ignored ones accept word. A word the
    // dictionary's encoding cannot hold is not judged and passes.
    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word, int most = 5) const;

    // Adds word to the user's list for this language, kept in a file for later jobs.
    Result addToDictionary(const QString& word);
    // Accepts word until the job is closed.
    void ignore(const QString& word);

private:
    QString wordsFile() const;
    // The word in the dictionary's encoding; none when the encoding cannot hold it.
    std::optional<std::string> toDictionary(const QString& word) const;

    // Hunspell keeps state of its own while it checks a word.
    mutable QMutex m_lock;
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    QString m_wordsFolder;
    QStringList m_words; // the user's, in the order added
    QSet<QString> m_ignored;
    mutable QHash<QString, bool> m_verdicts; // the dictionary's, by word
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
};

} // namespace quillby
