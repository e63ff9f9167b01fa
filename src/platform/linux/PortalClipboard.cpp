#include "platform/linux/PortalClipboard.h"

#include "platform/linux/PortalBus.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <unistd.h>

namespace {

using PortalBus::callTimeoutMs;
using PortalBus::path;
using PortalBus::service;

const QString clipboard = QStringLiteral("org.freedesktop.portal.Clipboard");
// The browser reads the clipboard as soon as it takes the keys.
constexpr int firstReadMs = 3000;
// It may read more than one type; quiet this long, it is done.
constexpr int quietMs = 400;
// Clipboard watchers read a new selection at once: they are served before the keys, so that the
// paste's own read is not queued behind theirs.
constexpr int settleMs = 150;
// A reader that stopped reading gets no more of our time than this.
constexpr int writeMs = 1000;
// What the clipboard held before is read only when it comes at once and is of a text's size.
constexpr int previousReadMs = 1000;
constexpr qsizetype previousLimit = 1 << 20;

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString plainText = QStringLiteral("text/plain");
const QStringList textTypes{utf8Text, plainText};

bool writeWithin(int fd, const QByteArray& bytes, QDeadlineTimer deadline)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype done = 0;
    while (done < bytes.size()) {
        pollfd ready{fd, POLLOUT, 0};
        const int remaining = int(deadline.remainingTime());
        if (remaining <= 0 || ::poll(&ready, 1, remaining) <= 0)
            return false;
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A reader that went away (it gave up waiting) makes the write raise SIGPIPE, which would end
// the app: the signal is held for this thread and dropped.
bool writeAll(int fd, const QByteArray& bytes)
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const bool written = writeWithin(fd, bytes, QDeadlineTimer(writeMs));
    const timespec now{0, 0};
    while (sigtimedwait(&pipe, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

// Reads until the writer closes its end, within the time and size bounds.
std::optional<QByteArray> readAll(int fd, int timeoutMs, qsizetype limit)
{
    QByteArray bytes;
    QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int remaining = int(deadline.remainingTime());
        if (remaining <= 0 || ::poll(&ready, 1, remaining) <= 0)
            return std::nullopt;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace

PortalClipboard::PortalClipboard(QDBusConnection bus) : m_bus(std::move(bus)) {}

PortalClipboard::~PortalClipboard() = default;

bool PortalClipboard::offered()
{
    if (m_version)
        return *m_version > 0;
    m_version = PortalBus::version(m_bus, clipboard, callTimeoutMs);
    return *m_version > 0;
}

bool PortalClipboard::request(const QString& session)
{
    m_session.clear();
    m_enabled = false;
    m_othersTypes.clear();
    if (!offered())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, clipboard,
                                                          QStringLiteral("RequestClipboard"));
    message << QVariant::fromValue(QDBusObjectPath(session)) << QVariantMap();
    if (m_bus.call(message, QDBus::Block, callTimeoutMs).type() != QDBusMessage::ReplyMessage)
        return false;
    m_session = session;
    return connectSignals();
}

bool PortalClipboard::connectSignals()
{
    m_bus.disconnect(service, path, clipboard, QStringLiteral("SelectionTransfer"), this,
                     SLOT(transfer(QDBusMessage)));
    m_bus.disconnect(service, path, clipboard, QStringLiteral("SelectionOwnerChanged"), this,
                     SLOT(ownerChanged(QDBusMessage)));
    return m_bus.connect(service, path, clipboard, QStringLiteral("SelectionTransfer"), this,
                         SLOT(transfer(QDBusMessage))) &&
           m_bus.connect(service, path, clipboard, QStringLiteral("SelectionOwnerChanged"), this,
                         SLOT(ownerChanged(QDBusMessage)));
}

bool PortalClipboard::setSelection()
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, clipboard, QStringLiteral("SetSelection"));
    message << QVariant::fromValue(QDBusObjectPath(m_session))
            << QVariantMap{{QStringLiteral("mime_types"), textTypes}};
    return m_bus.call(message, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// The text the clipboard holds now, when another application owns it and offers text.
std::optional<QByteArray> PortalClipboard::currentText()
{
    const QString type = m_othersTypes.contains(utf8Text)    ? utf8Text
                         : m_othersTypes.contains(plainText) ? plainText
                                                             : QString();
    if (type.isEmpty())
        return std::nullopt;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, clipboard, QStringLiteral("SelectionRead"));
    message << QVariant::fromValue(QDBusObjectPath(m_session)) << type;
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto fd = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    return fd.isValid() ? readAll(fd.fileDescriptor(), previousReadMs, previousLimit)
                        : std::nullopt;
}

bool PortalClipboard::paste(const QString& text, const std::function<bool()>& pressPaste)
{
    if (!m_enabled)
        return false;
    const std::optional<QByteArray> previous = currentText();
    m_serving = text.toUtf8();
    m_reads = 0;
    if (!setSelection()) {
        m_serving.reset();
        return false;
    }
    for (QDeadlineTimer settled(settleMs); !settled.hasExpired();)
        serveFor(int(settled.remainingTime()));
    m_reads = 0;
    const bool pressed = pressPaste();
    // Waits for the first read, then for a quiet spell after the last one.
    for (int seen = -1; pressed && seen != m_reads;) {
        seen = m_reads;
        serveFor(seen == 0 ? firstReadMs : quietMs);
    }
    const bool read = m_reads > 0;
    // Our text is not left for whoever asks next: the user's own text goes back where there
    // was one (kept while the app runs, the session being ours), and otherwise reads fail.
    m_serving = previous;
    if (previous)
        setSelection();
    return pressed && read;
}

// Answers reads for that long, or until the next read.
void PortalClipboard::serveFor(int ms)
{
    QEventLoop waiting;
    m_waiting = &waiting;
    QTimer::singleShot(ms, &waiting, &QEventLoop::quit);
    waiting.exec();
    m_waiting = nullptr;
}

void PortalClipboard::transfer(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 3 || arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    answer(arguments.at(2).toUInt(), arguments.at(1).toString());
    ++m_reads;
    if (m_waiting)
        m_waiting->quit();
}

void PortalClipboard::answer(uint serial, const QString& mimeType)
{
    const QVariant session = QVariant::fromValue(QDBusObjectPath(m_session));
    bool written = false;
    if (m_serving && textTypes.contains(mimeType)) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, clipboard,
                                                              QStringLiteral("SelectionWrite"));
        message << session << serial;
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, callTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const auto fd = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
            written = fd.isValid() && writeAll(fd.fileDescriptor(), *m_serving);
        }
    }
    QDBusMessage done = QDBusMessage::createMethodCall(service, path, clipboard,
                                                       QStringLiteral("SelectionWriteDone"));
    done << session << serial << written;
    m_bus.call(done, QDBus::Block, callTimeoutMs);
}

void PortalClipboard::ownerChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(1));
    if (options.value(QStringLiteral("session_is_owner")).toBool())
        return;
    m_othersTypes = options.value(QStringLiteral("mime_types")).toStringList();
    // Another application owns the clipboard now: ours is no longer asked for.
    m_serving.reset();
}
