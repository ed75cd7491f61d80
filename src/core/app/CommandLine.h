#pragma once

#include <QString>
#include <QStringList>

namespace quillby {

// What the program was asked to do on its command line:
//   quillby [--settings FILE] [FILE | ORIGINAL TRANSLATED [REFERENCE]]
//   quillby --check ORIGINAL TRANSLATED [--format text|json] [--fail-on CHECK,...]
//   quillby --version | --help
// Paths come back absolute, as the settings file keeps them for later starts.
struct CommandLine
{
    enum class Action
    {
        Run,         // start the window
        ShowVersion, // print text and end with success
        ShowHelp,
        Check, // run the checks on the job without a window
        Fail,  // print text as an error and end with failure
    };

    Action action = Action::Run;
    QString text;         // the version, the help or the error
    QString settingsFile; // empty: the usual one
    QStringList job;      // empty, one file of unknown role, or the original, the translated and the reference
    QString format;       // Check: "text" or "json"
    QStringList failOn;   // Check: the checks whose findings make the status 1
    // The failure may be an option of the toolkit's own (-platform, -style), which only the
    // application object knows; parse again once it has taken them out.
    bool unknownOption = false;

    static CommandLine parse(const QStringList& arguments);

    // Turns a run into a failure when the settings file it will use is one of the job's
    // files, which writing the settings would change, or cannot keep one of the job's paths
    // exactly. parse() checks against a --settings file, or against none.
    void checkAgainstSettings(const QString& settings);
};

} // namespace quillby
