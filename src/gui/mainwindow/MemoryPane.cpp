/*
 * Shows two rich-text labels: the original a row's translation was made for, and the memory's
 * suggestions. Each label is built from escaped text, with its changed words marked by marked().
 * showRow resets both labels for a new row and stores that row's original, which showSuggestions
 * later uses to mark each fuzzy suggestion. So showRow comes before the suggestions for its row
 * arrive.
 */
#include "mainwindow/MemoryPane.h"

#include "memory/WordDiff.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace quillby {

MemoryPane::MemoryPane(QWidget* parent)
    : QWidget(parent)
    , m_was(new QLabel(this))
    , m_list(new QLabel(this))
{
    setObjectName(QStringLiteral("MemoryPane"));
    setAccessibleName(tr("Suggestions", "SuggestionsName"));
    m_was->setObjectName(QStringLiteral("lblOriginalWas"));
    m_list->setObjectName(QStringLiteral("lblSuggestions"));
    for (QLabel* label : {m_was, m_list}) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Its text changes with every row; its size must not, or each move would lay out the window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    m_was->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_was, 1);
    // The suggestions get three times the height of the was-line.
    layout->addWidget(m_list, 3);
}

QString MemoryPane::marked(const QString& text, const QString& other)
{
    QString html;
    qsizetype at = 0;
    // Changed words are walked in the order WordDiff returns them, each gap and each word escaped
    // on its own. For "a b c" with a word at start 2, length 1, the result is "a ", then
    // <b><u>b</u></b>, then " c".
    for (const WordDiff::Word& word : WordDiff::changedWords(text, other)) {
        html += text.mid(at, word.start - at).toHtmlEscaped();
        html +=
            QStringLiteral("<b><u>") + text.mid(word.start, word.length).toHtmlEscaped() + QStringLiteral("</u></b>");
        at = word.start + word.length;
    }
    return html + text.mid(at).toHtmlEscaped();
}

void MemoryPane::showRow(const QString& original, const QString& was)
{
    m_original = original;
    // Drops the last row's suggestions, so a Ctrl key pressed before the new lookup answers finds
    // none.
    m_suggestions.clear();
    m_list->clear();
    m_was->setVisible(!was.isEmpty());
    if (!was.isEmpty())
        m_was->setText(tr("Original was: %1", "OriginalWas").arg(marked(was, original)));
}

void MemoryPane::showSuggestions(const QList<Suggestion>& suggestions)
{
    m_suggestions = suggestions;
    if (suggestions.isEmpty()) {
        m_list->setText(QStringLiteral("<span style='color:gray'>%1</span>")
                            .arg(tr("No suggestions", "NoSuggestions").toHtmlEscaped()));
        return;
    }
    QStringList lines;
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const Suggestion& s = suggestions[i];
        QString line =
            QStringLiteral("<b>Ctrl+%1</b> %2% &nbsp;%3").arg(i + 1).arg(s.percent).arg(s.translation.toHtmlEscaped());
        // Only a fuzzy match shows its own original, with the words the current row's original
        // lacks marked.
        if (s.percent < 100)
            line += QStringLiteral(" &nbsp;\u2190 ") + marked(s.original, m_original);
        line +=
            QStringLiteral(" <span style='color:gray'>(%1: %2\\%3)</span>")
                .arg(QFileInfo(s.file).fileName().toHtmlEscaped(), s.section.toHtmlEscaped(), s.key.toHtmlEscaped());
        lines << line;
    }
    m_list->setText(lines.join(QStringLiteral("<br>")));
}

} // namespace quillby
