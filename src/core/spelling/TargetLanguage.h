#pragma once

#include <QString>

namespace quillby {
class JobStore;
}

namespace quillby::TargetLanguage {

// The language a translated file is in, as a code ("it", "de_DE"), guessed from a
// LANGUAGE= value in it when there is one, else from the file's name: a code (it.ini,
// de_DE.lang) or a language's name in English or in itself (Italian.isl, Deutsch.lng).
// "" when neither tells.
QString guess(const QString& translatedPath, const QString& languageValue = QString());

// The language of the job's translated file: the one chosen for the job when there is one
// (JobStore::targetLanguage), else its LANGUAGE= key among the rows, else its name.
QString ofJob(const JobStore& store);

// The language of the job's reference file, guessed as ofJob guesses the translated file's:
// its LANGUAGE= value, else its name. "" without a reference.
QString ofReference(JobStore& store);

// A code's language by its own name, capitalised as a caption ("Deutsch", "Italiano"), or ""
// for "" or a code no language has.
QString displayName(const QString& code);

// The code for one name or code, or "".
QString fromName(const QString& name);

} // namespace quillby::TargetLanguage
