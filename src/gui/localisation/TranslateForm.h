#pragma once

#include <QList>
#include <QString>

#include <utility>

class QWidget;

namespace quillby {

// Gives a window the captions of an interface language file. The section is the window's
// name ("frmTranslator", "frmSetup"); in it, the key equal to the section name holds the
// window's title, and each other key the caption of the control or menu item whose object
// name it is. Elements of a control array carry their index in their object name
// ("menWhere1", "cmdOpenFile2", "menLangList3"), items made at run time included, so the
// object name is always the key. Any window can take part: give its controls object names.
//
// Captions are menu items, buttons, labels and group boxes. A named separator's caption is
// "-": another caption turns it into an item with that text, and "-" back into a line.
// Pictures, text boxes and the status bar take nothing. A missing key or file leaves a caption as it is,
// and nothing is ever reported: a window always opens, in English at worst.
void TranslateForm(QWidget* form, const QString& section, const QString& languageFile);

// The same with the window's own name as the section and the interface language in use
// (InterfaceLanguages::InterfaceLanguageFile). A dialog calls this first thing when it opens.
void TranslateForm(QWidget* form);

// Gives back captions that TranslatableCaptions took, key by key (the built-in English ones,
// say); a key the window no longer has is passed over.
void ApplyCaptions(QWidget* form, const QString& section, const QList<std::pair<QString, QString>>& captions);

// The key and current caption of everything TranslateForm would re-caption that has a caption,
// the window's title first; for checks of the language files.
QList<std::pair<QString, QString>> TranslatableCaptions(QWidget* form, const QString& section);

} // namespace quillby
