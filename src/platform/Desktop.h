#pragma once

#include <QString>
#include <QUrl>

// What a hand-over needs of the desktop. Only the effects are relied on: no result is read.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void copyToClipboard(const QString& text) = 0;
    // Opens the link in the application registered for its scheme.
    virtual void openLink(const QUrl& link) = 0;
    // Shows, raises and activates this application's main window.
    virtual void bringToFront() = 0;
    // A desktop notice with no sound; a missing notification service is silent.
    virtual void notify(const QString& title, const QString& body) = 0;
    // Asked once at start; the answer is ignored (a no-op where notices need no permission).
    virtual void requestNotificationPermission() = 0;
};
