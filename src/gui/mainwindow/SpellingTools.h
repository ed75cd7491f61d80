#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QStatusBar;

namespace quillby {

class JobSession;
class RowEditing;
class SpellChecker;
class SpellingHighlighter;

// Spelling in the translation box: the underlines as typed, the box menu's items for the
// misspelled word under the pointer (suggestions, "Add to Dictionary", "Ignore in This Job"),
// the status bar's word when the job's language has no dictionary, and the submenu that
// chooses the job's language. The dictionary is the session's (RowSpelling).
// The items are the window's children, named, so that interface languages reach them.
class SpellingTools : public QObject
{
    Q_OBJECT

public:
    // The language submenu goes at the end of menu.
    SpellingTools(QPlainTextEdit* box, QStatusBar* bar, JobSession& session, RowEditing& editing, QMenu* menu,
                  QWidget* window);
    ~SpellingTools() override;

    const SpellChecker& checker() const;

    // Adds the items for the word at the box's point to a menu about to show; none when the
    // word there is spelled right.
    void addBoxItems(QMenu* menu, const QPoint& at);

    // Makes language ("it_IT", "" to guess it) the job's, and checks the job in it.
    void chooseLanguage(const QString& language);

signals:
    // The user chose a language for the job's translated file; "" to guess it.
    void languageChosen(const QString& language);
    // The dictionary, or the words it takes, changed: what is misspelled may have too.
    void checkChanged();

private:
    void dictionaryChanged();
    void fillLanguageMenu();
    QString boxOriginal() const;
    void replaceWord(const QString& text);
    void recheck();

    QPlainTextEdit* m_box; // not owned
    QStatusBar* m_bar;     // not owned
    JobSession& m_session;
    RowEditing& m_editing;
    QPointer<SpellingHighlighter> m_highlighter; // the document's child
    QList<QAction*> m_suggestions;
    QAction* m_add;
    QAction* m_ignore;
    QMenu* m_languageMenu;
    QAction* m_guessLanguage;
    QActionGroup* m_languages;
    int m_wordStart = -1; // in the document, of the word the items act on
    int m_wordLength = 0;
    QString m_word;
    QString m_toldJob;      // the translated file of the job last told about
    QString m_toldLanguage; // the language without a dictionary last told about
};

} // namespace quillby
