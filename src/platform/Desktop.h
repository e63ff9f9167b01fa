#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <QUrl>

// Why a link did not reach an application.
enum class LinkFailure {
    noApp,     // no application on this computer opens links of its scheme
    tooLong,   // longer than the system lets a program be started with
    notOpened, // the opener could not be started
};

// What a hand-over needs of the desktop.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void copyToClipboard(const QString& text) = 0;
    // The application on this computer that opens links of `scheme` ("sms", "mailto"), found the
    // way the opener of links finds it: its name (empty where it cannot be known), or none when
    // no application opens them. Asked anew each time: applications come and go.
    virtual std::optional<QString> handlerFor(const QString& scheme) = 0;
    // Opens the link in the application registered for its scheme; the failure when no
    // application can be given it. Once the opener runs, the link counts as handed over.
    virtual std::optional<LinkFailure> openLink(const QUrl& link) = 0;
    // Shows, raises and activates this application's main window.
    virtual void bringToFront() = 0;
    // A desktop notice with no sound; a missing notification service is silent.
    virtual void notify(const QString& title, const QString& body) = 0;
    // The same with one button, `action` ("Show"); `onAction` runs on the GUI thread if the user
    // picks it. Where notices cannot carry buttons the notice shows without one.
    virtual void notifyWithAction(const QString& title, const QString& body, const QString& action,
                                  std::function<void()> onAction) = 0;
    // A button of a notice and what it does.
    struct NoticeAction {
        QString label;
        std::function<void()> run;
    };
    // The same with several buttons, in order; a click on the notice itself runs the first. A
    // desktop that offers one button shows the first only.
    virtual void notifyWithActions(const QString& title, const QString& body,
                                   const QList<NoticeAction>& actions)
    {
        if (actions.isEmpty())
            notify(title, body);
        else
            notifyWithAction(title, body, actions[0].label, actions[0].run);
    }
    // Whether this application starts, without a window, when the user logs in.
    virtual bool startsAtLogin() = 0;
    // Makes it start at login, or no longer; what went wrong, or none.
    virtual std::optional<QString> setStartAtLogin(bool start) = 0;
    // Asked once at start; the answer is ignored (a no-op where notices need no permission).
    virtual void requestNotificationPermission() = 0;
};
