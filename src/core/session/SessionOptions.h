#pragma once

#include "review/RowFilter.h"

#include <QObject>
#include <QString>

namespace quillby {

// The options of the editing session, in one place: the window's menu items bind to them
// (a check mark follows the option, never the other way round), the rules read them, and
// the settings store them.
class SessionOptions : public QObject
{
    Q_OBJECT

public:
    enum Option
    {
        MoveAfterEnter,
        FindInTranslation,
        SafeMode,
        TreeView,
        ReferencePane, // shown while the job has a reference
    };
    static constexpr int ToggleCount = 5;

    explicit SessionOptions(QObject* parent = nullptr);

    bool isOn(Option option) const { return m_on[option]; }
    void set(Option option, bool on);

    bool moveAfterEnter() const { return isOn(MoveAfterEnter); }
    bool findInTranslation() const { return isOn(FindInTranslation); }
    // Read at the next load: the rows are read, and written, the literal way.
    bool safeMode() const { return isOn(SafeMode); }

    RowFilter::Mode filter() const { return m_filter; }
    void setFilter(RowFilter::Mode filter);

    // The interface language by the name it is stored under; "English" is the built-in one.
    const QString& language() const { return m_language; }
    void setLanguage(const QString& language);

signals:
    void toggled(quillby::SessionOptions::Option option, bool on);
    void filterChanged(quillby::RowFilter::Mode filter);
    void languageChanged(const QString& language);

private:
    bool m_on[ToggleCount] = {true, true, false, false, true};
    RowFilter::Mode m_filter = RowFilter::All;
    QString m_language = QStringLiteral("English");
};

} // namespace quillby
