/*
 * Finds and works what is on the screen by walking accessibility trees, with real clicks where the
 * compositor must change the focus. find() is the base of the button, menu and dialog helpers, and
 * pageInFront() is the test that clickBrowser() polls. allowTypingThenGoToBrowser() chains them in
 * the order a user would follow.
 */
#include "WaylandScreen.h"

#include "MutterInput.h"
#include "platform/linux/AtspiFront.h"
#include "platform/SystemClock.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace WaylandScreen {

WebFixture::Browser browser()
{
    // Any other value, or none, gives Chromium.
    return qEnvironmentVariable("QV_BROWSER") == u"firefox"_s ? WebFixture::Browser::firefox
                                                              : WebFixture::Browser::chromium;
}

Recipient group(const QString& name)
{
    // A new id at each call, so two groups of the same name are still different recipients.
    return Recipient{QUuid::createUuid(), name, {}, true};
}

PlannedMessage dueNow(const QList<Recipient>& recipients, const QString& text)
{
    PlannedMessage message = PlannedMessage::made(SystemClock::shared().now());
    message.title = u"Jörg's birthday"_s;
    message.recipients = recipients;
    message.text = text;
    return message;
}

ElementRef find(Accessibility& accessibility, const ElementRef& root, const QString& role,
                const QString& name, int depth)
{
    // The null check lets callers pass a failed lookup straight in. The depth limit ends the walk
    // in very deep trees, 30 levels below the first root.
    if (!root || depth > 30)
        return nullptr;
    // Parents are tested before their children, depth first. A missing description counts as an
    // empty name.
    if (accessibility.text(root, u"AXRole"_s) == role &&
        accessibility.text(root, u"AXDescription"_s).value_or(QString()).endsWith(name))
        return root;
    for (const ElementRef& child :
         accessibility.elements(root, u"AXChildren"_s).value_or(QList<ElementRef>{})) {
        if (ElementRef found = find(accessibility, child, role, name, depth + 1))
            return found;
    }
    return nullptr;
}

bool pageInFront(Accessibility& accessibility, const QString& address)
{
    for (const WebDocument& document : accessibility.webDocuments()) {
        // The first showing document whose URL begins with the address decides, so pages below
        // that address match too.
        if (document.showing && document.url.startsWith(address))
            return accessibility.hasState(AtspiFront::windowOf(document.element), u"active"_s);
    }
    return false;
}

bool clickBrowser(MutterInput& user, Accessibility& accessibility, const QString& address)
{
    // KWin gives a new window the focus itself: nothing to click there.
    if (QTest::qWaitFor([&] { return pageInFront(accessibility, address); }, 2000))
        return true;
    // The middle of the 1280 x 800 screen.
    return user.click(640, 400) &&
           QTest::qWaitFor([&] { return pageInFront(accessibility, address); }, 10000);
}

qint32 portalDialogs()
{
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile comm(u"/proc/"_s + entry + u"/comm"_s);
        // The kernel cuts a process name to 15 characters, which leaves "xdg-desktop-por" for the
        // portal and its backends alike. The executable's path then tells the GNOME one apart.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("xdg-desktop-por") &&
            QFile::symLinkTarget(u"/proc/"_s + entry + u"/exe"_s).endsWith(u"-gnome"_s))
            return entry.toInt();
    }
    return 0;
}

bool dialogShows(Accessibility& accessibility)
{
    const qint32 pid = portalDialogs();
    // With no backend running the root is null, and find() turns that into "no dialog".
    const ElementRef app = pid ? accessibility.applicationElement(pid, 2.0) : nullptr;
    return find(accessibility, app, u"AXButton"_s, u"Share"_s) != nullptr;
}

ElementRef pressAllowTyping(Accessibility& accessibility, qint32 app)
{
    ElementRef allow;
    if (!QTest::qWaitFor(
            [&] {
                // Searched again at each poll, up to 20 seconds; `allow` keeps the element that
                // the last poll found.
                allow = find(accessibility, accessibility.applicationElement(app, 2.0),
                             u"AXButton"_s, u"Allow Typing for Group Messages"_s);
                return allow != nullptr;
            },
            20000))
        return nullptr;
    accessibility.perform(allow, u"AXPress"_s);
    return allow;
}

bool closeWindow(Accessibility& accessibility, qint32 app)
{
    const ElementRef close = find(accessibility, accessibility.applicationElement(app, 2.0),
                                  u"menu item"_s, u"Close Window"_s);
    // The result says only that the menu item was found, not that the press worked.
    if (close)
        accessibility.perform(close, u"AXPress"_s);
    return close != nullptr;
}

void allowTypingThenGoToBrowser(Accessibility& accessibility, MutterInput& user, qint32 app,
                                const QString& address, const std::function<void()>& answer)
{
    const ElementRef allow = pressAllowTyping(accessibility, app);
    QVERIFY(allow);
    if (answer) {
        answer();
        // A QVERIFY that fails inside `answer` returns from `answer` alone, so the failure is
        // looked up here. Callers of this function need the same check before they go on.
        if (QTest::currentTestFailed())
            return;
    }
    // Allowed: the banner goes.
    QTRY_VERIFY_WITH_TIMEOUT(!accessibility.hasState(allow, u"showing"_s), 20000);
    QVERIFY(closeWindow(accessibility, app));
    QVERIFY(clickBrowser(user, accessibility, address));
}

} // namespace WaylandScreen
