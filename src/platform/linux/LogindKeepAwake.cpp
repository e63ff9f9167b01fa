/*
 * Holds off sleep for as long as an activity object lives. begin asks logind for a lock descriptor
 * and the session manager for a cookie, each through call, and hands both to an Inhibition, whose
 * destruction gives them back. The two requests are independent: either may fail and leave its
 * half empty while the other still holds.
 */
#include "platform/linux/LogindKeepAwake.h"

#include <optional>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

namespace {

// The services answer at once or not at all; the GUI thread waits no longer than this.
constexpr int callTimeoutMs = 2000;
// The session manager's flag for "suspending the session or computer".
constexpr uint suspendFlag = 4;

std::optional<QDBusMessage> call(QDBusConnection& bus, QDBusMessage message)
{
    if (!bus.isConnected())
        return std::nullopt;
    // A service that is not running is left so: the call then fails instead of having the bus
    // start it.
    message.setAutoStartService(false);
    QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    // Exactly one argument is required, so both callers can take the first without checking.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    return reply;
}

QDBusUnixFileDescriptor inhibitSleep(QDBusConnection& system, const QString& why)
{
    // The lock arrives as a descriptor in the reply, so a bus that cannot pass descriptors has no
    // way to deliver it.
    if (!system.isConnected() ||
        !(system.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    message << QStringLiteral("sleep") << LogindKeepAwake::who() << why << QStringLiteral("block");
    const auto reply = call(system, message);
    if (!reply)
        return {};
    return qdbus_cast<QDBusUnixFileDescriptor>(reply->arguments().constFirst());
}

std::optional<uint> inhibitSuspend(QDBusConnection& session, const QString& why)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
        QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Inhibit"));
    message << LogindKeepAwake::who() << uint(0) << why << suspendFlag;
    const auto reply = call(session, message);
    if (!reply)
        return std::nullopt;
    bool ok = false;
    const uint cookie = reply->arguments().constFirst().toUInt(&ok);
    // toUInt gives 0 for a value it cannot convert, so ok, not the number, decides whether there
    // is a cookie; a real 0 is kept.
    return ok ? std::optional(cookie) : std::nullopt;
}

class Inhibition final : public KeepAwake::Activity {
public:
    Inhibition(QDBusUnixFileDescriptor lock, QDBusConnection session, std::optional<uint> cookie)
        : m_lock(std::move(lock)), m_session(std::move(session)), m_cookie(cookie)
    {}

    // The lock's descriptor closes with m_lock; the session manager is told without waiting.
    ~Inhibition() override
    {
        if (!m_cookie)
            return;
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
            QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Uninhibit"));
        message << *m_cookie;
        // send queues the message and returns, so ending an activity does not block the GUI
        // thread.
        m_session.send(message);
    }

private:
    // Held only for its lifetime: the descriptor must stay open until the activity ends.
    QDBusUnixFileDescriptor m_lock;
    QDBusConnection m_session;
    std::optional<uint> m_cookie;
};

} // namespace

LogindKeepAwake::LogindKeepAwake(QDBusConnection system, QDBusConnection session)
    : m_system(std::move(system)), m_session(std::move(session))
{}

std::unique_ptr<KeepAwake::Activity> LogindKeepAwake::begin(const QString& reason)
{
    // Both calls block in turn, so two silent services can hold the caller for about 2 × 2000 ms.
    // The result is non-null even when both fail.
    QDBusUnixFileDescriptor lock = inhibitSleep(m_system, reason);
    const std::optional<uint> cookie = inhibitSuspend(m_session, reason);
    return std::make_unique<Inhibition>(std::move(lock), m_session, cookie);
}
