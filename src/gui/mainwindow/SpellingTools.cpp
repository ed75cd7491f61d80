/*
 * Runs the spelling interface around the translation box. It keeps a highlighter on the box's
 * document and a fixed pool of suggestion actions, plus Add and Ignore actions, reused by each box
 * menu. It also fills the language submenu lazily. addBoxItems records the word under the pointer,
 * and the actions then act on that record, so it must run before any of them fires. Dictionary
 * changes and the Add and Ignore actions all end in recheck, which rehighlights the box and emits
 * checkChanged so other views can repaint.
 */
#include "mainwindow/SpellingTools.h"

#include "job/JobStore.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SpellingHighlighter.h"
#include "session/EditSession.h"
#include "session/JobSession.h"
#include "spelling/MisspelledWords.h"
#include "spelling/RowSpelling.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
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
                             QMenu* menu, QWidget* window)
    : QObject(window)
    , m_box(box)
    , m_bar(bar)
    , m_session(session)
    , m_editing(editing)
    , m_highlighter(
          new SpellingHighlighter(box->document(), session.spelling().checker(), [this] { return boxOriginal(); }))
{
    setObjectName(QStringLiteral("SpellingTools"));
    // The suggestion actions are made once and only their text changes per menu. The pool holds
    // MostSuggestions actions, the same count asked of the checker.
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
        // A failed add is shown on the status bar for 10 seconds; the recheck runs either way.
        if (const Result added = m_session.spelling().addToDictionary(m_word); !added.ok())
            m_bar->showMessage(added.error(), MessageMilliseconds);
        recheck();
    });
    connect(m_ignore, &QAction::triggered, this, [this] {
        m_session.spelling().ignore(m_word);
        recheck();
    });
    connect(&session.spelling(), &RowSpelling::dictionaryChanged, this, &SpellingTools::dictionaryChanged);

    m_languageMenu = menu->addMenu(QStringLiteral("Spelling Language"));
    m_languageMenu->setObjectName(QStringLiteral("menSpellLanguage"));
    m_languageMenu->menuAction()->setObjectName(QStringLiteral("menSpellLanguage"));
    m_languages = new QActionGroup(this);
    // The guess item carries no data, so choosing it passes "". fillLanguageMenu checks it when
    // the stored language is empty.
    m_guessLanguage = m_languageMenu->addAction(QStringLiteral("Guess from File Name"));
    m_guessLanguage->setObjectName(QStringLiteral("menSpellLanguageGuess"));
    m_guessLanguage->setCheckable(true);
    m_languages->addAction(m_guessLanguage);
    // The dictionaries are looked for when the menu first opens, not at every start.
    connect(m_languageMenu, &QMenu::aboutToShow, this, &SpellingTools::fillLanguageMenu);
    connect(m_languages, &QActionGroup::triggered, this,
            [this](QAction* item) { chooseLanguage(item->data().toString()); });
}

void SpellingTools::fillLanguageMenu()
{
    // Until the first opening only the guess item is in the group, so the installed dictionaries
    // are scanned once. Later openings only refresh the check marks.
    if (m_languages->actions().size() == 1) {
        m_languageMenu->addSeparator();
        for (const QString& code : SpellChecker::installedLanguages(SpellChecker::dictionaryFolders())) {
            // Named in their own language, as the interface languages are.
            const QString name = QLocale(code).nativeLanguageName();
            QAction* item =
                m_languageMenu->addAction(name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code));
            item->setCheckable(true);
            item->setData(code);
            m_languages->addAction(item);
        }
    }
    // The check marks are set again at every opening, so they follow the language the store holds
    // now.
    const QString chosen = m_session.store().targetLanguage();
    for (QAction* item : m_languages->actions())
        item->setChecked(item->data().toString() == chosen);
}

void SpellingTools::chooseLanguage(const QString& language)
{
    // The language is stored before the signal, so receivers read the new one from the store.
    m_session.store().setTargetLanguage(language);
    emit languageChosen(language);
}

SpellingTools::~SpellingTools()
{
    // The document may outlive this; its highlighter must not call back into it.
    if (m_highlighter)
        m_highlighter->setDocument(nullptr);
}

const SpellChecker& SpellingTools::checker() const
{
    return m_session.spelling().checker();
}

void SpellingTools::dictionaryChanged()
{
    const RowSpelling& spelling = m_session.spelling();
    // Said once for a job and its language: a reload of the same job says nothing again.
    const QString told = spelling.checker().isOpen() ? QString() : spelling.language();
    const QString job = m_session.store().job().TranslationFile;
    // The message shows only when there is a problem and the job or the missing language differs
    // from the last one told. Reloading the same job, still without a dictionary, stays silent;
    // opening another job shows it again. The told values are updated even when nothing shows.
    if (!spelling.problem().isEmpty() && (job != m_toldJob || told != m_toldLanguage))
        m_bar->showMessage(spelling.problem(), MessageMilliseconds);
    m_toldJob = job;
    m_toldLanguage = told;
    recheck();
}

QString SpellingTools::boxOriginal() const
{
    // The original of the row the box shows, or empty for a row that is not a key row.
    const int row = m_editing.rules().boxRow();
    const JobStore& store = m_session.store();
    return store.isKeyRow(row) ? store.row(row).original : QString();
}

void SpellingTools::addBoxItems(QMenu* menu, const QPoint& at)
{
    // These are reset first, so a word picked for an earlier menu cannot be acted on from this
    // one.
    m_wordStart = -1;
    m_word.clear();
    const SpellChecker& speller = checker();
    if (!speller.isOpen() || !m_editing.rules().boxEditable())
        return;
    const QTextCursor cursor = m_box->cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    for (const TextWord& word : MisspelledWords::find(speller, block.text(), boxOriginal())) {
        // Both ends are inclusive, so a pointer just after the last letter still picks the word: a
        // word at 4 of length 5 matches offsets 4 through 9.
        if (inBlock < word.start || inBlock > word.start + word.length)
            continue;
        // Kept as a document position so replaceWord can select the word without knowing its
        // block.
        m_wordStart = block.position() + static_cast<int>(word.start);
        m_wordLength = static_cast<int>(word.length);
        m_word = word.word;
        break;
    }
    if (m_wordStart < 0)
        return;

    menu->addSeparator();
    // When there are fewer suggestions than actions, the extra actions are left out of the menu.
    const QStringList suggestions = speller.suggestions(m_word, MostSuggestions);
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
    // Nothing happens when no word was picked, or when the box became read-only after the menu
    // opened.
    if (m_wordStart < 0 || !m_editing.rules().boxEditable())
        return;
    // An edit of the document, as typing would be: undoable, and committed as typing is.
    QTextCursor word(m_box->document());
    word.setPosition(m_wordStart);
    word.setPosition(m_wordStart + m_wordLength, QTextCursor::KeepAnchor);
    // The accelerator stays where it was.
    const bool accelerator = word.selectedText().startsWith(QLatin1Char('&'));
    word.insertText(accelerator ? QLatin1Char('&') + text : text);
    // Each pick replaces once; acting again needs a new menu over the word.
    m_wordStart = -1;
}

void SpellingTools::recheck()
{
    // Once the document has deleted the highlighter, only the signal goes out.
    if (m_highlighter)
        m_highlighter->rehighlight();
    emit checkChanged();
}

} // namespace quillby
