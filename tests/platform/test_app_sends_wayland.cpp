// The whole app on a Wayland session with no X server: the app itself on Qt's Wayland platform,
// WhatsApp Web in a Wayland-native browser (QV_BROWSER: chromium or firefox). A message due now
// goes out at the first tick: to a person (no keys needed, any compositor), to a group (keys
// through the desktop portal, on mutter, once the user allowed typing from the app's window and
// answered the portal's dialog, which the test does as a user would), and not at all while
// another window is in front, where no key may land in it, or before typing was allowed. Runs
// inside tests/platform/wayland-session; takes the app's first tick (15 s) in real time.
#include "MutterInput.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiBus.h"
#include "platform/SystemClock.h"
#include "WaylandAppRun.h"
#include "WaylandScreen.h"
#include "WebFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace WaylandScreen;

namespace {

const QJsonObject page{{u"chats"_s, QJsonArray{QJsonObject{{u"name"_s, u"Family"_s}},
                                               QJsonObject{{u"name"_s, u"Jörg Weiß"_s},
                                                           {u"phone"_s, u"31612345678"_s}}}}};

Recipient person()
{
    return Recipient{QUuid::createUuid(), u"Jörg Weiß"_s, u"+31 6 1234 5678"_s, false};
}

// What the send link carries whole; keys typed through Debian's portal reach the page only for
// characters of the keyboard layout (US here).
const QString anyText = u"Alles Gute, {first}! 🎂\nBis bald"_s;
const QString layoutText = u"Happy birthday, {first}!\nSee you soon"_s;

// Performs the element's action of that name (the dialog's switch names its own "toggle", which
// the app's press, meant for pages, does not take for one).
bool act(const ElementRef& element, const char* action)
{
    using namespace AtspiBus;
    const AtspiElement* target = unwrap(element);
    if (!target)
        return false;
    Requests requests(target->timeoutMs);
    GRef<AtspiAction> actions(atspi_accessible_get_action_iface(target->accessible));
    const gint count = actions ? atspi_action_get_n_actions(actions.get(), requests.error()) : 0;
    for (gint i = 0; i < count && !requests.failed(); ++i) {
        if (takeText(requests, atspi_action_get_action_name(actions.get(), i, requests.error())) ==
            QString::fromLatin1(action))
            return atspi_action_do_action(actions.get(), i, requests.error()) && !requests.failed();
    }
    return false;
}

// Answers the portal's remote desktop dialog once it shows, as a user would with the mouse,
// whichever window has the keyboard (headless mutter gives the dialog the keyboard focus in some
// runs only): remote interaction is switched on and Share pressed over the accessibility bus.
// True once Share was pressed.
bool answerDialog(Accessibility& accessibility)
{
    const qint32 pid = portalDialogs();
    const ElementRef app = pid ? accessibility.applicationElement(pid, 2.0) : nullptr;
    const ElementRef share = find(accessibility, app, u"AXButton"_s, u"Share"_s);
    if (!share)
        return false;
    const ElementRef interaction =
        find(accessibility, app, u"check box"_s, u"Allow remote interaction"_s);
    if (interaction && !accessibility.hasState(interaction, u"checked"_s)) {
        act(interaction, "toggle");
        if (!QTest::qWaitFor([&] { return accessibility.hasState(interaction, u"checked"_s); },
                             3000))
            return false;
    }
    accessibility.perform(share, u"AXPress"_s);
    return true;
}

} // namespace

class TestAppSendsWayland : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendsToAPerson()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        WaylandAppRun app;
        QVERIFY(app.start(dueNow({person()}, anyText), fixture.address()));

        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 1, 120000);
        const LogEntry entry = app.history().front();
        QVERIFY2(entry.ok, qPrintable(entry.note));
        QCOMPARE(fixture.sent(), (QList<std::pair<QString, QString>>{
                                     {u"Jörg Weiß"_s, u"Alles Gute, Jörg! 🎂\nBis bald"_s}}));
        // Still running on the compositor: the Wayland plugin loaded.
        QVERIFY(app.running());
    }

    // The user allows typing from the app's window while there; the group message due a while
    // later goes out with no second dialog.
    void sendsToAGroup()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        MutterInput user;
        WaylandAppRun app;
        PlannedMessage message = dueNow({group()}, layoutText);
        message.start = SystemClock::shared().now() + 150.0;
        QVERIFY(app.start(message, fixture.address(), {}));

        allowTypingThenGoToBrowser(accessibility, user, app.pid(), fixture.address(), [&] {
            QTRY_VERIFY_WITH_TIMEOUT(dialogShows(accessibility), 90000);
            // The dialog opens behind the app's window without the focus: the user clicks it
            // (mutter puts it in the middle of the screen).
            QVERIFY(user.click(640, 400));
            // Pressed once: QTRY evaluates its condition again after it held, and a second
            // press reaches a dialog that is closing (the portal's backend then fails to start
            // the session a second time).
            bool answered = false;
            QTRY_VERIFY_WITH_TIMEOUT(answered = answered || answerDialog(accessibility), 60000);
        });
        if (QTest::currentTestFailed())
            return;

        QElapsedTimer took;
        took.start();
        bool askedAgain = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            (askedAgain = askedAgain || dialogShows(accessibility), app.history().size() == 1),
            180000);
        qInfo("group send on Wayland, from the consent to the entry: %lld ms", took.elapsed());
        const LogEntry entry = app.history().front();
        QVERIFY2(entry.ok, qPrintable(entry.note));
        QVERIFY(!askedAgain);
        QCOMPARE(fixture.sent(), (QList<std::pair<QString, QString>>{
                                     {u"Family"_s, u"Happy birthday, Family!\nSee you soon"_s}}));
    }

    // KDE's portal (5.27) grants typing with no dialog: once the user allowed it from the app's
    // window, the group message goes out into the browser, which KWin brings to the front when
    // the user closes the app's window over it.
    void sendsToAGroupWithNoDialog()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        WaylandAppRun app;
        PlannedMessage message = dueNow({group()}, layoutText);
        message.start = SystemClock::shared().now() + 40.0;
        QVERIFY(app.start(message, fixture.address(), {}));

        const ElementRef allow = pressAllowTyping(accessibility, app.pid());
        QVERIFY(allow);
        QTRY_VERIFY_WITH_TIMEOUT(!accessibility.hasState(allow, u"showing"_s), 20000);
        QVERIFY(closeWindow(accessibility, app.pid()));
        QTRY_VERIFY_WITH_TIMEOUT(pageInFront(accessibility, fixture.address()), 20000);

        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 1, 180000);
        const LogEntry entry = app.history().front();
        QVERIFY2(entry.ok, qPrintable(entry.note));
        QCOMPARE(fixture.sent(), (QList<std::pair<QString, QString>>{
                                     {u"Family"_s, u"Happy birthday, Family!\nSee you soon"_s}}));
    }

    // Without the consent a group message types nothing and raises no dialog: its entry says
    // how to allow it.
    void groupWithoutConsentAsksNothing()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));
        MutterInput user;
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));
        WaylandAppRun app;
        QVERIFY(app.start(dueNow({group()}, layoutText), fixture.address()));

        bool asked = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            (asked = asked || dialogShows(accessibility), app.history().size() == 1), 120000);
        const LogEntry entry = app.history().front();
        QVERIFY(!entry.ok);
        QCOMPARE(entry.note, u"Not sent: allow typing for group messages in the WhatsApp menu "
                             "first. Nothing was typed."_s);
        QVERIFY(!asked);
        QVERIFY(fixture.sent().isEmpty());
    }

    void typesNothingWhileAnotherWindowIsInFront()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));
        MutterInput user;
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));
        // Then another application's window, over the whole screen, takes the front, as the
        // user's other work would: what keys reached now would land in it.
        QLineEdit other;
        other.setWindowTitle(u"Someone else's window"_s);
        other.resize(1280, 800);
        other.show();
        // KWin gives the new window the focus; on mutter the user clicks it.
        if (!QTest::qWaitFor([&] { return other.isActiveWindow(); }, 2000))
            QVERIFY(user.click(640, 400));
        QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 10000);
        QVERIFY(!pageInFront(accessibility, fixture.address()));

        WaylandAppRun app;
        QVERIFY(app.start(dueNow({group()}, layoutText), fixture.address()));

        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 1, 120000);
        const LogEntry entry = app.history().front();
        QVERIFY(!entry.ok);
        QCOMPARE(entry.note, u"Not sent: on Wayland the WhatsApp Web window must be in front for "
                             "a group message."_s);
        QVERIFY(other.isActiveWindow());
        QCOMPARE(other.text(), QString());
        QVERIFY(fixture.sent().isEmpty());
    }
};

QTEST_MAIN(TestAppSendsWayland)
#include "test_app_sends_wayland.moc"
