#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QString>

namespace quillby::test {

// One of the batch commands' fixture files, which must exist.
inline QByteArray commandFixture(const QString& name)
{
    const QByteArray bytes = readBytes(fixturePath(QStringLiteral("commands/") + name));
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return bytes;
}

} // namespace quillby::test
