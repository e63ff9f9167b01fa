/*
 * Asks a mocked D-Bus service for the calls it recorded and unpacks the reply, an array of
 * structures, into one argument list per call.
 */
#include "MockCalls.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace Support {

QList<QVariantList> mockCalls(const QDBusConnection& bus, const QString& service,
                              const QString& path, const QString& method)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                       QStringLiteral("GetMethodCalls"));
    message << method;
    const QDBusMessage reply = bus.call(message, QDBus::Block, 10000);
    QList<QVariantList> calls;
    // An error, a ten-second timeout and an empty reply give the same empty list as a method never
    // called.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    const auto recorded = reply.arguments().constFirst().value<QDBusArgument>();
    recorded.beginArray();
    while (!recorded.atEnd()) {
        quint64 stamp = 0;
        QVariantList arguments;
        recorded.beginStructure();
        // The stamp is dropped, but must be read first to reach the arguments.
        recorded >> stamp >> arguments;
        recorded.endStructure();
        calls.append(arguments);
    }
    recorded.endArray();
    return calls;
}

} // namespace Support
