/*
 * Asks the portal for an interface's version through the standard D-Bus properties call, blocking
 * the caller until the reply or the timeout.
 */
#include "platform/linux/PortalBus.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace PortalBus {

uint version(const QDBusConnection& bus, const QString& interface, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    // Get wraps the value in a D-Bus variant, hence the second unwrapping; a value that is no
    // number also gives 0.
    return reply.arguments().front().value<QDBusVariant>().variant().toUInt();
}

} // namespace PortalBus
