#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quillby::WordDiff {

// A word of a text: a run of letters and digits, or a run of other characters that are not
// spaces ("...", "&"). Spaces only separate words.
struct Word
{
    qsizetype start = 0;
    qsizetype length = 0;
};

QList<Word> words(QStringView text);

// Letters, digits and "_" make words; other characters that are not spaces make words of
// their own kind.
constexpr bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// How alike two texts are, from 0 to 100: one minus the word-level edit distance over the
// longer text's word count. Two texts that differ in their spaces alone give 99: only the
// same text gives 100.
int similarity(QStringView a, QStringView b);

// The words of `text` that an alignment with `other` at least edit distance does not keep.
QList<Word> changedWords(QStringView text, QStringView other);

} // namespace quillby::WordDiff
