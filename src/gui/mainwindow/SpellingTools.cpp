#include "mainwindow/SpellingTools.h"

#include "job/JobStore.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SpellingHighlighter.h"
#include "session/EditSession.h"
#include "session/JobSession.h"
#include "spelling/MisspelledWords.h"
#include "spelling/TargetLanguage.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>

namespace quillby {

namespace {

constexpr int MostSuggestions = 5;
constexpr int MessageMilliseconds = 10000;

} // namespace

SpellingTools::SpellingTools(QPlainTextEdit* box, QStatusBar* bar, JobSession& session, RowEditing& editing,
                             QWidget* window)
    : QObject(window)
    , m_box(box)
    , m_bar(bar)
    , m_session(session)
    , m_editing(editing)
    , m_highlighter(new SpellingHighlighter(box->document(), m_checker, [this] { return boxOriginal(); }))
{
    setObjectName(QStringLiteral("SpellingTools"));
    for (int i = 1; i <= MostSuggestions; ++i) {
        auto* action = new QAction(window);
        action->setObjectName(QStringLiteral("menSpellSuggestion%1").arg(i));
        connect(action, &QAction::triggered, this, [this, action] { replaceWord(action->data().toString()); });
        m_suggestions << action;
    }
    m_add = new QAction(QStringLiteral("&Add to Dictionary"), window);
    m_add->setObjectName(QStringLiteral("menSpellAdd"));
    m_ignore = new QAction(QStringLiteral("&Ignore in This Job"), window);
    m_ignore->setObjectName(QStringLiteral("menSpellIgnore"));
    connect(m_add, &QAction::triggered, this, [this] {
        if (const Result added = m_checker.addToDictionary(m_word); !added.ok())
            m_bar->showMessage(added.error(), MessageMilliseconds);
        recheck();
    });
    connect(m_ignore, &QAction::triggered, this, [this] {
        m_checker.ignore(m_word);
        recheck();
    });
    connect(&session, &JobSession::loaded, this, &SpellingTools::afterLoad);
}

SpellingTools::~SpellingTools()
{
    // The document may outlive this; its highlighter must not call back into it.
    if (m_highlighter)
        m_highlighter->setDocument(nullptr);
}

void SpellingTools::afterLoad()
{
    const QString path = m_session.store().job().TranslationFile;
    const QString language = TargetLanguage::ofJob(m_session.store());
    // A reload of the same job keeps its ignored words and says nothing again.
    const bool sameJob = path == m_jobFile;
    m_jobFile = path;
    if (sameJob && language == m_checker.language() && m_checker.isOpen()) {
        recheck();
        return;
    }
    if (language.isEmpty()) {
        m_checker.close();
        if (!sameJob)
            m_bar->showMessage(tr("Spelling is not checked: the language of the translated file is not known.",
                                  "SpellingLanguageUnknown"),
                               MessageMilliseconds);
    } else if (const Result opened = m_checker.open(language); !opened.ok() && !sameJob) {
        m_bar->showMessage(opened.error() + QLatin1Char(' ') + tr("Spelling is not checked.", "SpellingNotChecked"),
                           MessageMilliseconds);
    }
    recheck();
}

QString SpellingTools::boxOriginal() const
{
    const int row = m_editing.rules().boxRow();
    const JobStore& store = m_session.store();
    return store.isKeyRow(row) ? store.row(row).original : QString();
}

void SpellingTools::addBoxItems(QMenu* menu, const QPoint& at)
{
    m_wordStart = -1;
    m_word.clear();
    if (!m_checker.isOpen() || !m_editing.rules().boxEditable())
        return;
    const QTextCursor cursor = m_box->cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    for (const TextWord& word : MisspelledWords::find(m_checker, block.text(), boxOriginal())) {
        if (inBlock < word.start || inBlock > word.start + word.length)
            continue;
        m_wordStart = block.position() + static_cast<int>(word.start);
        m_wordLength = static_cast<int>(word.length);
        m_word = word.word;
        break;
    }
    if (m_wordStart < 0)
        return;

    menu->addSeparator();
    const QStringList suggestions = m_checker.suggestions(m_word, MostSuggestions);
    for (int i = 0; i < suggestions.size(); ++i) {
        // The caption doubles an ampersand, which would otherwise mark a shortcut.
        m_suggestions[i]->setText(QString(suggestions[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_suggestions[i]->setData(suggestions[i]);
        menu->addAction(m_suggestions[i]);
    }
    menu->addAction(m_add);
    menu->addAction(m_ignore);
}

void SpellingTools::replaceWord(const QString& text)
{
    if (m_wordStart < 0 || !m_editing.rules().boxEditable())
        return;
    // An edit of the document, as typing would be: undoable, and committed as typing is.
    QTextCursor word(m_box->document());
    word.setPosition(m_wordStart);
    word.setPosition(m_wordStart + m_wordLength, QTextCursor::KeepAnchor);
    // The accelerator stays where it was.
    const bool accelerator = word.selectedText().startsWith(QLatin1Char('&'));
    word.insertText(accelerator ? QLatin1Char('&') + text : text);
    m_wordStart = -1;
}

void SpellingTools::recheck()
{
    if (m_highlighter)
        m_highlighter->rehighlight();
    emit checkChanged();
}

} // namespace quillby
