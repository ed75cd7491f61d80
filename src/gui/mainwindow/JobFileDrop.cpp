/*
 * Sees the drag and drop events of every widget through an application-wide event filter. It
 * accepts them on the window only when the data names one to three existing local files. Once the
 * drop has finished, it emits dropped with their absolute paths.
 */
#include "mainwindow/JobFileDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quillby {

JobFileDrop::JobFileDrop(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_window->setAcceptDrops(true);
    // The window's own boxes are found wherever the drop lands, the grid's editor included.
    qApp->installEventFilter(this);
}

QStringList JobFileDrop::filesOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Four or more URLs reject the whole drop.
    if (urls.isEmpty() || urls.size() > 3)
        return {};
    QStringList files;
    for (const QUrl& url : urls) {
        const QFileInfo file(url.toLocalFile());
        // A single non-local URL, folder or missing file among them empties the whole list.
        if (!url.isLocalFile() || !file.isFile())
            return {};
        files << file.absoluteFilePath();
    }
    return files;
}

bool JobFileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for other top-level windows, such as dialogs, pass untouched.
    if (!widget || widget->window() != m_window)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QStringList files = filesOf(drag->mimeData());
    if (files.isEmpty())
        return false; // text dragged into a box stays the box's
    if (widget != m_window) {
        // Passed up to the window, which takes it.
        drag->ignore();
        return true;
    }
    // DragEnter must be accepted here, or no Drop follows on the window.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, files] { emit dropped(files); }, Qt::QueuedConnection);
    return true;
}

} // namespace quillby
