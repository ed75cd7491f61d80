/*
 * Finds the key row that typed text names and makes it current. run asks for the text, offering
 * the last one again, and findRow tries it as a key of any section and as every Section\Key split
 * at a backslash. Names on both sides go through the same lookup key. The search starts after the
 * current row; when nothing matches, the command beeps, tells the user and leaves the current row
 * as it was.
 */
#include "commands/GoToKeyCommand.h"

#include "commands/CommandPort.h"
#include "ini/IniLine.h"
#include "job/JobStore.h"
#include "review/RowStepper.h"
#include "session/JobSession.h"

#include <QCoreApplication>

namespace quillby {

namespace {

// Lookups trim spaces only, not tabs.
QStringView trimSpaces(QStringView text)
{
    // Only the space character is stripped, so a leading or trailing tab stays in the name and is
    // compared with it.
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

QString lookupKey(QStringView name)
{
    return IniLine::nameKey(trimSpaces(name));
}

} // namespace

namespace GoToKey {

int findRow(const JobStore& store, int from, const QString& text)
{
    if (trimSpaces(text).isEmpty())
        return 0;
    // Names may hold a backslash themselves, so every split of the text is a candidate:
    // the whole text as a key of any section, or a section before some backslash and a key after it.
    const QString wholeKey = lookupKey(text);
    QList<QPair<QString, QString>> paths;
    // For "A\B\C" this gives ("A", "B\C") and ("A\B", "C"), besides "A\B\C" tried whole as a key.
    for (qsizetype at = text.indexOf(u'\\'); at >= 0; at = text.indexOf(u'\\', at + 1))
        paths.append({lookupKey(QStringView(text).first(at)), lookupKey(QStringView(text).sliced(at + 1))});

    const RowStepper::Found found = RowStepper::next(from, store.rowCount(), true, [&](int number) {
        if (!store.isKeyRow(number))
            return false;
        const JobRow& row = store.row(number);
        const QString key = lookupKey(row.key);
        if (key == wholeKey)
            return true;
        // The row's section is folded only when the text has some split, which spares plain key
        // searches that work.
        if (paths.isEmpty())
            return false;
        const QString section = lookupKey(row.section);
        for (const auto& [pathSection, pathKey] : std::as_const(paths)) {
            if (pathKey == key && pathSection == section)
                return true;
        }
        return false;
    });
    return found.row;
}

} // namespace GoToKey

void GoToKeyCommand::run(JobSession& session, CommandPort& port)
{
    const std::optional<QString> text =
        port.askText(QCoreApplication::translate("GoToKeyCommand", "Key name, or Section\\Key:", "GoToKeyPrompt"),
                     QCoreApplication::translate("GoToKeyCommand", "Go to Key", "GoToKeyCaption"), m_text);
    // Cancel or blank text changes nothing, not even the remembered text offered next time.
    if (!text || trimSpaces(*text).isEmpty())
        return;
    m_text = *text;
    const int row = GoToKey::findRow(session.store(), port.currentRow(), *text);
    if (row == 0) {
        port.beep();
        port.tell(QCoreApplication::translate("GoToKeyCommand", "No key \"%1\" in the job.", "GoToKeyNotFound")
                      .arg(trimSpaces(*text)),
                  QCoreApplication::translate("GoToKeyCommand", "Go to Key", "GoToKeyCaption"),
                  CommandHost::Icon::Information);
        return;
    }
    port.goToRow(row);
}

} // namespace quillby
