// Parses arbitrary bytes as an INI file, applies arbitrary writes, and checks after each one:
// - loading and saving without a write gives the same bytes;
// - every key reads as a plain line-by-line reading of the file says;
// - a written key reads back as written, and every other key reads as before;
// - only the written key's line changed, or one or two lines were added in one place;
// - a batch of writes gives the bytes of the same writes made one by one on fresh loads;
// - a refused write changes nothing.

#include "ini/IniDocument.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"

#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace quillby;
using fuzz::trimSpaces;

namespace {

// Names match by their full upper case ("ß" and "SS"), the engine's rule.
bool sameName(const QString& a, const QString& b)
{
    return IniLine::nameKey(a) == IniLine::nameKey(b);
}

// ---- A plain reading of the file, line by line ----

struct Key
{
    QString name; // trimmed
    QString value;
};

struct Section
{
    QString name; // trimmed
    QList<Key> keys;
};

struct Reading
{
    QList<Section> sections; // first section of each name, first key of each name
    QStringList sectionSpellings;
    QStringList keySpellings;

    const Section* section(const QString& name) const
    {
        const QString wanted = trimSpaces(name);
        for (const Section& s : sections) {
            if (sameName(s.name, wanted))
                return &s;
        }
        return nullptr;
    }

    std::optional<QString> value(const QString& sectionName, const QString& keyName) const
    {
        const Section* s = section(sectionName);
        if (!s)
            return std::nullopt;
        const QString wanted = trimSpaces(keyName);
        for (const Key& k : s->keys) {
            if (sameName(k.name, wanted))
                return k.value;
        }
        return std::nullopt;
    }

    bool operator==(const Reading& other) const
    {
        if (sections.size() != other.sections.size())
            return false;
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const Section& a = sections[i];
            const Section& b = other.sections[i];
            if (a.name != b.name || a.keys.size() != b.keys.size())
                return false;
            for (qsizetype j = 0; j < a.keys.size(); ++j) {
                if (a.keys[j].name != b.keys[j].name || a.keys[j].value != b.keys[j].value)
                    return false;
            }
        }
        return true;
    }
};

Reading read(const QByteArray& bytes)
{
    Reading reading;
    const QString text = TextCodec::decodeFile(bytes);
    Section* current = nullptr;
    bool inSections = false;
    for (const QStringView line : TextCodec::splitLines(text)) {
        if (line.startsWith(u'[')) {
            inSections = true;
            QStringView closed = line;
            while (closed.endsWith(u' ') || closed.endsWith(u'\t'))
                closed.chop(1);
            QStringView name = (closed.endsWith(u']') ? closed : line).sliced(1);
            if (name.size() >= 2 && name.back().isLowSurrogate() && name[name.size() - 2].isHighSurrogate())
                name.chop(2);
            else if (!name.isEmpty())
                name.chop(1);
            reading.sectionSpellings.append(name.toString());
            const QString trimmed = trimSpaces(name);
            if (reading.section(trimmed)) {
                current = nullptr;
            } else {
                reading.sections.append(Section{trimmed, {}});
                current = &reading.sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSections || eq < 0)
            continue;
        reading.keySpellings.append(line.first(eq).toString());
        if (!current)
            continue;
        const QString name = trimSpaces(line.first(eq));
        bool known = false;
        for (const Key& k : current->keys)
            known = known || sameName(k.name, name);
        if (!known)
            current->keys.append(Key{name, trimSpaces(line.sliced(eq + 1))});
    }
    return reading;
}

// ---- Raw lines, for the check that a write stays in its place ----

struct RawLine
{
    QByteArray content;
    QByteArray end;
    bool operator==(const RawLine& other) const { return content == other.content && end == other.end; }
};

struct RawFile
{
    QByteArray bom;
    QList<RawLine> lines;
    QByteArray tail;
};

RawFile splitRaw(const QByteArray& bytes)
{
    RawFile file;
    const TextEncoding encoding = TextCodec::detect(bytes);
    const qsizetype bom = TextCodec::bomLength(encoding);
    const bool wide = TextCodec::isUtf16(encoding);
    const qsizetype width = wide ? 2 : 1;
    const qsizetype end = bom + (bytes.size() - bom) / width * width;
    file.bom = bytes.left(bom);
    file.tail = bytes.mid(end);
    const auto unit = [&](qsizetype i) -> unsigned {
        const auto b = [&](qsizetype j) { return unsigned(static_cast<unsigned char>(bytes[j])); };
        if (!wide)
            return b(i);
        return TextCodec::isLittleEndian(encoding) ? (b(i) | (b(i + 1) << 8)) : ((b(i) << 8) | b(i + 1));
    };
    qsizetype i = bom;
    while (i < end) {
        const qsizetype start = i;
        while (i < end && unit(i) != '\r' && unit(i) != '\n')
            i += width;
        const qsizetype contentEnd = i;
        if (i < end) {
            const bool crlf = unit(i) == '\r' && i + width < end && unit(i + width) == '\n';
            i += crlf ? 2 * width : width;
        }
        file.lines.append(RawLine{bytes.mid(start, contentEnd - start), bytes.mid(contentEnd, i - contentEnd)});
    }
    return file;
}

// Either one line changed in place (its line end kept), or one or two lines were added in
// one place, the line above gaining a line end if it was the last one and had none.
void checkLocality(const QByteArray& before, const QByteArray& after)
{
    const RawFile a = splitRaw(before);
    const RawFile b = splitRaw(after);
    CHECK(a.bom == b.bom);
    CHECK(a.tail == b.tail);
    if (a.lines.size() == b.lines.size()) {
        int changed = 0;
        for (qsizetype i = 0; i < a.lines.size(); ++i) {
            if (a.lines[i] == b.lines[i])
                continue;
            CHECK(a.lines[i].end == b.lines[i].end);
            ++changed;
        }
        CHECK(changed <= 1);
        return;
    }
    const qsizetype added = b.lines.size() - a.lines.size();
    CHECK_SAYING(added == 1 || added == 2, QString::number(added));
    const qsizetype n = a.lines.size();
    qsizetype at = 0;
    while (at < n && a.lines[at] == b.lines[at])
        ++at;
    if (at == n - 1 && a.lines[at].end.isEmpty() && !b.lines[at].end.isEmpty() &&
        a.lines[at].content == b.lines[at].content) {
        // Added after a last line without a line end: the file still ends without one.
        CHECK(b.lines.last().end.isEmpty());
        return;
    }
    for (qsizetype i = at; i < n; ++i)
        CHECK(a.lines[i] == b.lines[i + added]);
}

// ---- Writes drawn from the input ----

QString pickText(FuzzedDataProvider& input, const QStringList& spellings)
{
    static const char16_t pool[] = {u'a',      u'B',      u'=',  u'[',      u']',      u' ',      u' ',      u'\t',
                                    u';',      u'\r',     u'\n', u'\u00e9', u'\u00c9', u'\u0416', u'\u0436', u'\u20ac',
                                    u'\u0081', u'\u212a', u'k',  u'\u00df', 0xD83D,    0xDE00,    0xDC00};
    const int how = input.ConsumeIntegralInRange<int>(0, 5);
    if (how <= 2 && !spellings.isEmpty()) {
        QString text = spellings[input.ConsumeIntegralInRange<qsizetype>(0, spellings.size() - 1)];
        if (how == 1)
            text = text.toUpper();
        if (how == 2)
            text = QStringLiteral(" ") + text.toLower() + QStringLiteral(" ");
        return text;
    }
    QString text;
    const int length = input.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < length; ++i)
        text.append(QChar(pool[input.ConsumeIntegralInRange<size_t>(0, std::size(pool) - 1)]));
    return text;
}

QString pickValue(FuzzedDataProvider& input, const Reading& reading)
{
    QStringList values;
    for (const Section& s : reading.sections) {
        for (const Key& k : s.keys)
            values.append(k.value);
    }
    QString value = pickText(input, values);
    // Mostly values that can be written, so that the checks after a write get exercised.
    if (input.ConsumeBool()) {
        value.remove(u'\r');
        value.remove(u'\n');
        value = trimSpaces(value);
    }
    return value;
}

bool mustRefuse(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n');
}

void checkReading(const IniDocument& document, const Reading& reading)
{
    int checked = 0;
    for (const Section& s : reading.sections) {
        for (const Key& k : s.keys) {
            if (++checked > 400)
                return;
            CHECK_SAYING(document.value(s.name, k.name) == k.value, s.name + QStringLiteral("/") + k.name);
        }
        CHECK(!document.value(s.name, QStringLiteral("\u0001absent")).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the file, so that a plain INI file makes a good seed. The writes are
    // drawn from the same bytes, read from the end.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FuzzedDataProvider choices(data, size);
    const int writes = choices.ConsumeIntegralInRange<int>(0, 6);

    IniDocument batch = IniDocument::fromBytes(bytes);
    CHECK(batch.toBytes() == bytes);
    Reading reading = read(bytes);
    checkReading(batch, reading);

    for (int i = 0; i < writes; ++i) {
        struct
        {
            QString section;
            QString key;
            QString value;
        } write;
        write.section = pickText(choices, reading.sectionSpellings);
        write.key = pickText(choices, reading.keySpellings);
        write.value = pickValue(choices, reading);

        const QByteArray before = batch.toBytes();
        const Result result = batch.setValue(write.section, write.key, write.value);
        QByteArray after = batch.toBytes();

        // The same write on a fresh load of the same bytes.
        IniDocument fresh = IniDocument::fromBytes(before);
        const Result freshResult = fresh.setValue(write.section, write.key, write.value);
        CHECK(result.ok() == freshResult.ok());
        CHECK(fresh.toBytes() == after);
        CHECK(fresh.encoding() == IniDocument::fromBytes(after).encoding());
        CHECK(batch.encoding() == fresh.encoding());

        if (!result.ok()) {
            CHECK(!result.error().isEmpty());
            CHECK(after == before);
            continue;
        }
        CHECK_SAYING(!mustRefuse(write.value), write.value);
        // Reads drop the spaces around a value; the file keeps them.
        const QString readBack = trimSpaces(write.value);
        CHECK(batch.value(write.section, write.key) == readBack);
        const IniDocument reloaded = IniDocument::fromBytes(after);
        CHECK(reloaded.toBytes() == after);
        CHECK(reloaded.value(write.section, write.key) == readBack);
        checkLocality(before, after);

        // Every other key reads as before; the written one reads as written.
        Reading expected = reading;
        const Section* section = expected.section(write.section);
        if (!section) {
            expected.sections.append(Section{trimSpaces(write.section), {Key{trimSpaces(write.key), readBack}}});
        } else {
            Section& s = expected.sections[section - expected.sections.constData()];
            bool found = false;
            for (Key& k : s.keys) {
                if (!found && sameName(k.name, trimSpaces(write.key))) {
                    k.value = readBack;
                    found = true;
                }
            }
            if (!found)
                s.keys.append(Key{trimSpaces(write.key), readBack});
        }
        const Reading now = read(after);
        CHECK(now == expected);
        checkReading(reloaded, now);
        reading = now;
    }
    return 0;
}
