// The whole app on a Wayland session with no X server: the app itself on Qt's Wayland platform,
// WhatsApp Web in a Wayland-native browser (QV_BROWSER: chromium or firefox). A message due now
// goes out at the first tick: to a person (no keys needed, any compositor), to a group (keys
// through the desktop portal, on mutter, once the user allowed typing from the app's window and
// answered the portal's dialog, which the test does as a user would), and not at all while
// another window is in front, where no key may land in it, or before typing was allowed. Runs
// inside tests/platform/wayland-session; takes the app's first tick (15 s) in real time.
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiBus.h"
#include "platform/linux/AtspiFront.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"
#include "WebFixture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

WebFixture::Browser browser()
{
    return qEnvironmentVariable("QV_BROWSER") == u"firefox"_s ? WebFixture::Browser::firefox
                                                              : WebFixture::Browser::chromium;
}

const QJsonObject page{{u"chats"_s, QJsonArray{QJsonObject{{u"name"_s, u"Family"_s}},
                                               QJsonObject{{u"name"_s, u"Jörg Weiß"_s},
                                                           {u"phone"_s, u"31612345678"_s}}}}};

Recipient person()
{
    return Recipient{QUuid::createUuid(), u"Jörg Weiß"_s, u"+31 6 1234 5678"_s, false};
}

Recipient group()
{
    return Recipient{QUuid::createUuid(), u"Family"_s, {}, true};
}

PlannedMessage dueNow(const QList<Recipient>& recipients, const QString& text)
{
    PlannedMessage message = PlannedMessage::made(SystemClock::shared().now());
    message.title = u"Jörg's birthday"_s;
    message.recipients = recipients;
    message.text = text;
    return message;
}

// What the send link carries whole; keys typed through Debian's portal reach the page only for
// characters of the keyboard layout (US here).
const QString anyText = u"Alles Gute, {first}! 🎂\nBis bald"_s;
const QString layoutText = u"Happy birthday, {first}!\nSee you soon"_s;

QList<LogEntry> history(const QString& dataFolder)
{
    // Decoded in place: a store here would rewrite the file under the app.
    const auto plan = Support::readPlan(dataFolder);
    return plan ? plan->log : QList<LogEntry>{};
}

// Groups for the portal's fake (tests/platform/fake_portal.py), which forwards to mutter.
const QJsonObject groupsPage{{u"chats"_s, QJsonArray{QJsonObject{{u"name"_s, u"Family"_s}},
                                                     QJsonObject{{u"name"_s, u"Team"_s}},
                                                     QJsonObject{{u"name"_s, u"Neighbours"_s}}}}};

Recipient group(const QString& name)
{
    return Recipient{QUuid::createUuid(), name, {}, true};
}

// What the fake portal recorded: the starts that would have asked the user, or were let through
// by a restore token.
uint fakePortalCount(const QString& name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
        u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    message << u"net.quillonvanta.FakePortal"_s << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
    return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

void forgetPortalTokens()
{
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
        u"net.quillonvanta.FakePortal"_s, u"ForgetTokens"_s));
}

QString storedToken()
{
    const QSettings portal(
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"QuillonVanta/portal.conf"_s),
        QSettings::IniFormat);
    return portal.value(u"RemoteDesktop/restoreToken"_s).toString();
}

// The real app on the session's compositor (never offscreen), over a plan of one message,
// without a window of its own so that it takes no window from the front.
class AppRun {
public:
    ~AppRun()
    {
        m_app.terminate();
        m_app.waitForFinished();
    }

    // `arguments`: none opens the window.
    bool start(const PlannedMessage& message, const QString& webAddress,
               const QStringList& arguments = {u"--background"_s})
    {
        if (!Support::writePlan(m_data.path(), {{message}, {}}))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_s, m_data.path());
        environment.insert(u"QVN_WHATSAPP_WEB"_s, webAddress);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(QV_APP), arguments);
        return m_app.waitForStarted();
    }

    QList<LogEntry> history() const { return ::history(m_data.path()); }
    bool running() const { return m_app.state() == QProcess::Running; }
    qint32 pid() const { return qint32(m_app.processId()); }

private:
    QTemporaryDir m_data;
    QProcess m_app;
};

// The process of the portal's GNOME backend, which draws its dialogs.
qint32 portalDialogs()
{
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile comm(u"/proc/"_s + entry + u"/comm"_s);
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("xdg-desktop-por") &&
            QFile::symLinkTarget(u"/proc/"_s + entry + u"/exe"_s).endsWith(u"-gnome"_s))
            return entry.toInt();
    }
    return 0;
}

// The first element below `root` of that role whose name ends with `name` (GTK names a button
// with its mnemonic label first: "_Share Share").
ElementRef find(Accessibility& accessibility, const ElementRef& root, const QString& role,
                const QString& name, int depth = 0)
{
    if (!root || depth > 30)
        return nullptr;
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

// The user's own keyboard and mouse, for the test to do what the user would: mutter's private
// remote desktop interface, which the app itself never uses.
class UserInput {
public:
    // A left click at that point of the screen (1280 x 800): the pointer is pushed to the top
    // left corner first, since it moves only relative to where it is.
    bool click(double x, double y)
    {
        if (m_session.isEmpty() && !open())
            return false;
        const bool moved = move(-10000, -10000) && move(x, y);
        return moved && button(true) && button(false);
    }

private:
    static QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(u"org.gnome.Mutter.RemoteDesktop"_s,
                                                              path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    }

    bool open()
    {
        const QDBusMessage created = call(u"/org/gnome/Mutter/RemoteDesktop"_s,
                                          u"org.gnome.Mutter.RemoteDesktop"_s, u"CreateSession"_s);
        if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
            return false;
        m_session = created.arguments().front().value<QDBusObjectPath>().path();
        const bool started =
            call(m_session, sessionInterface, u"Start"_s).type() == QDBusMessage::ReplyMessage;
        // Its first key is lost while the compositor sets the device up.
        QTest::qWait(300);
        notify(0xffe1, true);
        notify(0xffe1, false);
        QTest::qWait(300);
        return started;
    }

    bool move(double dx, double dy)
    {
        return call(m_session, sessionInterface, u"NotifyPointerMotionRelative"_s, {dx, dy})
                   .type() == QDBusMessage::ReplyMessage;
    }

    bool button(bool down)
    {
        constexpr qint32 leftButton = 0x110;
        return call(m_session, sessionInterface, u"NotifyPointerButton"_s, {leftButton, down})
                   .type() == QDBusMessage::ReplyMessage;
    }

    bool notify(quint32 keysym, bool down)
    {
        return call(m_session, sessionInterface, u"NotifyKeyboardKeysym"_s, {keysym, down})
                   .type() == QDBusMessage::ReplyMessage;
    }

    inline static const QString sessionInterface = u"org.gnome.Mutter.RemoteDesktop.Session"_s;
    QString m_session;
};

// Whether the showing page at that address sits in the active window.
bool pageInFront(Accessibility& accessibility, const QString& address)
{
    for (const WebDocument& document : accessibility.webDocuments()) {
        if (document.showing && document.url.startsWith(address))
            return accessibility.hasState(AtspiFront::windowOf(document.element), u"active"_s);
    }
    return false;
}

// The user clicks the browser's window (mutter gives a new window no focus) to bring it to the
// front.
bool clickBrowser(UserInput& user, Accessibility& accessibility, const QString& address)
{
    return user.click(640, 400) &&
           QTest::qWaitFor([&] { return pageInFront(accessibility, address); }, 10000);
}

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

// Whether the portal's dialog is up.
bool dialogShows(Accessibility& accessibility)
{
    const qint32 pid = portalDialogs();
    const ElementRef app = pid ? accessibility.applicationElement(pid, 2.0) : nullptr;
    return find(accessibility, app, u"AXButton"_s, u"Share"_s) != nullptr;
}

// The user presses Allow Typing for Group Messages in the app's window; the button, or null.
ElementRef pressAllowTyping(Accessibility& accessibility, qint32 app)
{
    ElementRef allow;
    if (!QTest::qWaitFor(
            [&] {
                allow = find(accessibility, accessibility.applicationElement(app, 2.0),
                             u"AXButton"_s, u"Allow Typing for Group Messages"_s);
                return allow != nullptr;
            },
            20000))
        return nullptr;
    accessibility.perform(allow, u"AXPress"_s);
    return allow;
}

// The user closes the app's window (the app keeps running).
bool closeWindow(Accessibility& accessibility, qint32 app)
{
    const ElementRef close = find(accessibility, accessibility.applicationElement(app, 2.0),
                                  u"menu item"_s, u"Close Window"_s);
    if (close)
        accessibility.perform(close, u"AXPress"_s);
    return close != nullptr;
}

} // namespace

class TestAppSendsWayland : public QObject {
    Q_OBJECT

private:
    // The app started with its window and a message due in a minute; the user allows typing
    // there (the fake portal answers for the user), closes the window and clicks the browser.
    void allowThenWait(AppRun& app, Accessibility& accessibility, WebFixture& fixture,
                       const QList<Recipient>& recipients, const QString& text)
    {
        PlannedMessage message = dueNow(recipients, text);
        message.start = SystemClock::shared().now() + 60.0;
        QVERIFY(app.start(message, fixture.address(), {}));
        const ElementRef allow = pressAllowTyping(accessibility, app.pid());
        QVERIFY(allow);
        QTRY_VERIFY_WITH_TIMEOUT(!accessibility.hasState(allow, u"showing"_s), 20000);
        QVERIFY(closeWindow(accessibility, app.pid()));
        UserInput user;
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));
    }

    // One more start of the app, with one message to one group.
    void sendOnce(WebFixture& fixture, const QString& name, const QString& text)
    {
        const qsizetype before = fixture.sent().size();
        AppRun app;
        QVERIFY(app.start(dueNow({group(name)}, text), fixture.address()));
        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 1, 120000);
        QVERIFY2(app.history().front().ok, qPrintable(app.history().front().note));
        QCOMPARE(fixture.sent().size(), before + 1);
        QCOMPARE(fixture.sent().back(), (std::pair{name, text}));
    }

private Q_SLOTS:
    void sendsToAPerson()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        AppRun app;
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

        UserInput user;
        AppRun app;
        PlannedMessage message = dueNow({group()}, layoutText);
        message.start = SystemClock::shared().now() + 150.0;
        QVERIFY(app.start(message, fixture.address(), {}));

        const ElementRef allow = pressAllowTyping(accessibility, app.pid());
        QVERIFY(allow);
        QTRY_VERIFY_WITH_TIMEOUT(dialogShows(accessibility), 90000);
        // The dialog opens behind the app's window without the focus: the user clicks it (mutter
        // puts it in the middle of the screen).
        QVERIFY(user.click(640, 400));
        QTRY_VERIFY_WITH_TIMEOUT(answerDialog(accessibility), 60000);
        // Allowed: the banner goes.
        QTRY_VERIFY_WITH_TIMEOUT(!accessibility.hasState(allow, u"showing"_s), 20000);
        // The user closes the window (the app keeps running) and goes to the browser.
        QVERIFY(closeWindow(accessibility, app.pid()));
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));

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

    // Without the consent a group message types nothing and raises no dialog: its entry says
    // how to allow it.
    void groupWithoutConsentAsksNothing()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));
        UserInput user;
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));
        AppRun app;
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

    // On the fake portal with its clipboard: text the keyboard layout lacks arrives whole, to
    // each group in turn; the user is asked once, from the window, and the token kept then lets
    // the next start of the app type without asking, until the desktop forgets it.
    void sendsToGroupsThroughTheClipboard()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), groupsPage);
        QVERIFY(fixture.start(accessibility));

        const QString text = u"Alles Gute, {first}! Café für 20 € 🎂\nBis bald, Zoë"_s;
        const QStringList names{u"Family"_s, u"Team"_s, u"Neighbours"_s};
        QList<Recipient> groups;
        for (const QString& name : names)
            groups.append(group(name));
        {
            AppRun app;
            allowThenWait(app, accessibility, fixture, groups, text);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
            QTRY_VERIFY_WITH_TIMEOUT(!app.history().isEmpty(), 120000);
            QElapsedTimer took;
            took.start();
            QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 3, 120000);
            // From the first recipient's entry to the last: two sends.
            qInfo("group send on Wayland through the clipboard: %lld ms per recipient",
                  took.elapsed() / 2);
            for (const LogEntry& entry : app.history())
                QVERIFY2(entry.ok, qPrintable(entry.note));
        }
        QList<std::pair<QString, QString>> expected;
        for (const QString& name : names)
            expected.append({name, u"Alles Gute, %1! Café für 20 € 🎂\nBis bald, Zoë"_s.arg(name)});
        QCOMPARE(fixture.sent(), expected);
        QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
        const QString token = storedToken();
        QVERIFY(!token.isEmpty());

        // The app's next start, in the background: the kept yes is taken up at once, with no
        // question, and a new token replaces the used one.
        sendOnce(fixture, u"Family"_s, u"Noch einmal: ✓"_s);
        QCOMPARE(fakePortalCount(u"Asked"_s), 1u);
        QCOMPARE(fakePortalCount(u"Restored"_s), 1u);
        QVERIFY(!storedToken().isEmpty() && storedToken() != token);

        // The desktop forgot the permission (revoked, expired): taking the kept yes up at the
        // next start asks the user again (the desktop's dialog; the fake answers yes).
        forgetPortalTokens();
        sendOnce(fixture, u"Team"_s, u"Und wieder ¡hola!"_s);
        QCOMPARE(fakePortalCount(u"Asked"_s), 2u);
        QCOMPARE(fakePortalCount(u"Restored"_s), 1u);
    }

    // On the fake portal without a clipboard (as portals before 1.17): a long text in the
    // keyboard's layout, key by key. Every key must arrive: the read-back refuses any loss.
    void typesToAGroupKeyByKey()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), groupsPage);
        QVERIFY(fixture.start(accessibility));

        const QString line = u"The quick brown fox jumps over the lazy dog, 0123456789!?\n"_s;
        QString text;
        while (text.size() < 1000)
            text += line;
        text.chop(1);
        AppRun app;
        allowThenWait(app, accessibility, fixture, {group(u"Family"_s), group(u"Team"_s)}, text);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!app.history().isEmpty(), 240000);
        QElapsedTimer took;
        took.start();
        QTRY_COMPARE_WITH_TIMEOUT(app.history().size(), 2, 240000);
        qInfo("group send on Wayland key by key, %lld characters: %lld ms per recipient",
              qlonglong(text.size()), took.elapsed());
        for (const LogEntry& entry : app.history())
            qInfo("%s: %s", qPrintable(entry.to), qPrintable(entry.note));
        for (const LogEntry& entry : app.history())
            QVERIFY2(entry.ok, qPrintable(entry.note));
        QCOMPARE(fixture.sent().size(), 2);
        for (const auto& [chat, sent] : fixture.sent()) {
            // Keys lost per 1,000 characters typed (the figure's goal is none).
            qInfo("keys lost typing to %s: %lld of %lld", qPrintable(chat),
                  qlonglong(text.size() - sent.size()), qlonglong(text.size()));
            QCOMPARE(sent, text);
        }
    }

    void typesNothingWhileAnotherWindowIsInFront()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));
        UserInput user;
        QVERIFY(clickBrowser(user, accessibility, fixture.address()));
        // Then another application's window, over the whole screen, takes the front, as the
        // user's other work would: what keys reached now would land in it.
        QLineEdit other;
        other.setWindowTitle(u"Someone else's window"_s);
        other.resize(1280, 800);
        other.show();
        QVERIFY(user.click(640, 400));
        QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 10000);
        QVERIFY(!pageInFront(accessibility, fixture.address()));

        AppRun app;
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
