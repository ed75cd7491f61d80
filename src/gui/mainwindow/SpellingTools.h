#pragma once

#include "spelling/SpellChecker.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QStatusBar;

namespace quillby {

class JobSession;
class RowEditing;
class SpellingHighlighter;

// Spelling in the translation box: the job's dictionary, opened on each load for the
// language the translated file is in, the underlines, and the box menu's items for the
// misspelled word under the pointer (suggestions, "Add to Dictionary", "Ignore in This Job").
// The items are the window's children, named, so that interface languages reach them.
class SpellingTools : public QObject
{
    Q_OBJECT

public:
    SpellingTools(QPlainTextEdit* box, QStatusBar* bar, JobSession& session, RowEditing& editing, QWidget* window);
    ~SpellingTools() override;

    const SpellChecker& checker() const { return m_checker; }

    // Adds the items for the word at the box's point to a menu about to show; none when the
    // word there is spelled right.
    void addBoxItems(QMenu* menu, const QPoint& at);

signals:
    // The dictionary, or the words it takes, changed: what is misspelled may have too.
    void checkChanged();

private:
    void afterLoad();
    QString boxOriginal() const;
    void replaceWord(const QString& text);
    void recheck();

    QPlainTextEdit* m_box; // not owned
    QStatusBar* m_bar;     // not owned
    JobSession& m_session;
    RowEditing& m_editing;
    SpellChecker m_checker;
    QPointer<SpellingHighlighter> m_highlighter; // the document's child
    QList<QAction*> m_suggestions;
    QAction* m_add;
    QAction* m_ignore;
    int m_wordStart = -1; // in the document, of the word the items act on
    int m_wordLength = 0;
    QString m_word;
    QString m_jobFile; // the translated file of the job loaded last
};

} // namespace quillby
