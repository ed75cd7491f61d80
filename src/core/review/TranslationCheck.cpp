/*
 * Compares a translation with its original by pulling comparable features out of both strings and
 * reporting where they differ. analyse does all the work: it collects placeholders and escape
 * sequences as views into the strings, counts accelerators, and compares leading and trailing
 * white space and the final punctuation, setting a Kind bit for each mismatch. check has it build
 * warning texts as well, kinds passes no list so no text is ever built, and tokens exposes the
 * same extraction in string order.
 */
#include "review/TranslationCheck.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <algorithm>

namespace quillby::TranslationCheck {

namespace {

using Tokens = QVarLengthArray<QStringView, 8>;

QString tr(const char* text, const char* id)
{
    // id is passed as the disambiguation, so equal English texts can still be told apart.
    return QCoreApplication::translate("TranslationCheck", text, id);
}

bool isDigit(QChar c)
{
    // Only ASCII 0 to 9 count as digits here.
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    // Brace names may hold ASCII letters, digits, underscore, dot and hyphen, as in {user.name}.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_' || c == u'.' || c == u'-';
}

qsizetype skipDigits(QStringView s, qsizetype i)
{
    // Returns i itself when s[i] is not a digit or i is already at the end.
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// The end of a printf conversion whose flags start at i, or -1 when there is none. A space
// is not taken as a flag: "50% off" holds no placeholder.
qsizetype printfEnd(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n && (s[i] == u'-' || s[i] == u'+' || s[i] == u'#' || s[i] == u'0' || s[i] == u'\''))
        ++i;
    // The width is a star or digits, and the precision after the dot is the same.
    if (i < n && s[i] == u'*')
        ++i;
    else
        i = skipDigits(s, i);
    if (i < n && s[i] == u'.') {
        ++i;
        if (i < n && s[i] == u'*')
            ++i;
        else
            i = skipDigits(s, i);
    }
    // Longer modifiers are tried first, so %hhd takes hh and not h, and %lld takes ll. At the end,
    // sliced(i) is empty and matches nothing.
    for (const char16_t* length : {u"hh", u"ll", u"I64", u"I32", u"h", u"l", u"L", u"q", u"j", u"z", u"t"}) {
        const QStringView prefix(length);
        if (s.sliced(i).startsWith(prefix)) {
            i += prefix.size();
            break;
        }
    }
    // For "%-5.2f", i passes over -, 5 and .2 and the index after f is returned. For "%5 off" the
    // space is no conversion letter, so the result is -1.
    if (i < n && QStringView(u"diouxXeEfFgGaAcsSpn@").contains(s[i]))
        return i + 1;
    return -1;
}

// printf conversions (with POSIX positions, %1$s), %%, Qt's %1 to %99 (and %L1), and
// braces: {0}, {name}, {0:N2}, {}. Doubled braces are literals.
void collectPlaceholders(QStringView s, Tokens& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        // A lone % at the very end takes no token.
        if (c == u'%' && i + 1 < n) {
            if (s[i + 1] == u'%') {
                // %% is a token of its own, so a dropped literal percent is reported too.
                out.append(s.sliced(i, 2));
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            // %L counts as Qt's localised argument only when a digit follows. "%Lf" goes the
            // printf way instead, with L read as a length modifier.
            const bool localized = s[j] == u'L' && j + 1 < n && isDigit(s[j + 1]);
            if (localized)
                ++j;
            const qsizetype digitsEnd = skipDigits(s, j);
            if (digitsEnd > j && !localized && digitsEnd < n && s[digitsEnd] == u'$')
                j = digitsEnd + 1;
            // A localised argument skips printf parsing and always falls to the digit branch
            // below, so "%L1" becomes one token.
            const qsizetype end = localized ? -1 : printfEnd(s, j);
            if (end > 0) {
                out.append(s.sliced(i, end - i));
                i = end;
            } else if (digitsEnd > j && digitsEnd - j <= 2) {
                out.append(s.sliced(i, digitsEnd - i));
                i = digitsEnd;
            } else {
                // A % that starts nothing, as in "50% off", is passed over by one character.
                ++i;
            }
            continue;
        }
        if (c == u'{') {
            if (i + 1 < n && s[i + 1] == u'{') {
                // The whole pair is skipped, so "{{0}}" yields no token.
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            if (j < n && s[j] == u':') {
                // After a name, a colon starts a format part. It runs on until a brace, or until
                // 64 characters from the opening brace.
                while (j < n && s[j] != u'}' && s[j] != u'{' && j - i < 64)
                    ++j;
            }
            // Only a brace closed here is a token: {}, {0}, {name} and {0:N2} are, "{a b}" is not.
            if (j < n && s[j] == u'}') {
                out.append(s.sliced(i, j + 1 - i));
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
}

void collectEscapes(QStringView s, Tokens& out)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != u'\\')
            continue;
        if (QStringView(u"ntr\\\"").contains(s[i + 1])) {
            out.append(s.sliced(i, 2));
            ++i;
        }
    }
}

// Single ampersands before a character that is not white space; && is a literal.
int countAccelerators(QStringView s)
{
    int count = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != u'&')
            continue;
        if (i + 1 < n && s[i + 1] == u'&') {
            ++i;
            continue;
        }
        // "&File" counts 1, "Fish && Chips" counts 0, and "a & b" or an & at the end counts 0.
        if (i + 1 < n && !s[i + 1].isSpace())
            ++count;
    }
    return count;
}

enum class Ending
{
    None,
    Colon,
    Ellipsis,
    FullStop
};

Ending endingOf(QStringView s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    if (s.isEmpty())
        return Ending::None;
    // Three dots are tested before the single dot, so "Wait..." is an ellipsis, not a full stop.
    // Some non-ASCII colon and full-stop characters count as their ASCII forms.
    if (s.endsWith(u"...") || s.back() == u'\u2026')
        return Ending::Ellipsis;
    const QChar last = s.back();
    if (last == u':' || last == u'\uFF1A')
        return Ending::Colon;
    if (last == u'.' || last == u'\u3002' || last == u'\uFF0E' || last == u'\u0964')
        return Ending::FullStop;
    return Ending::None;
}

QString endingName(Ending ending)
{
    // analyse only asks for a real ending: when want and have differ, at least one of them is not
    // None.
    switch (ending) {
    case Ending::Colon:
        return tr("a colon", "CheckColon");
    case Ending::Ellipsis:
        return tr("an ellipsis", "CheckEllipsis");
    case Ending::FullStop:
        return tr("a full stop", "CheckFullStop");
    case Ending::None:
        break;
    }
    return QString();
}

bool sameMultiset(Tokens& a, Tokens& b)
{
    if (a.isEmpty() && b.isEmpty())
        return true;
    // Sorting in place is part of the contract: lacking relies on both lists being sorted
    // afterwards.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// What a has that b lacks, for sorted token lists, joined with spaces.
QString lacking(const Tokens& a, const Tokens& b)
{
    Tokens only;
    // set_difference keeps multiplicity: when a has %s twice and b once, one %s is lacking.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    QStringList texts;
    for (QStringView token : std::as_const(only))
        texts << token.toString();
    return texts.join(QLatin1Char(' '));
}

QString differenceText(const QString& what, const Tokens& original, const Tokens& translation)
{
    const QString missing = lacking(original, translation);
    const QString added = lacking(translation, original);
    QStringList parts;
    if (!missing.isEmpty())
        parts << tr("missing %1", "CheckMissing").arg(missing);
    if (!added.isEmpty())
        parts << tr("not in the original %1", "CheckAdded").arg(added);
    // With the original "%1 of %2" and the translation "%1 von", the result is "Placeholders
    // differ: missing %2." in the user's language.
    return tr("%1 differ: %2.", "CheckDiffer").arg(what, parts.join(QStringLiteral("; ")));
}

bool mayHoldTokens(QStringView s)
{
    for (const QChar c : s) {
        if (c == u'%' || c == u'{' || c == u'\\' || c == u'&')
            return true;
    }
    return false;
}

unsigned analyse(QStringView original, QStringView translation, QList<CheckWarning>* out)
{
    // Identical strings give nothing, even when both hold a lone & or unusual spacing.
    if (original == translation)
        return 0;
    unsigned found = 0;
    // The text comes as a callable, so it is built only when out is given. kinds() never pays for
    // translation lookups.
    auto add = [&](CheckWarning::Kind kind, auto&& text) {
        found |= kind;
        if (out)
            out->append({kind, text()});
    };

    if (mayHoldTokens(original) || mayHoldTokens(translation)) {
        Tokens a;
        Tokens b;
        collectPlaceholders(original, a);
        collectPlaceholders(translation, b);
        // This sorts a and b, which the later call to differenceText needs.
        if (!sameMultiset(a, b))
            add(CheckWarning::Placeholders,
                [&] { return differenceText(tr("Placeholders", "CheckPlaceholders"), a, b); });

        const int want = countAccelerators(original);
        const int have = countAccelerators(translation);
        if (want != have) {
            add(CheckWarning::Accelerator, [&] {
                if (want == 0)
                    return tr("The translation has an accelerator (&) that the original does not have.",
                              "CheckAcceleratorAdded");
                if (have == 0)
                    return tr("The accelerator (&) of the original is missing.", "CheckAcceleratorMissing");
                return tr("The original has %1 accelerators (&), the translation %2.", "CheckAcceleratorCount")
                    .arg(want)
                    .arg(have);
            });
        }

        // The same buffers are reused for the escape sequences.
        a.clear();
        b.clear();
        collectEscapes(original, a);
        collectEscapes(translation, b);
        if (!sameMultiset(a, b))
            add(CheckWarning::EscapeSequences,
                [&] { return differenceText(tr("Escape sequences", "CheckEscapes"), a, b); });
    }

    // Only the first or last character is looked at, and any white space counts.
    auto spaceAt = [](QStringView s, bool start) { return !s.isEmpty() && (start ? s.front() : s.back()).isSpace(); };
    if (spaceAt(original, true) != spaceAt(translation, true)) {
        add(CheckWarning::LeadingSpace, [&] {
            return spaceAt(original, true) ? tr("The original starts with a space and the translation does not.",
                                                "CheckOriginalStartsWithSpace")
                                           : tr("The translation starts with a space and the original does not.",
                                                "CheckTranslationStartsWithSpace");
        });
    }
    if (spaceAt(original, false) != spaceAt(translation, false)) {
        add(CheckWarning::TrailingSpace, [&] {
            return spaceAt(original, false) ? tr("The original ends with a space and the translation does not.",
                                                 "CheckOriginalEndsWithSpace")
                                            : tr("The translation ends with a space and the original does not.",
                                                 "CheckTranslationEndsWithSpace");
        });
    }

    const Ending want = endingOf(original);
    const Ending have = endingOf(translation);
    if (want != have) {
        add(CheckWarning::FinalPunctuation, [&] {
            if (have == Ending::None)
                return tr("The original ends with %1 and the translation does not.", "CheckOriginalEnding")
                    .arg(endingName(want));
            if (want == Ending::None)
                return tr("The translation ends with %1 and the original does not.", "CheckTranslationEnding")
                    .arg(endingName(have));
            return tr("The original ends with %1, the translation with %2.", "CheckEndingsDiffer")
                .arg(endingName(want), endingName(have));
        });
    }

    if (out) {
        // Warnings are appended with escapes before spacing and punctuation. The sort restores the
        // Kind bit order, placing EscapeSequences last.
        std::stable_sort(out->begin(), out->end(),
                         [](const CheckWarning& x, const CheckWarning& y) { return x.kind < y.kind; });
    }
    return found;
}

} // namespace

QList<CheckWarning> check(QStringView original, QStringView translation)
{
    QList<CheckWarning> warnings;
    analyse(original, translation, &warnings);
    return warnings;
}

unsigned kinds(QStringView original, QStringView translation)
{
    return analyse(original, translation, nullptr);
}

QList<QStringView> tokens(QStringView s)
{
    // Placeholders and escapes are collected one after the other. Sorting by address then puts
    // them back in the order they stand in s. The views stay valid only while s does.
    Tokens found;
    collectPlaceholders(s, found);
    collectEscapes(s, found);
    QList<QStringView> sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end(), [](QStringView a, QStringView b) { return a.data() < b.data(); });
    return sorted;
}

QString describe(const QList<CheckWarning>& warnings)
{
    QStringList lines;
    for (const CheckWarning& warning : warnings)
        lines << warning.text;
    // An empty list gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

} // namespace quillby::TranslationCheck
