/*
 * Builds the benchmark's job files from one seeded Mersenne Twister, so the same arguments give
 * the same bytes. Each key line goes into both texts in the same step, which keeps sections and
 * keys in the same order in both files. The files are written only once both texts are whole, and
 * the process stops through qFatal if either write fails. The order of draws fixes the output, so
 * adding or moving one draw changes every value after it.
 */
#include "SyntheticJob.h"

#include "ini/AtomicFile.h"

#include <QDir>

#include <random>

namespace quillby::bench {

namespace {

// Letters and spaces only: no character that some INI reader could take for a comment.
QByteArray randomText(std::mt19937& random, int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // sizeof counts the closing zero, so 53 - 2 gives indices 0 to 51 over the 52 letters.
    std::uniform_int_distribution<int> letter(0, int(sizeof(letters)) - 2);
    std::uniform_int_distribution<int> word(3, 9);
    QByteArray text;
    text.reserve(length);
    // A countdown of letters: starting at 3, three letters come before the space, so words are 3
    // to 9 letters and the text never starts with a space.
    int nextSpace = word(random);
    while (text.size() < length) {
        // A space is never the last character, so the text never ends in one; each turn adds one
        // character, so the size is exactly length.
        const bool space = nextSpace-- == 0 && text.size() + 1 < length;
        if (space)
            nextSpace = word(random);
        text.append(space ? ' ' : letters[letter(random)]);
    }
    return text;
}

// Puts one piece of markup into a text: at its start, inside it or at its end.
QByteArray withMarkup(const QByteArray& text, int kind)
{
    switch (kind) {
    case 0:
        return '&' + text;
    case 1:
        return text + " %s";
    case 2:
        return "%1 " + text + " %2";
    case 3:
        return text + " {0}";
    case 4:
        return text + "\\n";
    case 5:
        return text + ':';
    case 6:
        return text + "...";
    // Kind 7 and above add nothing; the generator uses 7 for a translation that loses the markup.
    default:
        return text;
    }
}

} // namespace

SyntheticJob generateJob(const QString& folder, int sections, int keysPerSection, quint32 seed, bool markup)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> valueLength(20, 80);
    std::uniform_int_distribution<int> percent(0, 99);

    SyntheticJob job;
    job.originalFile = QDir(folder).filePath(QStringLiteral("original.lng"));
    job.translationFile = QDir(folder).filePath(QStringLiteral("translation.lng"));
    job.keys.reserve(size_t(sections) * size_t(keysPerSection));

    QByteArray original;
    QByteArray translation;
    for (int s = 0; s < sections; ++s) {
        const QByteArray section = "frmWindow" + QByteArray::number(s);
        original += '[' + section + "]\r\n";
        translation += '[' + section + "]\r\n";
        for (int k = 0; k < keysPerSection; ++k) {
            const QByteArray key = "lblCaption" + QByteArray::number(k);
            QByteArray text = randomText(random, valueLength(random));
            // A draw below 90 gives 90 values in 100 their own text; the others keep the
            // original's exact bytes.
            QByteArray translated = percent(random) < 90 ? randomText(random, valueLength(random)) : text;
            if (markup) {
                // 0 to 99 modulo 14 gives kinds 0 and 1 eight times each and 2 to 6 seven times
                // each, so 51 of 100 values carry markup.
                const int kind = percent(random) % 14; // 0 to 6 carry markup, about half of them
                text = withMarkup(text, kind);
                // In 5 draws of 100 the translation gets kind 7 and has no markup; otherwise it
                // gets the original's kind.
                translated = withMarkup(translated, percent(random) < 5 ? 7 : kind);
            }
            original += key + '=' + text + "\r\n";
            translation += key + '=' + translated + "\r\n";
            job.keys.emplace_back(QString::fromLatin1(section), QString::fromLatin1(key));
        }
    }
    if (!AtomicFile::write(job.originalFile, original) || !AtomicFile::write(job.translationFile, translation))
        qFatal("bench: cannot write the generated job into %s", qPrintable(folder));
    // The size of the written bytes, CR LF line ends included.
    job.translationBytes = translation.size();
    return job;
}

} // namespace quillby::bench
