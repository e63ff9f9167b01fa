#pragma once

#include "model/PlannedMessage.h"
#include "platform/Accessibility.h"
#include "WebFixture.h"

#include <functional>
#include <QString>

class MutterInput;

// What the whole-app tests on a Wayland session share: the browser asked for (QV_BROWSER), the
// plan's message, and the screen as a user sees and works it, read over the accessibility bus.
namespace WaylandScreen {

WebFixture::Browser browser();
Recipient group(const QString& name = QStringLiteral("Family"));
// Due at once: it goes out at the app's first tick.
PlannedMessage dueNow(const QList<Recipient>& recipients, const QString& text);

// The first element below `root` of that role whose name ends with `name` (GTK names a button
// with its mnemonic label first: "_Share Share").
ElementRef find(Accessibility& accessibility, const ElementRef& root, const QString& role,
                const QString& name, int depth = 0);
// Whether the showing page at that address sits in the active window.
bool pageInFront(Accessibility& accessibility, const QString& address);
// The user clicks the browser's window (mutter gives a new window no focus) to bring it to the
// front, unless it is there already.
bool clickBrowser(MutterInput& user, Accessibility& accessibility, const QString& address);
// The process of the real portal's GNOME backend, which draws its dialogs; 0 when none runs.
qint32 portalDialogs();
// Whether the real portal's remote desktop dialog is up.
bool dialogShows(Accessibility& accessibility);
// The user presses Allow Typing for Group Messages in the app's window; the button, or null.
ElementRef pressAllowTyping(Accessibility& accessibility, qint32 app);
// The user closes the app's window (the app keeps running).
bool closeWindow(Accessibility& accessibility, qint32 app);
// The user's way to a group send: Allow Typing for Group Messages pressed in the app's window,
// the desktop's dialog answered (`answer`; none where a fake portal answers for the user), the
// banner gone, the window closed and the browser clicked to the front. Fails the running test
// at the first step that did not happen.
void allowTypingThenGoToBrowser(Accessibility& accessibility, MutterInput& user, qint32 app,
                                const QString& address, const std::function<void()>& answer = {});

} // namespace WaylandScreen
