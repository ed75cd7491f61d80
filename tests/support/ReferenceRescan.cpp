#include "ReferenceRescan.h"

#include "ini/TextCodec.h"

#include <QFile>

namespace quillby::test {

QString referenceReadKeyDirect(const QString& file, const QString& key, const QString& defaultValue,
                               const QString& section)
{
    const QString upperKey = key.toUpper();
    QString result = defaultValue;

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return result;
    const QString text = TextCodec::decodeFile(in.readAll());
    QList<QStringView> lines = TextCodec::splitLines(text);
    if (lines.isEmpty())
        lines.append(QStringView()); // the first read of an empty file yields an empty line

    qsizetype next = 0;
    bool found = false;
    while (true) {
        const QStringView line = lines[next++];
        if (line.startsWith(QLatin1Char('['))) {
            const QStringView name = line.size() < 2 ? QStringView() : line.mid(1, line.size() - 2);
            if (name.toString().toUpper() == section) {
                found = true;
                break;
            }
        }
        if (next >= lines.size())
            break;
    }
    if (!found)
        return result;

    while (next < lines.size()) {
        const QStringView line = lines[next++];
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')))
            break;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (line.first(equals).toString().toUpper() == upperKey) {
            result = line.sliced(equals + 1).toString();
            break;
        }
    }
    return result;
}

} // namespace quillby::test
