/*
 * Checks TranslationCheck on pairs of original and translated text. kinds returns a bitmask of
 * warning kinds, and check returns one CheckWarning per kind, each with a text that describe also
 * gives for a single warning. The data rows cover printf, positional and brace placeholders,
 * accelerators, leading and trailing spaces, final punctuation and escape sequences, and each row
 * lists the exact kinds expected.
 */
#include "review/TranslationCheck.h"

#include <QtTest>

using namespace quillby;

namespace {

// These short unsigned aliases let the data rows OR kinds together and compare them with what
// kinds returns.
constexpr unsigned None = 0;
constexpr unsigned Placeholders = CheckWarning::Placeholders;
constexpr unsigned Accelerator = CheckWarning::Accelerator;
constexpr unsigned Leading = CheckWarning::LeadingSpace;
constexpr unsigned Trailing = CheckWarning::TrailingSpace;
constexpr unsigned Ending = CheckWarning::FinalPunctuation;
constexpr unsigned Escapes = CheckWarning::EscapeSequences;

} // namespace

class TranslationCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatTheTranslationLost_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<unsigned>("expected");

        // The texts are given as UTF-16 literals, so full-width and ideographic characters reach
        // the check unchanged.
        auto row = [](const char* name, const char16_t* original, const char16_t* translation, unsigned expected) {
            QTest::newRow(name) << QString::fromUtf16(original) << QString::fromUtf16(translation) << expected;
        };
        row("identical texts have none", u"Save %s:", u"Save %s:", None);
        row("a plain translation has none", u"Open file", u"Apri file", None);

        // Order does not matter, but each placeholder must keep its exact form, flags and width
        // included. Repeats are counted, so "%1 and %1" against "%1" warns.
        row("printf kept", u"%d files of %s", u"%s: %d file", None);
        row("printf lost", u"%d files", u"file", Placeholders);
        row("printf changed type", u"%d files", u"%s file", Placeholders);
        row("printf with width and length", u"%-10.3lf left", u"rimasti %-10.3lf", None);
        row("printf width changed", u"%5d left", u"%d rimasti", Placeholders);
        row("posix positions reordered", u"%1$s of %2$s", u"%2$s di %1$s", None);
        row("positional reordered", u"%1 of %2", u"%2 di %1", None);
        row("positional lost", u"%1 of %2", u"%1", Placeholders);
        row("positional repeated counts twice", u"%1 and %1", u"%1", Placeholders);
        row("localized positional", u"%L1 bytes", u"%L1 byte", None);
        // "%%" is counted like a placeholder, so losing one of its two signs warns. A single "%"
        // followed by a space is plain text.
        row("percent sign kept", u"100%% done", u"100%% fatto", None);
        row("percent sign lost", u"100%% done", u"100% fatto", Placeholders);
        row("a lone percent is no placeholder", u"50% off", u"sconto del 50%", None);
        row("braces named", u"Hello {name}", u"Ciao {name}", None);
        row("braces renamed", u"Hello {name}", u"Ciao {nome}", Placeholders);
        row("braces numbered with a format", u"{0:N2} MB", u"{0:N2} MB liberi", None);
        row("braces lost", u"{0} of {1}", u"{0}", Placeholders);
        row("doubled braces are literal", u"{{literal}}", u"{{letterale}}", None);
        row("empty braces", u"{} files", u"file", Placeholders);

        row("accelerator kept", u"&Open", u"A&pri", None);
        row("accelerator lost", u"&Open", u"Apri", Accelerator);
        // The translation must carry exactly one accelerator if the original does. "&&" is a
        // literal ampersand, and "&" before a space is text.
        row("accelerator doubled", u"&Open", u"&A&pri", Accelerator);
        row("accelerator added", u"Open", u"&Apri", Accelerator);
        row("double ampersand is literal", u"Save && Close", u"Salva && chiudi", None);
        row("double ampersand is no accelerator", u"&Save", u"Salva && chiudi", Accelerator);
        row("ampersand before a space is text", u"Drag & Drop", u"Trascina e rilascia", None);

        row("leading space lost", u" files", u"file", Leading);
        row("leading space added", u"files", u" file", Leading);
        row("leading tab counts", u"\tfiles", u"\tfile", None);
        row("trailing space lost", u"Name: ", u"Nome:", Trailing);
        row("trailing space added", u"Name", u"Nome ", Trailing);

        row("colon lost", u"Name:", u"Nome", Ending);
        // A space before the colon, a full-width colon, the single ellipsis character and the
        // ideographic full stop each count as the same ending as the original's.
        row("colon kept with a space before", u"Name:", u"Nom :", None);
        row("full-width colon", u"Name:", u"名前\uFF1A", None);
        row("ellipsis lost", u"Open...", u"Apri", Ending);
        row("ellipsis as one character", u"Open...", u"Apri\u2026", None);
        row("ellipsis against a full stop", u"Open...", u"Apri.", Ending);
        row("full stop added", u"Done", u"Fatto.", Ending);
        row("ideographic full stop", u"Done.", u"完了\u3002", None);

        // The texts hold a backslash followed by a letter, not control characters, because the C++
        // literal "\\n" is two characters.
        row("newline kept", u"Line one\\nLine two", u"Riga uno\\nRiga due", None);
        row("newline lost", u"Line one\\nLine two", u"Riga uno Riga due", Escapes);
        row("tab changed into newline", u"A\\tB", u"A\\nB", Escapes);
        // The original has one escaped backslash and the translation has two, so the sets differ.
        row("escaped backslash", u"C:\\\\Temp", u"C:\\\\Temp\\\\x", Escapes);

        // This row trips four kinds: "%s" is lost, "&" is lost, a trailing space is added, and the
        // ellipsis is gone.
        row("several at once", u"&Save %s...", u"Salva ", Placeholders | Accelerator | Trailing | Ending);
        row("empty translation", u"Name:", u"", Ending);
    }

    void findsWhatTheTranslationLost()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(unsigned, expected);

        // kinds and the full check must agree on the same bitmask.
        QCOMPARE(TranslationCheck::kinds(original, translation), expected);
        // The full check finds the same, each kind once, in the order of the kinds, with a text.
        const QList<CheckWarning> warnings = TranslationCheck::check(original, translation);
        unsigned seen = 0;
        unsigned last = 0;
        // Each kind must appear once, in strictly rising order, with a non-empty text, and
        // together they must OR to the expected mask.
        for (const CheckWarning& warning : warnings) {
            QVERIFY(!(seen & warning.kind));
            QVERIFY(unsigned(warning.kind) > last);
            QVERIFY(!warning.text.isEmpty());
            seen |= warning.kind;
            last = warning.kind;
        }
        QCOMPARE(seen, expected);
    }

    void textsNameWhatDiffers_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("text");
        // The text lists missing placeholders first and then the ones the original lacks, each in
        // the order they appear.
        QTest::newRow("placeholders") << "%1 of %2 {name}"
                                      << "%1 di {nome} %3"
                                      << "Placeholders differ: missing %2 {name}; not in the original %3 {nome}.";
        QTest::newRow("accelerator") << "&Open"
                                     << "Apri"
                                     << "The accelerator (&) of the original is missing.";
        QTest::newRow("ending") << "Open..."
                                << "Apri:"
                                << "The original ends with an ellipsis, the translation with a colon.";
        QTest::newRow("escapes") << "a\\nb"
                                 << "a b"
                                 << "Escape sequences differ: missing \\n.";
    }

    void textsNameWhatDiffers()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        const QList<CheckWarning> warnings = TranslationCheck::check(original, translation);
        QCOMPARE(warnings.size(), 1);
        QTEST(warnings.first().text, "text");
        QTEST(TranslationCheck::describe(warnings), "text");
    }
};

QTEST_GUILESS_MAIN(TranslationCheckTest)
#include "tst_translationcheck.moc"
