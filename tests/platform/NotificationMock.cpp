/*
 * Reads what the mocked notification service was asked to show, and makes that service send
 * signals itself, so that they reach the app from the sender it knows.
 */
#include "NotificationMock.h"

#include "support/MockCalls.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace NotificationMock {

namespace {

QDBusMessage callMock(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.DBus.Mock"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

} // namespace

QList<QVariantList> notifyCalls()
{
    return Support::mockCalls(QDBusConnection::sessionBus(), service,
                              QStringLiteral("/org/freedesktop/Notifications"),
                              QStringLiteral("Notify"));
}

bool emitAbout(uint id, const QString& signal, const QVariant& second)
{
    // The signature has to match the type the variant holds. A reason passed as 2u gives "uu", but
    // a plain int 2 would be declared a string, "us".
    const QString signature = second.metaType() == QMetaType::fromType<uint>()
                                  ? QStringLiteral("uu")
                                  : QStringLiteral("us");
    // The signal's own arguments are nested as one list, a single argument of EmitSignal.
    return callMock(QStringLiteral("EmitSignal"),
                    {service, signal, signature, QVariantList{QVariant::fromValue(id), second}})
               .type() == QDBusMessage::ReplyMessage;
}

} // namespace NotificationMock
