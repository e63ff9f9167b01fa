// The real desktop hand-over under a private X server and a private session bus, both started
// here: xdg-open must deliver each link unchanged to the handler registered for its scheme, a
// link whose scheme no application opens (or that is too long to pass on) must be refused, the
// notification service must receive the notice with its title and body, and another program
// must read the copied text off the clipboard.

#include "NotificationMock.h"
#include "platform/linux/LinuxDesktop.h"

#include <cstdio>
#include <memory>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A child process that prints one line when it is ready (the display number, the bus address)
// and is killed with the session.
class Daemon {
public:
    Daemon(const QString& program, const QStringList& arguments)
    {
        m_process.start(program, arguments);
        while (m_process.waitForReadyRead(10000) && !m_process.canReadLine()) {
        }
        m_line = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~Daemon()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString line() const { return m_line; }

private:
    QProcess m_process;
    QString m_line;
};

// A scheme handler for the links under test, registered the way a desktop registers one: a
// desktop entry in XDG_DATA_HOME and a default in XDG_CONFIG_HOME's mimeapps.list. It writes the
// link it was started with to a file.
void registerHandler(const QString& root, const QStringList& schemes)
{
    const QString handler = root + QStringLiteral("/handler.sh");
    QFile script(handler);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/link.part' && "
                                "mv '%1/link.part' '%1/link'\n")
                     .arg(root)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);

    QString mimeTypes;
    QString defaults = QStringLiteral("[Default Applications]\n");
    for (const QString& scheme : schemes) {
        mimeTypes += QStringLiteral("x-scheme-handler/%1;").arg(scheme);
        defaults += QStringLiteral("x-scheme-handler/%1=qv-test-handler.desktop\n").arg(scheme);
    }
    QVERIFY(QDir(root).mkpath(QStringLiteral("data/applications")));
    QVERIFY(QDir(root).mkpath(QStringLiteral("config")));
    QFile entry(root + QStringLiteral("/data/applications/qv-test-handler.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Link catcher\n"
                               "Exec=%1 %u\nMimeType=%2\nNoDisplay=true\n")
                    .arg(handler, mimeTypes)
                    .toUtf8());
    QFile list(root + QStringLiteral("/config/mimeapps.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(defaults.toUtf8());
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The D-Bus signature of the arguments a call carried, as the mock service recorded them.
QString signatureOf(const QVariantList& arguments)
{
    QString signature;
    for (const QVariant& argument : arguments) {
        if (argument.metaType() == QMetaType::fromType<QDBusArgument>())
            signature += argument.value<QDBusArgument>().currentSignature();
        else
            signature += QString::fromLatin1(QDBusMetaType::typeToSignature(argument.metaType()));
    }
    return signature;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

public:
    explicit TestDesktop(QString root) : m_root(std::move(root)) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void openLinkDeliversTheExactLink_data();
    void openLinkDeliversTheExactLink();
    void linkWithoutAnAppIsRefused_data();
    void linkWithoutAnAppIsRefused();
    void schemeLookupFollowsTheRegistration();
    void entryOutsideTheCacheTakesTheLink();
    void startAtLoginWritesAnAutostartEntry();
    void clipboardIsReadByAnotherProgram();
    void notifyReachesTheNotificationService();
    void noticeButtonRunsItsAction();
    void notifyWithoutAServiceIsSilent();

private:
    // Every Notify call the mock service has received, oldest first.

    QString m_root;
    std::unique_ptr<QProcess> m_service;
};

const QStringList handledSchemes{QStringLiteral("sms"), QStringLiteral("tg"),
                                 QStringLiteral("mailto")};

void TestDesktop::initTestCase()
{
    registerHandler(m_root, handledSchemes);
}

void TestDesktop::cleanupTestCase()
{
    if (!m_service)
        return;
    m_service->kill();
    m_service->waitForFinished();
}

void TestDesktop::openLinkDeliversTheExactLink_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("messages") << QByteArray(
        "sms:+491701234567,+31612345678?body=Hi%2C%2050%25%20off%21");
    QTest::newRow("telegram, letters of other scripts")
        << QByteArray("tg://msg?text=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%0A%F0%9F%8E%89");
    QTest::newRow("e-mail with an encoded address")
        << QByteArray("mailto:a@b.example%3Fbcc%3Ds@c.example,x@y.example?subject=It%27s%20"
                      "%24HOME&body=Zo%C3%AB%20%60id%60");
    QTest::newRow("shell characters left bare") << QByteArray("tg://msg?text=it's$HOME&x=;(1)");
}

void TestDesktop::openLinkDeliversTheExactLink()
{
    QFETCH(QByteArray, link);
    const QString caught = m_root + QStringLiteral("/link");
    QFile::remove(caught);

    LinuxDesktop desktop;
    desktop.openLink(QUrl::fromEncoded(link, QUrl::StrictMode));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(caught), 10000);
    QCOMPARE(readFile(caught), QString::fromLatin1(link));
}

void TestDesktop::linkWithoutAnAppIsRefused_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<LinkFailure>("failure");
    QTest::newRow("scheme nobody opens")
        << QByteArray("callto:+491701234567") << LinkFailure::noApp;
    // Linux passes no single argument past 128 KiB to a program.
    QTest::newRow("longer than one argument may be")
        << QByteArray("sms:+49?body=") + QByteArray(128 * 1024, 'a') << LinkFailure::tooLong;
}

void TestDesktop::linkWithoutAnAppIsRefused()
{
    QFETCH(QByteArray, link);
    QFETCH(LinkFailure, failure);
    const QString caught = m_root + QStringLiteral("/link");
    QFile::remove(caught);

    LinuxDesktop desktop;
    QCOMPARE(desktop.openLink(QUrl::fromEncoded(link, QUrl::StrictMode)), failure);

    // A link just short enough still reaches the handler, so the refusal above was no accident.
    const QByteArray shorter = QByteArray("tg://msg?text=") + QByteArray(100 * 1024, 'b');
    QCOMPARE(desktop.openLink(QUrl::fromEncoded(shorter, QUrl::StrictMode)), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(caught), 10000);
    QCOMPARE(readFile(caught).size(), shorter.size());
}

void TestDesktop::schemeLookupFollowsTheRegistration()
{
    LinuxDesktop desktop;
    const std::optional<QString> catcher = QStringLiteral("Link catcher");
    QCOMPARE(desktop.handlerFor(QStringLiteral("sms")), catcher);
    QCOMPARE(desktop.handlerFor(QStringLiteral("callto")), std::nullopt);

    // The usual desktop: nothing opens sms: links. The lookup sees the change without a restart.
    registerHandler(m_root, {QStringLiteral("tg"), QStringLiteral("mailto")});
    QTRY_COMPARE_WITH_TIMEOUT(desktop.handlerFor(QStringLiteral("sms")), std::nullopt, 10000);
    QCOMPARE(desktop.handlerFor(QStringLiteral("tg")), catcher);
    QCOMPARE(desktop.openLink(QUrl(QStringLiteral("sms:+49?body=Hi"))), LinkFailure::noApp);

    registerHandler(m_root, handledSchemes);
    QTRY_COMPARE_WITH_TIMEOUT(desktop.handlerFor(QStringLiteral("sms")), catcher, 10000);
}

// An application installed without updating mimeinfo.cache and set as nobody's default: GIO does
// not know it, xdg-open on this (undetected) desktop finds it by its MimeType line and starts it.
void TestDesktop::entryOutsideTheCacheTakesTheLink()
{
    const QString caught = m_root + QStringLiteral("/link");
    QFile::remove(caught);
    QFile entry(m_root + QStringLiteral("/data/applications/qv-xmpp.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Chat room\n"
                               "Exec=%1/handler.sh %u\nMimeType=x-scheme-handler/xmpp;\n")
                    .arg(m_root)
                    .toUtf8());
    entry.close();

    LinuxDesktop desktop;
    QCOMPARE(desktop.handlerFor(QStringLiteral("xmpp")), QStringLiteral("Chat room"));
    const QByteArray link("xmpp:ann@example.org?message;body=Hi");
    QCOMPARE(desktop.openLink(QUrl::fromEncoded(link, QUrl::StrictMode)), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(caught), 10000);
    QCOMPARE(readFile(caught), QString::fromLatin1(link));
    QVERIFY(entry.remove());
}

void TestDesktop::startAtLoginWritesAnAutostartEntry()
{
    const QString entry = m_root + QStringLiteral("/config/autostart/quillon-vanta.desktop");
    LinuxDesktop desktop;
    QVERIFY(!desktop.startsAtLogin());

    QCOMPARE(desktop.setStartAtLogin(true), std::nullopt);
    QVERIFY(desktop.startsAtLogin());
    const QString text = readFile(entry);
    QVERIFY2(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() +
                           QStringLiteral("\" --background\n")),
             qPrintable(text));
    // The icon it names is the one the package installs, under the name of its drawing.
    const QString icon = text.section(QStringLiteral("\nIcon="), 1).section(u'\n', 0, 0);
    QVERIFY2(QFile::exists(QStringLiteral(QV_PACKAGING_DIR "/") + icon + QStringLiteral(".svg")),
             qPrintable(icon));
    QCOMPARE(desktop.setStartAtLogin(true), std::nullopt); // again: still one entry
    QVERIFY(desktop.startsAtLogin());

    QCOMPARE(desktop.setStartAtLogin(false), std::nullopt);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!desktop.startsAtLogin());
    QCOMPARE(desktop.setStartAtLogin(false), std::nullopt);
}

void TestDesktop::clipboardIsReadByAnotherProgram()
{
    const QString text = QStringLiteral("Hallo Zoë,\nalles Gute zum Geburtstag! 🎉 50% & mehr");
    LinuxDesktop desktop;
    desktop.copyToClipboard(QStringLiteral("something older"));
    desktop.copyToClipboard(text);

    // A GTK program asks the X server for the clipboard, which asks this process: the event loop
    // must keep running while it reads.
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    QSignalSpy finished(&reader, &QProcess::finished);
    reader.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import gi, sys\n"
                        "gi.require_version('Gtk', '3.0')\n"
                        "from gi.repository import Gtk, Gdk\n"
                        "text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()\n"
                        "sys.stdout.buffer.write((text or '').encode())\n")});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(reader.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), text);
}

void TestDesktop::notifyReachesTheNotificationService()
{
    m_service = std::make_unique<QProcess>();
    m_service->start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                      QStringLiteral("--template"), QStringLiteral("notification_daemon")});
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(NotificationMock::service), 20000);

    LinuxDesktop desktop;
    desktop.notify(QStringLiteral("Birthday Anna"),
                   QStringLiteral("Ready to send in SMS. Press Send."));

    QList<QVariantList> calls;
    QTRY_VERIFY_WITH_TIMEOUT((calls = NotificationMock::notifyCalls()).size() == 1, 10000);
    const QVariantList& call = calls.constFirst();
    QCOMPARE(signatureOf(call), QStringLiteral("susssasa{sv}i"));
    QCOMPARE(call.at(0).toString(), QStringLiteral("Quillon Vanta"));
    QCOMPARE(call.at(1).toUInt(), 0u);
    QCOMPARE(call.at(3).toString(), QStringLiteral("Birthday Anna"));
    QCOMPARE(call.at(4).toString(), QStringLiteral("Ready to send in SMS. Press Send."));
    QCOMPARE(call.at(5).toStringList(), QStringList());
    const auto hints = qdbus_cast<QVariantMap>(call.at(6).value<QDBusArgument>());
    QCOMPARE(hints, (QVariantMap{{QStringLiteral("suppress-sound"), true}}));
    QCOMPARE(call.at(7).toInt(), -1);
}

void TestDesktop::noticeButtonRunsItsAction()
{
    // Continues on the mock service that the test above started.
    LinuxDesktop desktop;
    QStringList ran;
    desktop.notifyWithAction(QStringLiteral("Not sent: Birthday"), QStringLiteral("Why"),
                             QStringLiteral("Show"),
                             [&ran] { ran.append(QStringLiteral("first")); });
    desktop.notifyWithAction(QStringLiteral("Not sent: Lunch"), QStringLiteral("Why"),
                             QStringLiteral("Show"),
                             [&ran] { ran.append(QStringLiteral("second")); });
    QList<QVariantList> calls;
    QTRY_VERIFY_WITH_TIMEOUT((calls = NotificationMock::notifyCalls()).size() == 3, 10000);
    QCOMPARE(calls.at(1).at(5).toStringList(),
             (QStringList{QStringLiteral("show"), QStringLiteral("Show")}));

    // The service numbers notices from 1: the first test's notice was 1.
    const auto send = NotificationMock::emitAbout;
    // A notice that is not ours, a key that is not the button, then the button of the second.
    QVERIFY(send(1, QStringLiteral("ActionInvoked"), QStringLiteral("show")));
    QVERIFY(send(3, QStringLiteral("ActionInvoked"), QStringLiteral("other")));
    QVERIFY(send(3, QStringLiteral("ActionInvoked"), QStringLiteral("show")));
    QTRY_COMPARE_WITH_TIMEOUT(ran, QStringList{QStringLiteral("second")}, 10000);

    // Once its notice is closed, a button no longer acts.
    QVERIFY(send(2, QStringLiteral("NotificationClosed"), QVariant::fromValue(2u)));
    QVERIFY(send(2, QStringLiteral("ActionInvoked"), QStringLiteral("default")));
    QVERIFY(send(3, QStringLiteral("ActionInvoked"), QStringLiteral("default")));
    QTRY_COMPARE_WITH_TIMEOUT(
        ran, (QStringList{QStringLiteral("second"), QStringLiteral("second")}), 10000);
    QCOMPARE(ran.size(), 2);
}

void TestDesktop::notifyWithoutAServiceIsSilent()
{
    // Neither a bus without the service nor no bus at all may warn, block or fail.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const QString bare = QStringLiteral("bare bus");
    const QString address = qEnvironmentVariable("QV_TEST_BARE_BUS");
    QDBusConnection withoutService = QDBusConnection::connectToBus(address, bare);
    QVERIFY(withoutService.isConnected());
    QVERIFY(!withoutService.interface()->isServiceRegistered(NotificationMock::service));
    LinuxDesktop(withoutService).notify(QStringLiteral("t"), QStringLiteral("b"));
    LinuxDesktop(QDBusConnection(QStringLiteral("never connected")))
        .notify(QStringLiteral("t"), QStringLiteral("b"));
    QDBusConnection::disconnectFromBus(bare);
}

int main(int argc, char* argv[])
{
    // The whole desktop is private to this run: its own X server, its own session bus (and a
    // second one without a notification service), its own data and configuration folders.
    const Daemon xserver(QStringLiteral("Xvfb"),
                         {QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1024x768x24")});
    const QStringList busArguments{QStringLiteral("--session"), QStringLiteral("--nofork"),
                                   QStringLiteral("--print-address=1")};
    const Daemon bus(QStringLiteral("dbus-daemon"), busArguments);
    const Daemon bareBus(QStringLiteral("dbus-daemon"), busArguments);
    if (xserver.line().isEmpty() || bus.line().isEmpty() || bareBus.line().isEmpty()) {
        std::fputs("could not start Xvfb and dbus-daemon\n", stderr);
        return 1;
    }
    QTemporaryDir root;
    qputenv("DISPLAY", (QStringLiteral(":") + xserver.line()).toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.line().toUtf8());
    qputenv("QV_TEST_BARE_BUS", bareBus.line().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toUtf8());
    // Only the handler registered here counts: no application of this machine opens the links.
    qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/none")).toUtf8());
    qputenv("BROWSER", "/bin/false");
    const QString runtime = root.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"})
        qunsetenv(name);

    QGuiApplication app(argc, argv);
    TestDesktop test(root.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop.moc"
