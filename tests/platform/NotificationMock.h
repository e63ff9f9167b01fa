#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The notification service of python-dbusmock's notification_daemon template on the session
// bus, as a test reads and drives it: what the app asked it to show, and the signals with which
// the desktop tells of the user's clicks.
namespace NotificationMock {

inline const QString service = QStringLiteral("org.freedesktop.Notifications");

// The Notify calls it received, oldest first, each with its arguments.
QList<QVariantList> notifyCalls();
// Emits the service's signal about notice `id` (ActionInvoked with the action's key,
// NotificationClosed with the reason), as the desktop does when the user acts on it.
bool emitAbout(uint id, const QString& signal, const QVariant& second);

} // namespace NotificationMock
