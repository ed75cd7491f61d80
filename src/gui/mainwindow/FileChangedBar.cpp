#include "mainwindow/FileChangedBar.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QSizePolicy>
#include <QStyle>

namespace quillby {

namespace {

// The bar's message: it asks for little width and takes what the buttons leave, wrapping
// onto a second line, so that the bar never moves its buttons into its overflow menu.
class MessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * 20, 2 * fontMetrics().lineSpacing() + 4};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

} // namespace

FileChangedBar::FileChangedBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("FileChangedBar"));
    setAccessibleName(tr("Files changed by another program", "ChangedBarName"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Its picture is drawn when the bar is first shown: reading it here would load the image
    // plugins before the window's first paint.
    m_sign = new QLabel(this);
    addWidget(m_sign);
    // No object name: the text is made here, not taken from a language file.
    m_text = new MessageLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setContentsMargins(6, 0, 12, 0);
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(m_text);

    QAction* reload = addAction(QStringLiteral("Load Again"));
    reload->setObjectName(QStringLiteral("cmdReloadChanged"));
    connect(reload, &QAction::triggered, this, &FileChangedBar::reloadRequested);
    QAction* dismiss = addAction(QStringLiteral("Dismiss"));
    dismiss->setObjectName(QStringLiteral("cmdDismissChanged"));
    connect(dismiss, &QAction::triggered, this, &QWidget::hide);
    // A toolbar's buttons are left out of the Tab round; these two are the bar's answer.
    for (QAction* answer : {reload, dismiss})
        widgetForAction(answer)->setFocusPolicy(Qt::TabFocus);
    hide();
}

void FileChangedBar::showChange(FileChangeDetector::File file, const QString& path)
{
    if (file == FileChangeDetector::Original) {
        m_original = true;
        m_originalPath = path;
    } else if (file == FileChangeDetector::Translation) {
        m_translation = true;
        m_translationPath = path;
    } else {
        return;
    }
    if (m_sign->pixmap().isNull())
        m_sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    refresh();
    show();
}

void FileChangedBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("Files changed by another program", "ChangedBarName"));
        if (m_original || m_translation)
            refresh();
    }
    QToolBar::changeEvent(event);
}

void FileChangedBar::clear()
{
    m_original = false;
    m_translation = false;
    m_text->clear();
    hide();
}

QString FileChangedBar::message() const
{
    return m_text->text();
}

void FileChangedBar::refresh()
{
    auto name = [](const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).fileName()); };
    if (m_original && m_translation)
        m_text->setText(tr("Another program changed the original file %1 and the translated file %2. Load the job "
                           "again to see the changes.",
                           "ChangedBoth")
                            .arg(name(m_originalPath), name(m_translationPath)));
    else if (m_original)
        m_text->setText(tr("Another program changed the original file %1. Load the job again to see the changes.",
                           "ChangedOriginal")
                            .arg(name(m_originalPath)));
    else
        m_text->setText(tr("Another program changed the translated file %1. Load the job again to see the changes.",
                           "ChangedTranslated")
                            .arg(name(m_translationPath)));
    setAccessibleDescription(m_text->text());
}

} // namespace quillby
