/*
 * Answers Qt's translation requests from the [Messages] section of a language file, looking each
 * text up by the id passed as the disambiguation rather than by its English text. load reads the
 * whole file before it takes the mutex and swaps the file in, so a failed load keeps the previous
 * messages. translate caches each id's unescaped text, misses included, so the file is searched
 * once per id. An empty answer lets Qt fall back to the next translator or to the source text.
 */
#include "localisation/MessageCatalogue.h"

#include "ini/IniDocument.h"

#include <QMutexLocker>

namespace quillby {

namespace {

// The section that holds the messages, one key per id.
const QString Messages = QStringLiteral("Messages");

} // namespace

MessageCatalogue::MessageCatalogue(QObject* parent)
    : QTranslator(parent)
{}

MessageCatalogue::~MessageCatalogue() = default;

bool MessageCatalogue::load(const QString& languageFile)
{
    auto document = std::make_unique<IniDocument>();
    if (!IniDocument::load(languageFile, *document))
        return false;
    QMutexLocker lock(&m_mutex);
    m_code = document->value(u"Language", u"Code").value_or(QString());
    m_document = std::move(document);
    // The cached texts came from the old file, so they are dropped; otherwise they would survive a
    // language change.
    m_found.clear();
    m_empty = false;
    return true;
}

QString MessageCatalogue::translate(const char* context, const char*, const char* disambiguation, int) const
{
    // Without an id there is nothing to look up, so the English text stands.
    if (!disambiguation || !*disambiguation)
        return QString();
    // Qt's own texts ("QPlatformTheme", "QFileDialog") are Qt's translation's to answer.
    if (context && context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z')
        return QString();
    const QByteArray id(disambiguation);
    QMutexLocker lock(&m_mutex);
    if (!m_document)
        return QString();
    const auto found = m_found.constFind(id);
    if (found != m_found.cend())
        return *found;
    // A missing key gives an empty string, and that is cached too, so a repeated miss is answered
    // from m_found.
    const QString text = unescape(m_document->value(Messages, QString::fromLatin1(id)).value_or(QString()));
    m_found.insert(id, text);
    return text;
}

bool MessageCatalogue::isEmpty() const
{
    return m_empty;
}

QString MessageCatalogue::languageCode() const
{
    QMutexLocker lock(&m_mutex);
    return m_code;
}

QString MessageCatalogue::unescape(const QString& value)
{
    // A value without a backslash is returned as it is.
    if (!value.contains(QLatin1Char('\\')))
        return value;
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Only n and a second backslash are escapes: a\nb\t becomes a, a line break and b\t, and a
        // backslash at the very end is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == QLatin1Char('n')) {
                text += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                text += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace quillby
