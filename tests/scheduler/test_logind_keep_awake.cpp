/*
 * Checks that a keep-awake lock is taken, seen by others and given back, first on LogindKeepAwake
 * alone and then through a Planner on a virtual clock. Results are read back over the bus from the
 * mocks, not from the object under test. The processes are shared by the whole class, and the
 * order of the test functions matters: the first needs a bus without logind, the second starts the
 * logind mock, and the later ones rely on it still running.
 */
#include "model/Calendar.h"
#include "platform/linux/LogindKeepAwake.h"
#include "scheduler/Planner.h"
#include "support/MockCalls.h"
#include "support/VirtualClock.h"
#include "support/Wall.h"

#include <memory>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

const QString reason = u"A planned message is due"_qs;
// An upper limit for a slow machine, not a fixed delay: both waits that use it end as soon as the
// process is ready.
constexpr int startTimeoutMs = 20000;

// Inhibitor locks that logind lists: "what|who|why|mode".
QStringList inhibitors(QDBusConnection& bus)
{
    // Asks the service over the bus, so the answer is what any other program would see. The call
    // blocks until the reply is there.
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(u"org.freedesktop.login1"_qs, u"/org/freedesktop/login1"_qs,
                                       u"org.freedesktop.login1.Manager"_qs, u"ListInhibitors"_qs));
    QStringList result;
    // An error becomes a list entry, so it can never pass for "no locks" and its text shows in the
    // failed comparison.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {u"error: "_qs + reply.errorMessage()};
    // The reply is an array of structures, each with four strings and two unsigned numbers. The
    // user and process ids have to be read to get through the structure, but are left out of the
    // result because they differ from run to run.
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        result.append(QStringList{what, who, why, mode}.join(u'|'));
    }
    list.endArray();
    return result;
}

} // namespace

// The real inhibitor calls against python-dbusmock's logind template and a mocked GNOME session
// manager, on a private bus that serves as both system and session bus.
class TestLogindKeepAwake : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<QProcess>> m_processes;
    // Empty until the daemon has printed its address. start() therefore leaves the environment of
    // the daemon alone and points only the processes after it at the private bus.
    QString m_address;
    // QDBusConnection has no default constructor, so this name only fills the place until
    // initTestCase() assigns the real connection.
    QDBusConnection m_bus{u"unset"_qs};

    QProcess& start(const QString& program, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!m_address.isEmpty()) {
            environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, m_address);
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, m_address);
        }
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        m_processes.push_back(std::move(process));
        // The reference stays valid when more processes are added: the vector may move its
        // pointers, but not the processes they own.
        return *m_processes.back();
    }

    // python3-dbusmock is installed for /usr/bin/python3, not for whatever python3 comes first.
    void startMock(const QStringList& arguments, const QString& name)
    {
        start(u"/usr/bin/python3"_qs, QStringList{u"-m"_qs, u"dbusmock"_qs} + arguments);
        // Waits for the name on the bus, since a started process may not answer yet. On a timeout
        // the macro returns from this helper only, so callers must check currentTestFailed()
        // before they go on.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.interface()->isServiceRegistered(name), startTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess& daemon =
            start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        // The daemon prints its address once it has one, so this wait also shows that it started.
        // The line break at the end of that line must be trimmed before the address is used.
        QVERIFY(daemon.waitForReadyRead(startTimeoutMs));
        m_address = QString::fromUtf8(daemon.readLine()).trimmed();
        m_bus = QDBusConnection::connectToBus(m_address, u"private"_qs);
        QVERIFY(m_bus.isConnected());
    }

    void cleanupTestCase()
    {
        // The mocks first, the bus last.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished();
        }
        QDBusConnection::disconnectFromBus(u"private"_qs);
    }

    // Has to run before any mock starts: m_bus is then a working bus without logind, while the
    // second connection is no bus at all. In both cases begin() must still return an object, and
    // as that is a temporary, ending it at once is exercised too.
    void withoutLogindNothingIsHeldAndNothingFails()
    {
        QDBusConnection nowhere =
            QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_qs, u"nowhere"_qs);
        QVERIFY(!nowhere.isConnected());
        for (auto* keepAwake :
             {new LogindKeepAwake(m_bus, m_bus), new LogindKeepAwake(nowhere, nowhere)}) {
            QVERIFY(keepAwake->begin(reason) != nullptr);
            delete keepAwake;
        }
        QDBusConnection::disconnectFromBus(u"nowhere"_qs);
    }

    void holdsTheSleepLockUntilEnded()
    {
        startMock({u"--template"_qs, u"logind"_qs}, u"org.freedesktop.login1"_qs);
        if (QTest::currentTestFailed())
            return;
        LogindKeepAwake keepAwake(m_bus, m_bus);
        auto activity = keepAwake.begin(reason);
        QCOMPARE(inhibitors(m_bus),
                 QStringList{u"sleep|Quillon Vanta|A planned message is due|block"_qs});
        activity.reset();
        // Polled, because the release may reach the lock list a little after reset() returns.
        QTRY_COMPARE(inhibitors(m_bus), QStringList());
    }

    void asksTheSessionManagerNotToSuspend()
    {
        const QString service = u"org.gnome.SessionManager"_qs;
        const QString path = u"/org/gnome/SessionManager"_qs;
        startMock({u"--session"_qs, service, path, service}, service);
        if (QTest::currentTestFailed())
            return;
        // This mock has no template, so its two methods are added by hand. Inhibit takes "susu"
        // and returns the number 42, and Uninhibit takes one number and returns nothing.
        for (const auto& [method, in, out, code] :
             {std::tuple{u"Inhibit"_qs, u"susu"_qs, u"u"_qs, u"ret = 42"_qs},
              std::tuple{u"Uninhibit"_qs, u"u"_qs, QString(), QString()}}) {
            QDBusMessage add = QDBusMessage::createMethodCall(
                service, path, u"org.freedesktop.DBus.Mock"_qs, u"AddMethod"_qs);
            add << QString() << method << in << out << code;
            QCOMPARE(m_bus.call(add).type(), QDBusMessage::ReplyMessage);
        }

        LogindKeepAwake keepAwake(m_bus, m_bus);
        auto activity = keepAwake.begin(reason);
        const auto inhibits = Support::mockCalls(m_bus, service, path, u"Inhibit"_qs);
        QCOMPARE(inhibits.size(), 1);
        QCOMPARE(inhibits[0], (QVariantList{u"Quillon Vanta"_qs, 0u, reason, 4u}));
        // The session manager is asked in addition to logind, not in its place: the sleep lock is
        // held at the same time.
        QCOMPARE(inhibitors(m_bus).size(), 1);
        QVERIFY(Support::mockCalls(m_bus, service, path, u"Uninhibit"_qs).isEmpty());

        activity.reset();
        // The 42 that the mocked Inhibit returned must come back here, since that number tells the
        // session manager which request to end.
        QTRY_COMPARE(Support::mockCalls(m_bus, service, path, u"Uninhibit"_qs),
                     QList<QVariantList>{QVariantList{42u}});
        QTRY_COMPARE(inhibitors(m_bus), QStringList());
    }

    // The planner holds the lock from the tick that finds a message less than five minutes
    // away until the tick more than a minute after it.
    void plannerHoldsTheLockWhileAMessageIsDue()
    {
        const Calendar calendar = Support::calendar("Europe/Amsterdam");
        const Instant due = Support::wall(calendar, 2025, 3, 5, 9);
        QTemporaryDir folder;
        // Starts ten minutes early, outside the five-minute window, so the first tick must take no
        // lock. The clock and the keep-awake object are declared before the planner, which gets
        // pointers to them and so must be destroyed first.
        Support::VirtualClock clock(due - 600);
        LogindKeepAwake keepAwake(m_bus, m_bus);
        Planner planner(Platform{&clock, nullptr, &keepAwake, nullptr}, folder.path());
        planner.store().setMessages({PlannedMessage::made(due)});

        const QStringList held{u"sleep|Quillon Vanta|A planned message is due|block"_qs};
        planner.tick();
        QCOMPARE(inhibitors(m_bus), QStringList());
        // Four minutes before, on time and 45 seconds after: all inside the window. The comparison
        // with a list of one also shows that repeated ticks do not pile up locks.
        for (double at : {-240.0, 0.0, 45.0}) {
            clock.set(due + at);
            planner.tick();
            QCOMPARE(inhibitors(m_bus), held);
        }
        // The send it started holds the lock too, until its results are back.
        QTRY_VERIFY(!planner.busy());
        // One second past the minute, so this is the first tick that may let go.
        clock.set(due + 61);
        planner.tick();
        QTRY_COMPARE(inhibitors(m_bus), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLogindKeepAwake)
#include "test_logind_keep_awake.moc"
