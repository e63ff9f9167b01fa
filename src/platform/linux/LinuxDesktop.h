#pragma once

#include "platform/Desktop.h"

#include <functional>
#include <QDBusConnection>

// The hand-over facilities of a freedesktop session: the clipboard, links opened through
// xdg-open and the handler registered for their scheme, the main window brought forward, and
// notices through the notification service on the session bus. Nothing here reports failure: a
// missing notification service or window simply means nothing is shown. GUI thread only.
class LinuxDesktop final : public Desktop {
public:
    static inline const QString appName = QStringLiteral("Quillon Vanta");

    // Notices go to the notification service on `bus` (normally the session bus).
    explicit LinuxDesktop(QDBusConnection bus = QDBusConnection::sessionBus());

    // What bringing this application forward does: the ui layer shows, raises and activates its
    // main window (opening one when none is left). Until it is set, nothing happens.
    void setBringToFront(std::function<void()> bringToFront);

    void copyToClipboard(const QString& text) override;
    void openLink(const QUrl& link) override;
    void bringToFront() override;
    void notify(const QString& title, const QString& body) override;
    // Desktop notices need no permission here.
    void requestNotificationPermission() override {}

private:
    QDBusConnection m_bus;
    std::function<void()> m_bringToFront;
};
