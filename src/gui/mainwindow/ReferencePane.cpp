#include "mainwindow/ReferencePane.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillby {

ReferencePane::ReferencePane(QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_box(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ReferencePane"));
    m_caption->setObjectName(QStringLiteral("lblReference"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setBuddy(m_box);
    m_box->setObjectName(QStringLiteral("txtReference"));
    m_box->setReadOnly(true);
    m_box->setTabChangesFocus(true);
    m_box->setAccessibleDescription(
        tr("The reference translation of the current key, read-only", "ReferencePaneDescription"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_box, 1);
    // The caption stays empty until a job names its language: the interface languages take the
    // captions of named labels, and this one is no fixed caption of theirs.
    m_box->setAccessibleName(tr("Reference", "ReferencePaneName"));
}

void ReferencePane::setLanguage(const QString& language)
{
    const QString caption = language.isEmpty() ? tr("Reference", "ReferencePaneName")
                                               : tr("Reference (%1)", "ReferencePaneLanguage").arg(language);
    m_caption->setText(caption);
    m_box->setAccessibleName(caption);
}

} // namespace quillby
