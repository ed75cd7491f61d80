#pragma once

#include "memory/Suggestion.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace quillby {

// The pane under the translation box: the original a changed row's translation was made
// for, with the words that changed marked, and up to three translations the memory offers
// for the row, each with the key that puts it into the box. It shows; it never changes a row.
class MemoryPane : public QWidget
{
    Q_OBJECT

public:
    explicit MemoryPane(QWidget* parent = nullptr);

    // was: the original the row's translation was made for; "" when it has not changed.
    void showRow(const QString& original, const QString& was);
    void showSuggestions(const QList<Suggestion>& suggestions);
    const QList<Suggestion>& suggestions() const { return m_suggestions; }

    // Text as HTML, with the words that `other` does not have marked.
    static QString marked(const QString& text, const QString& other);

private:
    QLabel* m_was;
    QLabel* m_list;
    QString m_original;
    QList<Suggestion> m_suggestions;
};

} // namespace quillby
