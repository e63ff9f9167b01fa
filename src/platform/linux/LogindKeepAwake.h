#pragma once

#include "platform/KeepAwake.h"

#include <QDBusConnection>

// Keeps the machine from sleeping with a systemd-logind inhibitor lock ("sleep", mode "block"),
// held as the file descriptor logind returns: closing it ends the lock. Where the GNOME session
// manager runs, it is also asked not to suspend, since GNOME's own power settings act on its
// inhibitors. Neither "idle" nor the screensaver inhibit is used: desktops read those as "keep
// the screen on". Without logind or a bus the activity holds nothing and nothing fails.
class LogindKeepAwake final : public KeepAwake {
public:
    // The system bus reaches logind, the session bus the session manager; tests pass private
    // buses.
    explicit LogindKeepAwake(QDBusConnection system = QDBusConnection::systemBus(),
                             QDBusConnection session = QDBusConnection::sessionBus());

    std::unique_ptr<Activity> begin(const QString& reason) override;

    // Who asks, as logind and the session manager show it.
    static QString who() { return QStringLiteral("Quillon Vanta"); }

private:
    QDBusConnection m_system;
    QDBusConnection m_session;
};
