/*
 * Carries out CommandHost's interactions in a real window. Questions and notices go through
 * MessageBox, with the host's icon mapped to Qt's. The answers for a vanished file and for
 * replacing a file are mapped from dialog buttons to the host's enums. It also provides the save
 * dialog, the system beep and a wait cursor. Every dialog is parented to m_window.
 */
#include "mainwindow/WindowCommandHost.h"

#include "app/MessageBox.h"
#include "job/OpenFileDialog.h"

#include <QApplication>
#include <QCoreApplication>

namespace quillby {

namespace {

QMessageBox::Icon boxIcon(CommandHost::Icon icon)
{
    // Critical, and any value outside the listed ones, ends in the Critical icon.
    switch (icon) {
    case CommandHost::Icon::Information:
        return QMessageBox::Information;
    case CommandHost::Icon::Question:
        return QMessageBox::Question;
    case CommandHost::Icon::Exclamation:
        return QMessageBox::Warning;
    case CommandHost::Icon::Critical:
        break;
    }
    return QMessageBox::Critical;
}

} // namespace

bool WindowCommandHost::ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault)
{
    // Only Yes gives true; No or any other way of closing the box gives false. yesIsDefault picks
    // which button Enter presses.
    return MessageBox::show(m_window, text, caption, QMessageBox::Yes | QMessageBox::No, boxIcon(icon),
                            yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void WindowCommandHost::tell(const QString& text, const QString& caption, Icon icon)
{
    MessageBox::show(m_window, text, caption, QMessageBox::Ok, boxIcon(icon));
}

CommandHost::Vanished WindowCommandHost::askVanished(const QString& text)
{
    // The Save and Retry buttons serve only as identifiers for the two captions. Any other
    // outcome, such as closing the box, cancels.
    switch (MessageBox::choose(
        m_window, text,
        {{QMessageBox::Save,
          QCoreApplication::translate("WindowCommandHost", "Write the Whole Table", "TranslatedGoneWriteAll")},
         {QMessageBox::Retry,
          QCoreApplication::translate("WindowCommandHost", "Load the Job Again", "TranslatedGoneReload")}})) {
    case QMessageBox::Save:
        return Vanished::WriteTable;
    case QMessageBox::Retry:
        return Vanished::Reload;
    default:
        return Vanished::Cancel;
    }
}

CommandHost::Replace WindowCommandHost::askReplace(const QString& text, const QString& caption)
{
    // Cancel is the default, so pressing Enter alone neither replaces the file nor starts saving
    // elsewhere.
    switch (MessageBox::show(m_window, text, caption, QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel,
                             QMessageBox::Warning, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Replace::Replace;
    case QMessageBox::Save:
        return Replace::SaveElsewhere;
    default:
        return Replace::Cancel;
    }
}

QString WindowCommandHost::askSavePath(const QString& caption, const QString& folder)
{
    return OpenFileDialog::showSave(m_window, caption, folder);
}

void WindowCommandHost::beep()
{
    QApplication::beep();
}

void WindowCommandHost::setBusyPointer(bool busy)
{
    // Qt stacks override cursors, so each call with true needs one with false to bring the pointer
    // back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace quillby
