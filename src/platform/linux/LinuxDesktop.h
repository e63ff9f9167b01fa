#pragma once

#include "platform/Desktop.h"

#include <functional>
#include <QDBusConnection>
#include <QHash>
#include <QObject>

// The hand-over facilities of a freedesktop session: the clipboard, links opened through
// xdg-open and the handler registered for their scheme, the main window brought forward, and
// notices through the notification service on the session bus. A link is opened only when an
// application is registered for its scheme: xdg-open reports its own failure to nobody. A missing
// notification service or window simply means nothing is shown. GUI thread only.
//
// A notice's button is named in the Notify call; the service answers with the notice's number,
// and later names that number in ActionInvoked when the button is pressed.
class LinuxDesktop final : public QObject, public Desktop {
    Q_OBJECT

public:
    static inline const QString appName = QStringLiteral("Quillon Vanta");
    // The name of the icon the package installs (hicolor/*/apps/<name>.png and .svg): the app
    // id, as the desktop entry's own Icon line gives it.
    static inline const QString iconName = QStringLiteral("io.github.quillonvanta.QuillonVanta");

    // Notices go to the notification service on `bus` (normally the session bus).
    explicit LinuxDesktop(QDBusConnection bus = QDBusConnection::sessionBus());

    // What bringing this application forward does: the ui layer shows, raises and activates its
    // main window (opening one when none is left). Until it is set, nothing happens.
    void setBringToFront(std::function<void()> bringToFront);

    void copyToClipboard(const QString& text) override;
    std::optional<QString> handlerFor(const QString& scheme) override;
    std::optional<LinkFailure> openLink(const QUrl& link) override;
    void bringToFront() override;
    void notify(const QString& title, const QString& body) override;
    void notifyWithAction(const QString& title, const QString& body, const QString& action,
                          std::function<void()> onAction) override;
    void notifyWithActions(const QString& title, const QString& body,
                           const QList<NoticeAction>& actions) override;
    // An entry in the XDG autostart folder ($XDG_CONFIG_HOME/autostart) that starts this program
    // with `backgroundArgument`.
    bool startsAtLogin() override;
    std::optional<QString> setStartAtLogin(bool start) override;
    static inline const QString backgroundArgument = QStringLiteral("--background");
    // Desktop notices need no permission here.
    void requestNotificationPermission() override {}

private Q_SLOTS:
    void actionInvoked(uint id, const QString& key);
    void notificationClosed(uint id, uint reason);

private:
    QDBusMessage noticeCall(const QString& title, const QString& body,
                            const QStringList& actions) const;

    QDBusConnection m_bus;
    // What each shown notice's buttons do, by the notice's number and the button's key.
    QHash<uint, QHash<QString, std::function<void()>>> m_actions;
    std::function<void()> m_bringToFront;
};
