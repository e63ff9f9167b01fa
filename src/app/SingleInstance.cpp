#include "app/SingleInstance.h"

#include "store/DataFolder.h"

#include <optional>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

// One line per connection.
const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray newMessageRequest = QByteArrayLiteral("new-message\n");

// Separate data folders run separately; one folder reached by two paths is one plan.
QString keyOf(const QString& folder)
{
    const QByteArray path = DataFolder::canonical(folder).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

// XDG_RUNTIME_DIR when it names an absolute folder that exists, as the XDG rules ask.
std::optional<QString> runtimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QStringList SingleInstance::lockPaths() const
{
    QStringList paths;
    if (const auto runtime = runtimeFolder())
        paths.append(QDir(*runtime).filePath(QStringLiteral("quillon-vanta-%1.lock").arg(m_key)));
    paths.append(QDir(m_folder).filePath(QStringLiteral("instance.lock")));
    return paths;
}

bool SingleInstance::claim()
{
    // Made first, so that its canonical path is known.
    QDir().mkpath(m_folder);
    m_key = keyOf(m_folder);
    m_name = socketName(m_folder);
    for (const QString& path : lockPaths()) {
        m_lock = std::make_unique<QLockFile>(path);
        // Only a live holder counts: a lock left by a process that died is taken over at once.
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(0)) {
            listen();
            return true;
        }
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
    }
    m_lock.reset();
    if (answers())
        return false;
    listen();
    return true;
}

QString SingleInstance::socketName(const QString& folder)
{
    return QStringLiteral("quillon-vanta-") + keyOf(folder);
}

bool SingleInstance::answers() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    return socket.waitForConnected(500);
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock (or no lock exists and nobody answered), so a socket of that name is a
    // leftover of a process that died.
    QLocalServer::removeServer(m_name);
    m_server->listen(m_name);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > newMessageRequest.size())
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == showRequest)
                Q_EMIT showRequested();
            else if (line == newMessageRequest)
                Q_EMIT newMessageRequested();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::handOver(Request request)
{
    const QByteArray& line = request == Request::newMessage ? newMessageRequest : showRequest;
    // The first instance may still be starting up between taking the lock and listening.
    constexpr int attempts = 20;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(500)) {
            socket.write(line);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}
