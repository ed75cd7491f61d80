#pragma once

#include "ini/Result.h"

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace quillby {

// Lets a second start with files hand them to the instance already running, which opens
// them, instead of being turned away. The running instance listens on a local socket that
// only its user can reach; the second start sends the paths and waits for the answer.
class JobHandoff : public QObject
{
    Q_OBJECT

public:
    // The most paths a message carries: a job's three files.
    static constexpr int MaxPaths = 3;

    // The socket every instance of the user shares, named after the single-instance lock.
    static QString serverNameFor(const QString& lockPath);

    explicit JobHandoff(QObject* parent = nullptr);
    ~JobHandoff() override;

    // Starts listening; only the holder of the single-instance lock calls this, so a socket
    // left by a crashed instance is taken over.
    Result listen(const QString& serverName);

    // Hands the paths to the instance listening on serverName; true once it has taken them.
    static bool send(const QString& serverName, const QStringList& paths, int timeoutMs = 5000);

signals:
    // Paths a second start handed over: one to three, absolute.
    void received(const QStringList& paths);

private:
    void readFrom(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};

} // namespace quillby
