#pragma once

#include <QString>

namespace quillby {

class JobStore;

// What a purge of the translated file would drop, counted on the file as it is now, so that
// the question before it says what goes.
struct PurgeRemovals
{
    int comments = 0;     // lines that are no key and no section, other than blank ones
    int blanks = 0;       // empty lines and lines of spaces
    int keys = 0;         // key lines whose key the original does not have
    int repeatedKeys = 0; // key lines of a key already given earlier in the file
    int sections = 0;     // sections the original does not have (or has without keys)

    // Counts the translated file of the store's job; a file that cannot be read or does
    // not exist counts nothing.
    static PurgeRemovals count(const JobStore& store);

    // One sentence for the question: "It removes 3 comment lines and 1 blank line."
    QString describe() const;
};

} // namespace quillby
