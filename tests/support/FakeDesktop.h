#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace Support {

// A desktop that records what was asked of it, in order, one readable line per call:
// "copy: <text>", "open: <encoded link>", "front", "notify: <title> | <body>", "permission".
// Every link opens unless `linkFailure` says why none does; every scheme has `handler` (named
// `handlerName`) unless `linkFailure` is noApp.
class FakeDesktop final : public Desktop {
public:
    QStringList calls;
    std::optional<LinkFailure> linkFailure;
    QString handlerName;

    void copyToClipboard(const QString& text) override;
    std::optional<QString> handlerFor(const QString& scheme) override;
    std::optional<LinkFailure> openLink(const QUrl& link) override;
    void bringToFront() override;
    void notify(const QString& title, const QString& body) override;
    // Recorded as "notify: <title> | <body> [<action>]"; the last one's action is kept to run.
    void notifyWithAction(const QString& title, const QString& body, const QString& action,
                          std::function<void()> onAction) override;
    std::function<void()> lastAction;
    // Recorded as "notify: <title> | <body> [<action>, <action>]"; the last one's actions are
    // kept to run.
    void notifyWithActions(const QString& title, const QString& body,
                           const QList<NoticeAction>& actions) override;
    QList<NoticeAction> lastActions;
    bool atLogin = false;
    bool startsAtLogin() override { return atLogin; }
    std::optional<QString> setStartAtLogin(bool start) override
    {
        atLogin = start;
        return std::nullopt;
    }
    void requestNotificationPermission() override;
};

} // namespace Support
