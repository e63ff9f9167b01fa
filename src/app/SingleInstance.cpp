#include "app/SingleInstance.h"

#include "store/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One line per connection: the request, then the launcher's activation token when there is one
// ("show <token>\n").
const QByteArray showRequest = QByteArrayLiteral("show");
const QByteArray newMessageRequest = QByteArrayLiteral("new-message");
// Room for the request and a token (a compositor's tokens are far shorter).
constexpr qint64 longestLine = 512;

// A token is passed on only as the protocol allows it: printable, without spaces.
bool plainToken(const QByteArray& token)
{
    return token.size() < longestLine - newMessageRequest.size() - 2 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

// XDG_RUNTIME_DIR when it names an absolute folder that exists, as the XDG rules ask.
std::optional<QString> runtimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

// A socket address in the abstract namespace: a leading NUL, then the name, no file anywhere.
struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
};

Address abstractAddress(const QString& key)
{
    Address a;
    a.address.sun_family = AF_UNIX;
    const QByteArray name = QByteArrayLiteral("quillon-vanta-") + key.toLatin1();
    const size_t size = std::min(size_t(name.size()), sizeof(a.address.sun_path) - 1);
    std::memcpy(a.address.sun_path + 1, name.constData(), size);
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// A connected socket to the instance over `key`, or -1.
int connectTo(const QString& key)
{
    const int fd = newSocket();
    if (fd < 0)
        return -1;
    const Address to = abstractAddress(key);
    int result = 0;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&to.address), to.length);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A lock file whose holder is gone but which could not be removed (a folder that turned
// read-only), or that holds no holder at all (a full disk cut its writing short), holds nothing:
// the socket still decides.
bool heldByLiveProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

bool fromSameUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
}

// Why listening failed, for the user.
QString cannotListen(const QString& reason)
{
    return QCoreApplication::translate("SingleInstance",
                                       "the app could not listen on its socket: %1")
        .arg(reason);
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

QString SingleInstance::keyOf(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0)
        return QStringLiteral("%1-%2")
            .arg(quint64(info.st_dev), 0, 16)
            .arg(quint64(info.st_ino), 0, 16);
    // A folder that cannot exist holds no plan either; its path still names it.
    const QByteArray path = DataFolder::canonical(folder).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

QStringList SingleInstance::lockPaths() const
{
    QStringList paths{QDir(m_folder).filePath(QStringLiteral("instance.lock"))};
    if (const auto runtime = runtimeFolder())
        paths.append(QDir(*runtime).filePath(QStringLiteral("quillon-vanta-%1.lock").arg(m_key)));
    return paths;
}

SingleInstance::Claim SingleInstance::claim()
{
    // Made first, so that it has a device and an inode.
    QDir().mkpath(m_folder);
    m_key = keyOf(m_folder);
    m_problem.reset();
    if (!lockAll()) {
        release();
        return Claim::anotherRuns;
    }
    return listen();
}

bool SingleInstance::lockAll()
{
    for (const QString& path : lockPaths()) {
        auto lock = std::make_unique<QLockFile>(path);
        // Only a live holder counts: a lock left by a process that died is taken over at once.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_locks.push_back(std::move(lock));
            continue;
        }
        // No lock can be made here (a read-only or full folder, a dead holder's lock that cannot
        // be removed): the other places decide.
        if (lock->error() == QLockFile::LockFailedError && heldByLiveProcess(*lock))
            return false;
    }
    return true;
}

SingleInstance::Claim SingleInstance::listen()
{
    const int fd = newSocket();
    if (fd < 0) {
        m_problem = cannotListen(qt_error_string(errno));
        release();
        return Claim::unsure;
    }
    const Address at = abstractAddress(m_key);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at.address), at.length) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        release();
        if (error == EADDRINUSE)
            return Claim::anotherRuns;
        // Without the socket nothing keeps out a start that reaches none of these locks.
        m_problem = cannotListen(qt_error_string(error));
        return Claim::unsure;
    }
    m_server = new QLocalServer(this);
    // So that closing it never looks for a file of its name.
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!m_server->listen(qintptr(fd))) {
        m_problem = cannotListen(m_server->errorString());
        delete m_server;
        m_server = nullptr;
        release();
        return Claim::unsure;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return Claim::run;
}

void SingleInstance::release()
{
    m_locks.clear();
}

bool SingleInstance::reachable(const QString& folder)
{
    const int fd = connectTo(keyOf(folder));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The abstract namespace has no file permissions: only the user's own starts are heard.
        if (!fromSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestLine)
                    socket->abort();
                return;
            }
            request(socket->readLine(longestLine + 1));
            socket->disconnectFromServer();
        });
    }
}

void SingleInstance::request(const QByteArray& line)
{
    if (!line.endsWith('\n'))
        return;
    const QList<QByteArray> words = line.chopped(1).split(' ');
    if (words.size() > 2 || (words.size() == 2 && !plainToken(words.at(1))))
        return;
    const QString token = words.size() == 2 ? QString::fromLatin1(words.at(1)) : QString();
    if (words.front() == showRequest)
        Q_EMIT showRequested(token);
    else if (words.front() == newMessageRequest)
        Q_EMIT newMessageRequested(token);
}

bool SingleInstance::handOver(Request request, const QString& activationToken)
{
    QByteArray line = request == Request::newMessage ? newMessageRequest : showRequest;
    // A token that could not travel whole is left out: the window then shows without it.
    const QByteArray token = activationToken.toLatin1();
    if (!token.isEmpty() && plainToken(token))
        line += ' ' + token;
    line += '\n';
    // The first instance may still be starting up between taking its locks and listening.
    constexpr int attempts = 20;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int fd = connectTo(m_key);
        if (fd < 0) {
            QThread::msleep(100);
            continue;
        }
        QLocalSocket socket;
        socket.setSocketDescriptor(fd);
        socket.write(line);
        const bool sent = socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        return sent;
    }
    return false;
}
