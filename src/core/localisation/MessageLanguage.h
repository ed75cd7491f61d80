#pragma once

#include <QString>

namespace quillby::MessageLanguage {

// The language of the program's messages and of Qt's own texts (standard buttons, file
// dialogs, text boxes' context menus), for the whole program. The language file's
// [Messages] answer the program's texts; its [Language] Code ("de", "fr", "it") picks Qt's
// own translation, qtbase_<code>.qm from Qt's translations folder, when it is installed.
// An empty path gives the built-in English texts. Each change sends every widget a
// LanguageChange event.
void use(const QString& languageFile);

// The [Language] Code of the language in use; "" for built-in English.
QString code();

// Whether a count takes the first of a counted text's forms ("1 key", and in French
// "0 clé" too).
bool takesFirstForm(qsizetype count);

} // namespace quillby::MessageLanguage
