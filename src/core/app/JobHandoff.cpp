#include "app/JobHandoff.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace quillby {

namespace {

// A message is one line of JSON: an array of paths. Anything longer than a few paths'
// worth is not ours and is dropped unread.
constexpr qsizetype MaxMessageBytes = 64 * 1024;
const QByteArray Taken = "taken\n";

} // namespace

QString JobHandoff::serverNameFor(const QString& lockPath)
{
    const QFileInfo lock(lockPath);
#ifdef Q_OS_WIN
    // Pipe names are global; the lock's name carries the user.
    return lock.completeBaseName();
#else
    // A path beside the lock, in the user's own runtime folder, rather than in the shared /tmp.
    return QDir(lock.absolutePath()).filePath(lock.completeBaseName() + QStringLiteral(".socket"));
#endif
}

JobHandoff::JobHandoff(QObject* parent)
    : QObject(parent)
{}

JobHandoff::~JobHandoff() = default;

Result JobHandoff::listen(const QString& serverName)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName)) {
        // Only a dead instance's socket can be in the way: the caller holds the lock.
        QLocalServer::removeServer(serverName);
        if (!m_server->listen(serverName))
            return Result::failure(m_server->errorString());
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
    return Result::success();
}

void JobHandoff::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxMessageBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxMessageBytes);
    const QJsonArray list = QJsonDocument::fromJson(line).array();
    QStringList paths;
    for (const QJsonValue& value : list) {
        const QString path = value.toString();
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            paths << QDir::cleanPath(path);
    }
    if (paths.isEmpty() || paths.size() != list.size() || paths.size() > MaxPaths) {
        socket->abort();
        return;
    }
    socket->write(Taken);
    socket->flush();
    socket->disconnectFromServer();
    // Opening them may ask questions; not from inside the socket's signal.
    QMetaObject::invokeMethod(
        this, [this, paths] { emit received(paths); }, Qt::QueuedConnection);
}

bool JobHandoff::send(const QString& serverName, const QStringList& paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QJsonArray list;
    for (const QString& path : paths)
        list.append(QFileInfo(path).absoluteFilePath());
    socket.write(QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == Taken;
}

} // namespace quillby
