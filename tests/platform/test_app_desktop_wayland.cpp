// The whole app on a Wayland session (Qt's Wayland plugin, no X server) meeting the desktop's
// parts around its window: the tray, through a StatusNotifierWatcher on the session bus (the
// desktop's part, played here by the test, as a panel would); the notice that stands in for a
// tray where there is none (a notification service: python-dbusmock's); a second start
// handing the launcher's xdg-activation token to the running one; and a quit while the portal's
// dialog asks whether the app may type (on mutter, with the real portal). Runs inside
// tests/platform/wayland-session.
#include "NotificationMock.h"
#include "platform/linux/AtspiAccessibility.h"
#include "support/PlanFiles.h"
#include "WaylandAppRun.h"
#include "WaylandScreen.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;

// The desktop's half of the tray: items register here, and a host (the panel) is said to show
// them.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { m_items.append(service); }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

// One menu entry as com.canonical.dbusmenu lays it out: (id, properties, children).
struct MenuEntry {
    int id = 0;
    QVariantMap properties;
    QList<MenuEntry> children;
};

MenuEntry readEntry(const QDBusArgument& argument)
{
    MenuEntry entry;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        entry.children.append(readEntry(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return entry;
}

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// The real app on the session's compositor over an empty plan.
class AppRun {
public:
    ~AppRun()
    {
        m_app.terminate();
        m_app.waitForFinished();
    }

    bool start(const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        if (!Support::writePlan(m_data.path(), {}))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_s, m_data.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        environment.insert(extra);
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::SeparateChannels);
        m_app.start(QStringLiteral(QV_APP), arguments);
        return m_app.waitForStarted();
    }

    // A second start over the same plan, as a launcher would run it.
    static int startAgain(const QString& dataFolder, const QProcessEnvironment& extra)
    {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_s, dataFolder);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        environment.insert(extra);
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(QV_APP), {});
        return second.waitForFinished(30000) ? second.exitCode() : -1;
    }

    QString dataFolder() const { return m_data.path(); }
    qint32 pid() const { return qint32(m_app.processId()); }
    bool running() const { return m_app.state() == QProcess::Running; }
    QProcess& process() { return m_app; }

    // What the app wrote to its error output so far.
    const QByteArray& errors()
    {
        m_errors += m_app.readAllStandardError();
        return m_errors;
    }

private:
    QTemporaryDir m_data;
    QProcess m_app;
    QByteArray m_errors;
};

// Whether a window of the app has `state` ("showing", "active"), as the accessibility bus tells.
bool windowIs(Accessibility& accessibility, qint32 pid, const QString& state)
{
    const ElementRef app = accessibility.applicationElement(pid, 2.0);
    for (const ElementRef& child :
         accessibility.elements(app, u"AXChildren"_s).value_or(QList<ElementRef>{})) {
        if (accessibility.hasState(child, state))
            return true;
    }
    return false;
}

bool windowShown(Accessibility& accessibility, qint32 pid)
{
    return windowIs(accessibility, pid, u"showing"_s);
}

bool windowActive(Accessibility& accessibility, qint32 pid)
{
    return windowIs(accessibility, pid, u"active"_s);
}

// The entries of the app's tray menu (label to id), and the menu's path.
std::pair<QHash<QString, int>, QString> trayMenu(const QString& item)
{
    const QDBusMessage menuPath =
        call(item, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
             {u"org.kde.StatusNotifierItem"_s, u"Menu"_s});
    if (menuPath.type() != QDBusMessage::ReplyMessage)
        return {};
    const QString path = menuPath.arguments()
                             .front()
                             .value<QDBusVariant>()
                             .variant()
                             .value<QDBusObjectPath>()
                             .path();
    const QDBusMessage layout =
        call(item, path, u"com.canonical.dbusmenu"_s, u"GetLayout"_s, {0, -1, QStringList{}});
    if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2)
        return {};
    QHash<QString, int> entries;
    for (const MenuEntry& entry :
         readEntry(layout.arguments().at(1).value<QDBusArgument>()).children)
        entries.insert(entry.properties.value(u"label"_s).toString(), entry.id);
    return {entries, path};
}

bool clickTrayEntry(const QString& item, const QString& path, int id)
{
    return call(item, path, u"com.canonical.dbusmenu"_s, u"Event"_s,
                {id, u"clicked"_s, QVariant::fromValue(QDBusVariant(0)), 0u})
               .type() == QDBusMessage::ReplyMessage;
}

} // namespace

class TestAppDesktopWayland : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The app's windows are read over the accessibility bus.
        AtspiAccessibility().requestTrust();
    }

    void trayItemOpensAndQuits()
    {
        FakeWatcher watcher;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(u"/StatusNotifierWatcher"_s, &watcher,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllProperties |
                                       QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(watcherService));

        AtspiAccessibility accessibility;
        AppRun app;
        QVERIFY(app.start({u"--background"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, 20000);
        QString item = watcher.items().front();
        // An item names its bus name, or only its path on the caller's connection.
        if (item.startsWith(u'/'))
            item.clear();
        QVERIFY2(!item.isEmpty(), qPrintable(watcher.items().front()));
        QVERIFY(!windowShown(accessibility, app.pid()));

        // A click on the icon (Activate) opens the window.
        QCOMPARE(call(item, u"/StatusNotifierItem"_s, u"org.kde.StatusNotifierItem"_s,
                      u"Activate"_s, {0, 0})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(accessibility, app.pid()), 20000);

        // Its menu: Open and Quit; Quit ends the process.
        std::pair<QHash<QString, int>, QString> menu;
        QTRY_VERIFY_WITH_TIMEOUT((menu = trayMenu(item)).first.contains(u"Quit"_s), 10000);
        QVERIFY2(menu.first.contains(u"Open Quillon Vanta"_s),
                 qPrintable(menu.first.keys().join(u", "_s)));
        QVERIFY(clickTrayEntry(item, menu.second, menu.first.value(u"Quit"_s)));
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
    }

    void withoutATrayANoticeOffersOpenAndQuit()
    {
        QProcess service;
        service.start(u"/usr/bin/python3"_s,
                      {u"-m"_s, u"dbusmock"_s, u"--template"_s, u"notification_daemon"_s});
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     NotificationMock::service),
                                 20000);
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService));

        AtspiAccessibility accessibility;
        AppRun app;
        QVERIFY(app.start({}));
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(accessibility, app.pid()), 20000);
        // The user closes the window (File > Close Window).
        QVERIFY(WaylandScreen::closeWindow(accessibility, app.pid()));
        QTRY_VERIFY_WITH_TIMEOUT(!windowShown(accessibility, app.pid()), 20000);
        QVERIFY(app.running());

        QList<QVariantList> calls;
        QTRY_VERIFY_WITH_TIMEOUT(!(calls = NotificationMock::notifyCalls()).isEmpty(), 20000);
        const QVariantList notice = calls.constLast();
        QCOMPARE(notice.at(3).toString(), u"Quillon Vanta is still running"_s);
        const QStringList actions = notice.at(5).toStringList();
        QCOMPARE(actions.size(), 4);
        QCOMPARE((QStringList{actions.at(1), actions.at(3)}), (QStringList{u"Open"_s, u"Quit"_s}));
        // The service numbers its notices from 1.
        const uint id = uint(calls.size());

        QVERIFY(NotificationMock::emitAbout(id, u"ActionInvoked"_s, actions.at(0)));
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(accessibility, app.pid()), 20000);
        QVERIFY(NotificationMock::emitAbout(id, u"ActionInvoked"_s, actions.at(2)));
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
        service.terminate();
        service.waitForFinished();
    }

    // Quitting while the desktop's dialog asks whether the app may type: the app ends at once,
    // not when the dialog would have timed out (three minutes).
    void quitWhileTheDesktopAsksEndsAtOnce()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        WaylandAppRun app;
        PlannedMessage message = WaylandScreen::dueNow({WaylandScreen::group()}, u"Hello"_s);
        message.start = message.start + 3600.0;
        QVERIFY(app.start(message, u"http://127.0.0.1:9/"_s, {}));
        QVERIFY(WaylandScreen::pressAllowTyping(accessibility, app.pid()));
        QTRY_VERIFY_WITH_TIMEOUT(WaylandScreen::dialogShows(accessibility), 90000);

        const ElementRef quit =
            WaylandScreen::find(accessibility, accessibility.applicationElement(app.pid(), 2.0),
                                u"menu item"_s, u"Quit"_s);
        QVERIFY(quit);
        QElapsedTimer took;
        took.start();
        accessibility.perform(quit, u"AXPress"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!app.running(), 30000);
        qInfo("quit while the desktop asks: %lld ms", took.elapsed());
        QCOMPARE(app.exitCode(), 0);
    }

    // The launcher's token reaches the running app, which hands it to the compositor with its
    // window (xdg_activation_v1.activate, as the protocol log of its connection shows).
    void secondStartPassesItsActivationToken()
    {
        AtspiAccessibility accessibility;
        AppRun app;
        QProcessEnvironment debug;
        debug.insert(u"WAYLAND_DEBUG"_s, u"client"_s);
        QVERIFY(app.start({}, debug));
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(accessibility, app.pid()), 20000);
        if (!app.errors().contains("xdg_activation_v1"))
            QSKIP("The compositor offers no xdg_activation_v1");

        QProcessEnvironment launched;
        launched.insert(u"XDG_ACTIVATION_TOKEN"_s, u"qv-launcher-token-4711"_s);
        QCOMPARE(AppRun::startAgain(app.dataFolder(), launched), 0);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(".activate(\"qv-launcher-token-4711\""),
                                 20000);
    }

    // Started again from a launcher whose window is in front (a panel, a menu), the running app's
    // window comes forward with the token the compositor granted the launcher; a token it never
    // granted moves nothing. Needs a compositor that grants tokens to the window in front (KWin).
    void secondStartFromALauncherComesToTheFront()
    {
        AtspiAccessibility accessibility;
        AppRun app;
        QVERIFY(app.start({}));
        QTRY_VERIFY_WITH_TIMEOUT(windowActive(accessibility, app.pid()), 20000);

        QProcess launcher;
        launcher.start(QStringLiteral(QV_WAYLAND_LAUNCHER), {});
        QVERIFY(launcher.waitForReadyRead(20000));
        const QString token = QString::fromUtf8(launcher.readLine()).trimmed();
        QVERIFY(!token.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!windowActive(accessibility, app.pid()), 10000);

        QProcessEnvironment made;
        made.insert(u"XDG_ACTIVATION_TOKEN"_s, u"qv-never-granted-4711"_s);
        QCOMPARE(AppRun::startAgain(app.dataFolder(), made), 0);
        QTest::qWait(3000);
        QVERIFY(!windowActive(accessibility, app.pid()));

        QProcessEnvironment launched;
        launched.insert(u"XDG_ACTIVATION_TOKEN"_s, token);
        QCOMPARE(AppRun::startAgain(app.dataFolder(), launched), 0);
        QTRY_VERIFY_WITH_TIMEOUT(windowActive(accessibility, app.pid()), 20000);
        launcher.closeWriteChannel();
        QVERIFY(launcher.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestAppDesktopWayland)
#include "test_app_desktop_wayland.moc"
