/*
 * Wraps one Hunspell instance behind a mutex so that the background check and the owner's thread
 * can query it at the same time. open() finds the .aff/.dic pair through dictionaryFolders() and
 * findDictionary(), builds Hunspell outside the object's lock, makes sure its encoding can be
 * converted, then installs it under the lock and adds each word of the user's list to it.
 * isCorrect() looks at the ignored words, then a bounded verdict cache, then Hunspell;
 * addToDictionary() updates Hunspell, the cache and the list, then rewrites the whole words file.
 * Creating and ending Hunspell instances goes through a second, process-wide mutex.
 */
#include "spelling/SpellChecker.h"

#include "ini/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <hunspell/hunspell.hxx>

#include <mutex>

namespace quillby {

namespace {

QString tr(const char* text, const char* id)
{
    // A free function, so the translation context "SpellChecker" is given explicitly.
    return QCoreApplication::translate("SpellChecker", text, id);
}

bool hasDictionary(const QString& base)
{
    // A dictionary counts only when both of its files exist.
    return QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic"));
}

// Hunspell writes "ISO8859-1" where the converters want "ISO-8859-1".
QByteArray converterName(const std::string& encoding)
{
    // E.g. "iso8859-15" becomes "ISO8859-15", and the dash inserted at index 3 gives
    // "ISO-8859-15"; an empty encoding falls back to ISO-8859-1.
    QByteArray name = QByteArray::fromStdString(encoding).trimmed().toUpper();
    if (name.startsWith("ISO8859"))
        name.insert(3, '-');
    return name.isEmpty() ? QByteArray("ISO-8859-1") : name;
}

// Words enough for the vocabulary of any real job; a file of random letters must not fill
// the memory with verdicts.
constexpr qsizetype MostVerdicts = 50000;

} // namespace

namespace {

// Hunspell counts its instances in a shared table without a lock: instances are made and
// ended one at a time, whatever the thread.
std::mutex& hunspellLifetimes()
{
    static std::mutex lifetimes;
    return lifetimes;
}

void endHunspell(std::unique_ptr<Hunspell>& hunspell)
{
    // Both destruction in close() and the destructor pass through here; resetting an empty pointer
    // does nothing.
    const std::lock_guard lifetime(hunspellLifetimes());
    hunspell.reset();
}

} // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker()
{
    endHunspell(m_hunspell);
}

QStringList SpellChecker::dictionaryFolders()
{
    QStringList candidates;
    const QString xdg = qEnvironmentVariable("XDG_DATA_DIRS");
    // Each XDG_DATA_DIRS entry contributes its hunspell folder, ahead of the fixed system folders.
    for (const QString& dir : xdg.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        candidates << dir + QStringLiteral("/hunspell");
    candidates << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts")
               << QStringLiteral("/usr/share/myspell");
    QStringList folders;
    for (const QString& candidate : candidates) {
        // Cleaned first so that "/usr/share/hunspell/" and "/usr/share/hunspell" count once;
        // folders that do not exist are dropped.
        const QString clean = QDir::cleanPath(candidate);
        if (!folders.contains(clean) && QFileInfo(clean).isDir())
            folders << clean;
    }
    return folders;
}

QString SpellChecker::findDictionary(const QStringList& folders, const QString& language)
{
    QString code = language.trimmed();
    // E.g. "de-DE" becomes "de_DE", so bare is "de" and region "DE"; for "it" the region is empty
    // and the names tried are "it_IT" then "it".
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (code.isEmpty())
        return QString();
    const QString bare = code.section(QLatin1Char('_'), 0, 0).toLower();
    const QString region = code.section(QLatin1Char('_'), 1).toUpper();

    QStringList names;
    if (!region.isEmpty())
        names << bare + QLatin1Char('_') + region;
    names << bare + QLatin1Char('_') + bare.toUpper() << bare;
    // Each name is tried in every folder before the next name, so a closer name in a later folder
    // wins over a looser one in an earlier folder.
    for (const QString& name : names) {
        for (const QString& folder : folders) {
            if (hasDictionary(folder + QLatin1Char('/') + name))
                return folder + QLatin1Char('/') + name;
        }
    }
    // Any country of the language, alphabetically within each folder: with only de_AT and de_CH
    // installed, "de" finds de_AT.
    for (const QString& folder : folders) {
        const QStringList affs = QDir(folder).entryList({bare + QStringLiteral("_*.aff")}, QDir::Files, QDir::Name);
        for (const QString& aff : affs) {
            // chopped(4) removes ".aff".
            const QString base = folder + QLatin1Char('/') + aff.chopped(4);
            if (hasDictionary(base))
                return base;
        }
    }
    return QString();
}

QStringList SpellChecker::installedLanguages(const QStringList& folders)
{
    QStringList languages;
    for (const QString& folder : folders) {
        const QStringList affs = QDir(folder).entryList({QStringLiteral("*.aff")}, QDir::Files);
        for (const QString& aff : affs) {
            const QString name = aff.chopped(4);
            // Hyphenation patterns and thesauri share the folders, under names no language has.
            if (!languages.contains(name) && hasDictionary(folder + QLatin1Char('/') + name) &&
                !name.contains(QLatin1Char('-')) && !name.startsWith(QLatin1String("hyph")))
                languages << name;
        }
    }
    languages.sort();
    return languages;
}

void SpellChecker::close()
{
    std::unique_ptr<Hunspell> ended;
    {
        const QMutexLocker locked(&m_lock);
        // Hunspell is detached under m_lock but ended outside it, so the lifetime mutex and m_lock
        // are never held together.
        ended = std::move(m_hunspell);
    }
    endHunspell(ended);
    const QMutexLocker locked(&m_lock);
    m_verdicts.clear();
    m_words.clear();
    m_ignored.clear();
    m_language.clear();
}

Result SpellChecker::open(const QString& language, const QString& wordsFolder)
{
    // The previous dictionary and words are gone even if this opening fails, and the checker then
    // stays closed.
    close();
    const QString base = findDictionary(dictionaryFolders(), language);
    {
        const QMutexLocker locked(&m_lock);
        // The language is recorded as given, not as the dictionary's name, so it also names the
        // words file.
        m_language = language;
        m_wordsFolder =
            wordsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : wordsFolder;
    }
    if (base.isEmpty())
        return Result::failure(
            tr("There is no spelling dictionary for the language \"%1\".", "SpellingNoDictionary").arg(language));

    // Read without the lock: it takes a while, and a closed checker has nothing to answer.
    std::unique_ptr<Hunspell> hunspell;
    {
        // Hunspell reads its files here, outside m_lock, so other threads meanwhile find the
        // checker closed instead of waiting.
        const std::lock_guard lifetime(hunspellLifetimes());
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                              QFile::encodeName(base + QStringLiteral(".dic")).constData());
    }
    const QByteArray encoding = converterName(hunspell->get_dict_encoding());
    QStringEncoder encoder(encoding.constData());
    QStringDecoder decoder(encoding.constData());
    // Without both converters no word could be passed to Hunspell or read back, so the dictionary
    // is refused.
    if (!encoder.isValid() || !decoder.isValid()) {
        endHunspell(hunspell);
        return Result::failure(
            tr("The spelling dictionary %1 uses the encoding %2, which this system cannot convert.", "SpellingEncoding")
                .arg(QDir::toNativeSeparators(base), QString::fromLatin1(encoding)));
    }

    const QMutexLocker locked(&m_lock);
    m_encoder = std::move(encoder);
    m_decoder = std::move(decoder);
    m_hunspell = std::move(hunspell);
    m_verdicts.reserve(MostVerdicts);
    QFile file(wordsFile());
    // A missing words file just leaves the list empty. Blank lines and duplicates are skipped; a
    // word the encoding cannot hold is kept in the list, so it is saved again, but not given to
    // Hunspell.
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString word = line.trimmed();
            if (word.isEmpty() || m_words.contains(word))
                continue;
            m_words << word;
            if (const auto bytes = toDictionary(word))
                m_hunspell->add(*bytes);
        }
    }
    return Result::success();
}

bool SpellChecker::isOpen() const
{
    const QMutexLocker locked(&m_lock);
    return m_hunspell != nullptr;
}

QString SpellChecker::language() const
{
    const QMutexLocker locked(&m_lock);
    return m_language;
}

bool SpellChecker::isCorrect(const QString& word) const
{
    const QMutexLocker locked(&m_lock);
    // A closed checker, an empty word and an ignored word all pass; ignored words are tested
    // before the cache, so ignoring takes effect at once.
    if (!m_hunspell || word.isEmpty() || m_ignored.contains(word))
        return true;
    // A job says the same words again and again; the dictionary is asked once for each.
    if (const auto known = m_verdicts.constFind(word); known != m_verdicts.cend())
        return *known;
    const auto bytes = toDictionary(word);
    // A word the encoding cannot hold is judged correct.
    const bool correct = !bytes || m_hunspell->spell(*bytes);
    // The cache is dropped whole rather than trimmed: a new word arriving when it holds
    // MostVerdicts entries starts it again from that word.
    if (m_verdicts.size() >= MostVerdicts) {
        m_verdicts.clear();
        m_verdicts.reserve(MostVerdicts);
    }
    m_verdicts.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word, int most) const
{
    const QMutexLocker locked(&m_lock);
    QStringList found;
    if (!m_hunspell)
        return found;
    const auto bytes = toDictionary(word);
    if (!bytes)
        return found;
    // Hunspell builds its whole list; only the first `most` are decoded, and most of 0 or less
    // returns none.
    for (const std::string& suggestion : m_hunspell->suggest(*bytes)) {
        if (found.size() >= most)
            break;
        found << QString(m_decoder.decode(QByteArray::fromStdString(suggestion)));
        // Reset so that a broken sequence in one suggestion does not spill into the next.
        m_decoder.resetState();
    }
    return found;
}

Result SpellChecker::addToDictionary(const QString& word)
{
    const QMutexLocker locked(&m_lock);
    // Already in the list, closed or empty: nothing is done and success is returned.
    if (!m_hunspell || word.isEmpty() || m_words.contains(word))
        return Result::success();
    if (const auto bytes = toDictionary(word))
        m_hunspell->add(*bytes);
    // The cached verdict is dropped so the next isCorrect() asks Hunspell, which now knows the
    // word.
    m_verdicts.remove(word);
    m_words << word;
    // If the folder cannot be made, the word stays accepted in memory for this session but is not
    // saved.
    if (!QDir().mkpath(m_wordsFolder))
        return Result::failure(tr("Could not create the folder %1.", "SpellingFolderNotMade")
                                   .arg(QDir::toNativeSeparators(m_wordsFolder)));
    // The whole list is rewritten, one word per line with a final newline.
    return AtomicFile::write(wordsFile(), m_words.join(QLatin1Char('\n')).toUtf8() + '\n');
}

void SpellChecker::ignore(const QString& word)
{
    const QMutexLocker locked(&m_lock);
    m_ignored.insert(word);
}

std::optional<std::string> SpellChecker::toDictionary(const QString& word) const
{
    // Straight into the string: a short word then needs no allocation at all.
    std::string bytes(size_t(m_encoder.requiredSpace(word.size())), '\0');
    const char* end = m_encoder.appendToBuffer(bytes.data(), word);
    // Reset so that the failed conversion does not mark the next word as failing too.
    if (m_encoder.hasError()) {
        m_encoder.resetState();
        return std::nullopt;
    }
    bytes.resize(size_t(end - bytes.data()));
    return bytes;
}

QString SpellChecker::wordsFile() const
{
    // E.g. folder F and language "de_DE" give F/words-de_DE.txt; "de-DE" would use a different
    // file.
    return m_wordsFolder + QStringLiteral("/words-") + m_language + QStringLiteral(".txt");
}

} // namespace quillby
