#pragma once

#include "review/RowStepper.h"

namespace quillby {

class CommandHost;
class EditorPort;
class JobSession;

// Going to the next row that needs the translator, round the ends of the job with a beep:
// the next or previous untranslated key (neither translated nor marked identical on
// purpose), the next key with a warning or a misspelled word, or a row found otherwise (an undo's row). Rows that
// the filter hides are passed over.
class RowNavigator
{
public:
    RowNavigator(const JobSession& session, EditorPort& editor, CommandHost& host);

    // fromCurrent: the current row itself counts, when it is untranslated.
    void goToUntranslated(bool forward, bool fromCurrent = false);
    void goToWarning();
    // The next key row whose original changed since it was translated.
    void goToChangedOriginal();
    void goToSpellingMistake();
    // Makes a found row current; beeps when none was found or the search went round.
    void goTo(const RowStepper::Found& found);

private:
    const JobSession& m_session;
    EditorPort& m_editor;
    CommandHost& m_host;
};

} // namespace quillby
