#include "localisation/TranslateForm.h"

#include "ini/IniDocument.h"
#include "localisation/InterfaceLanguages.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>

#include <functional>

namespace quillby {

namespace {

// Longer values are cut, as the profile functions' callers have always read them.
constexpr qsizetype MaxCaptionLength = 4095;

const QString SeparatorCaption = QStringLiteral("-");
// Set on each separator the first time it is seen, so that one captioned as an item is
// still found as the separator it was built as.
constexpr const char* SeparatorMark = "quillbySeparator";

struct Caption
{
    QString key;
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// Qt names some of its own helper objects; they are no controls of ours.
bool isOurs(const QObject* object)
{
    const QString name = object->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith(QLatin1String("_q_"));
}

bool inStatusBar(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QStatusBar*>(w))
            return true;
    }
    return false;
}

QList<Caption> captionsOf(QWidget* form, const QString& section)
{
    QList<Caption> captions;
    captions.append(
        {section, [form] { return form->windowTitle(); }, [form](const QString& text) { form->setWindowTitle(text); }});

    // A menu's caption is the text of its menu action, which carries the menu's name.
    for (QAction* action : form->findChildren<QAction*>()) {
        if (!isOurs(action))
            continue;
        if (action->isSeparator() || action->property(SeparatorMark).toBool()) {
            // A separator's caption is "-"; any other caption makes it an item of that text,
            // and "-" a plain line again.
            action->setProperty(SeparatorMark, true);
            captions.append({action->objectName(),
                             [action] { return action->isSeparator() ? SeparatorCaption : action->text(); },
                             [action](const QString& text) {
                                 const bool line = text == SeparatorCaption;
                                 action->setSeparator(line);
                                 action->setText(line ? QString() : text);
                             }});
            continue;
        }
        captions.append({action->objectName(), [action] { return action->text(); },
                         [action](const QString& text) { action->setText(text); }});
    }
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!isOurs(widget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            captions.append({button->objectName(), [button] { return button->text(); },
                             [button](const QString& text) { button->setText(text); }});
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->pixmap().isNull() || inStatusBar(label))
                continue;
            captions.append({label->objectName(), [label] { return label->text(); },
                             [label](const QString& text) { label->setText(text); }});
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            captions.append({group->objectName(), [group] { return group->title(); },
                             [group](const QString& text) { group->setTitle(text); }});
        }
    }
    return captions;
}

} // namespace

void TranslateForm(QWidget* form, const QString& section, const QString& languageFile)
{
    if (!form || languageFile.isEmpty())
        return;
    // One read of the file for the whole window; a missing or unreadable file changes nothing.
    IniDocument document;
    if (!IniDocument::load(languageFile, document))
        return;
    for (const Caption& caption : captionsOf(form, section)) {
        std::optional<QString> value = document.value(section, caption.key);
        if (!value)
            continue;
        if (value->size() > MaxCaptionLength)
            value->truncate(value->at(MaxCaptionLength - 1).isHighSurrogate() ? MaxCaptionLength - 1
                                                                              : MaxCaptionLength);
        caption.set(*value);
    }
}

void TranslateForm(QWidget* form)
{
    if (form)
        TranslateForm(form, form->objectName(), InterfaceLanguages::InterfaceLanguageFile());
}

void ApplyCaptions(QWidget* form, const QString& section, const QList<std::pair<QString, QString>>& captions)
{
    if (!form)
        return;
    QHash<QString, QString> byKey;
    for (const auto& [key, text] : captions)
        byKey.insert(key, text);
    for (const Caption& caption : captionsOf(form, section)) {
        const auto found = byKey.constFind(caption.key);
        if (found != byKey.cend())
            caption.set(*found);
    }
}

QList<std::pair<QString, QString>> TranslatableCaptions(QWidget* form, const QString& section)
{
    QList<std::pair<QString, QString>> result;
    for (const Caption& caption : captionsOf(form, section)) {
        const QString text = caption.get();
        if (!text.isEmpty())
            result.append({caption.key, text});
    }
    return result;
}

} // namespace quillby
