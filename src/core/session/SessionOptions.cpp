/*
 * Each setter stores a value and emits its signal only when the value changes, so bound menu items
 * hear of real changes only.
 */
#include "session/SessionOptions.h"

namespace quillby {

SessionOptions::SessionOptions(QObject* parent)
    : QObject(parent)
{}

void SessionOptions::set(Option option, bool on)
{
    // Options index m_on directly, so option must be below ToggleCount.
    if (m_on[option] == on)
        return;
    m_on[option] = on;
    emit toggled(option, on);
}

void SessionOptions::setFilter(RowFilter::Mode filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit filterChanged(filter);
}

void SessionOptions::setLanguage(const QString& language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged(language);
}

} // namespace quillby
