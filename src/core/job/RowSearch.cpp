#include "job/RowSearch.h"

#include "job/JobStore.h"

#include <algorithm>
#include <array>

namespace quillby::RowSearch {

namespace {

constexpr int NotOneToOne = -1;

// The upper case of each Latin-1 character whose upper case is again one Latin-1 character;
// NotOneToOne for those that change length or leave Latin-1 (ß to SS, ÿ to Ÿ, µ to Μ).
const std::array<int, 256>& latin1Upper()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> result{};
        for (int c = 0; c < 256; ++c) {
            const char32_t upper = QChar::toUpper(char32_t(c));
            result[c] = upper < 256 && c != 0xDF ? int(upper) : NotOneToOne;
        }
        return result;
    }();
    return table;
}

// What a text is searched for, upper-cased once.
class Needle
{
public:
    explicit Needle(const QString& what)
        : m_upper(what.toUpper())
    {
        const std::array<int, 256>& upper = latin1Upper();
        for (int c = 0; c < 256; ++c)
            m_stop[c] = upper[c] == NotOneToOne || (!m_upper.isEmpty() && upper[c] == m_upper[0].unicode());
    }

    // Whether text, upper-cased, holds the needle. Most texts of language files are Latin-1,
    // whose upper case is one character for one: those are compared in place, without the
    // copy that toUpper() makes. A text with any other character takes the general road.
    bool isIn(const QString& text) const
    {
        if (text.isEmpty())
            return false;
        if (m_upper.isEmpty())
            return true;
        const std::array<int, 256>& upper = latin1Upper();
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* wanted = reinterpret_cast<const char16_t*>(m_upper.constData());
        const qsizetype length = text.size();
        const qsizetype needed = m_upper.size();
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = chars[i];
            if (c < 256 && !m_stop[c])
                continue;
            if (c >= 256 || upper[c] == NotOneToOne)
                return text.toUpper().contains(m_upper);
            if (i + needed > length)
                continue;
            qsizetype j = 1;
            while (j < needed && chars[i + j] < 256 && upper[chars[i + j]] == wanted[j])
                ++j;
            // Characters matched so far are one to one, so the match holds whatever follows.
            if (j == needed)
                return true;
        }
        return false;
    }

private:
    QString m_upper;
    // Characters the scan must look at: those that may start a match or take the general road.
    std::array<bool, 256> m_stop{};
};

} // namespace

bool holds(const QString& text, const QString& what)
{
    return Needle(what).isIn(text);
}

int findRow(const QString& what, int first, int last, const RowText& textOf)
{
    const Needle needle(what);
    for (int row = std::max(first, 1); row <= last; ++row) {
        if (needle.isIn(textOf(row)))
            return row;
    }
    return 0;
}

int findRow(const JobStore& store, int column, const QString& what, int first)
{
    static const QString none;
    return findRow(what, first, store.rowCount(), [&store, column](int row) -> const QString& {
        const JobRow& jobRow = store.row(row);
        if (column == 0)
            return jobRow.original;
        return jobRow.isKey() ? jobRow.shownTranslation() : none;
    });
}

} // namespace quillby::RowSearch
