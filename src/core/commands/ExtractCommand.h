/*
 * Declares the File menu command that runs ExtractDifferentKeys; CommandList::menuOrder places its
 * item just before menSep3.
 */
#pragma once

#include "commands/Command.h"

namespace quillby {

// File > Extract Different: ExtractDifferentKeys on the session's store.
class ExtractCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menExtract"); }
    QString menu() const override { return QStringLiteral("menFile"); }
    QString before() const override { return QStringLiteral("menSep3"); }
    QString caption() const override { return QStringLiteral("Extract Different"); }
    void run(JobSession& session, CommandPort& port) override;
};

} // namespace quillby
