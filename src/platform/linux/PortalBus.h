#pragma once

#include <QDBusConnection>
#include <QString>

// Where the desktop portal answers on the session bus, and what its interfaces share: the one
// object that carries them all, and each interface's version as a property of it.
namespace PortalBus {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
// A call the portal answers at once (no dialog behind it).
constexpr int callTimeoutMs = 5000;

// The interface's version (its "version" property); 0 when the portal lacks it or gave no
// answer within `timeoutMs`.
uint version(const QDBusConnection& bus, const QString& interface, int timeoutMs);

} // namespace PortalBus
