/*
 * Asks the desktop over D-Bus whether accessibility is on and whether the session is locked, and
 * runs external commands with a bounded wait. The accessibility switch lives on the session bus,
 * the lock hint on the system bus. Questions that get no usable answer read as false. Apart from
 * the one asynchronous query, the calls block their thread, for up to the timeout per request.
 */
#include "platform/linux/AtspiSession.h"

#include <cerrno>
#include <chrono>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to the spawned command, so it sees the same environment as this process, display and
// session variables included.
extern char** environ;

namespace AtspiSession {

namespace {

// A bus that does not answer quickly counts as no answer. The GUI thread's tick asks without
// waiting (askAccessibilityEnabled), so a hung bus never freezes the window.
constexpr int callTimeoutMs = 1000;

const QString a11yService = QStringLiteral("org.a11y.Bus");
const QString a11yPath = QStringLiteral("/org/a11y/bus");
const QString a11yStatus = QStringLiteral("org.a11y.Status");
const QString enabledProperty = QStringLiteral("IsEnabled");
const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// An error reply, a timeout and a reply without arguments all come back as absent, so callers have
// a single failure case.
std::optional<QVariant> firstArgument(QDBusConnection bus, const QDBusMessage& call)
{
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

std::optional<QVariant> property(QDBusConnection bus, const QString& service, const QString& path,
                                 const QString& interface, const QString& name)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    call << interface << name;
    const std::optional<QVariant> value = firstArgument(bus, call);
    if (!value)
        return std::nullopt;
    // Properties.Get wraps its result in a variant, which is taken off here. If the reply holds
    // something else, the result is an invalid QVariant, which the callers' type checks turn down.
    return value->value<QDBusVariant>().variant();
}

std::optional<QString> sessionPath()
{
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString managerPath = QStringLiteral("/org/freedesktop/login1");
    QDBusMessage byPid = QDBusMessage::createMethodCall(login1Service, managerPath, manager,
                                                        QStringLiteral("GetSessionByPID"));
    // QtDBus derives the wire type from the C++ type, and the method takes an unsigned 32-bit id.
    // A plain int would be sent with a different signature.
    byPid << quint32(getpid());
    std::optional<QVariant> path = firstArgument(QDBusConnection::systemBus(), byPid);
    // A process started outside the session (a user service) still belongs to the one the
    // login gave it.
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (!path && !sessionId.isEmpty()) {
        QDBusMessage byId = QDBusMessage::createMethodCall(login1Service, managerPath, manager,
                                                           QStringLiteral("GetSession"));
        byId << sessionId;
        path = firstArgument(QDBusConnection::systemBus(), byId);
    }
    if (!path)
        return std::nullopt;
    // A reply that isn't an object path gives an empty string here, which screenLocked treats as
    // having no session.
    return path->value<QDBusObjectPath>().path();
}

} // namespace

bool accessibilityEnabled()
{
    const std::optional<QVariant> enabled =
        property(QDBusConnection::sessionBus(), a11yService, a11yPath, a11yStatus, enabledProperty);
    return enabled && enabled->typeId() == QMetaType::Bool && enabled->toBool();
}

void askAccessibilityEnabled(QObject* context, std::function<void(bool enabled)> answer)
{
    QDBusMessage call = QDBusMessage::createMethodCall(a11yService, a11yPath, propertiesInterface,
                                                       QStringLiteral("Get"));
    call << a11yStatus << enabledProperty;
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs);
    // Owned by the context: gone with it, and the answer with it.
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answer = std::move(answer)] {
                         // The watcher is still emitting its signal at this point, so it is
                         // deleted later, from the event loop, and stays usable for the rest of
                         // the lambda.
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         const QVariant value =
                             reply.type() == QDBusMessage::ReplyMessage &&
                                     !reply.arguments().isEmpty()
                                 ? reply.arguments().constFirst().value<QDBusVariant>().variant()
                                 : QVariant();
                         // Errors and timeouts also arrive here, as an invalid value, so the
                         // caller hears false rather than nothing.
                         answer(value.typeId() == QMetaType::Bool && value.toBool());
                     });
}

void enableAccessibility()
{
    QDBusMessage call = QDBusMessage::createMethodCall(a11yService, a11yPath, propertiesInterface,
                                                       QStringLiteral("Set"));
    // Set expects a variant as its third argument. A bare bool would go out as a plain boolean and
    // not fit the method's signature.
    call << a11yStatus << enabledProperty << QVariant::fromValue(QDBusVariant(true));
    QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs);
}

// False also covers "unknown": no session found, or no boolean answer from logind. With the
// fallback lookup this can take three blocking calls, so about three seconds at worst.
bool screenLocked()
{
    const std::optional<QString> path = sessionPath();
    if (!path || path->isEmpty())
        return false;
    const std::optional<QVariant> locked =
        property(QDBusConnection::systemBus(), login1Service, *path,
                 QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint"));
    return locked && locked->typeId() == QMetaType::Bool && locked->toBool();
}

void openLink(const QString& link, double timeoutSeconds)
{
    // The link travels as an argument of its own with no shell between, so characters such as & or
    // ? need no quoting. The result is dropped, so a failed launch goes unreported.
    run({QStringLiteral("xdg-open"), link}, timeoutSeconds);
}

// True means the command exited with 0 or was still running at the deadline. False means it was
// empty, couldn't be started or waited for, exited with another code, or was ended by a signal.
bool run(const QStringList& command, double timeoutSeconds)
{
    if (command.isEmpty())
        return false;
    std::vector<QByteArray> arguments;
    for (const QString& argument : command)
        arguments.push_back(argument.toUtf8());
    // These pointers borrow the bytes held in arguments, which has to stay alive and unchanged
    // until the spawn returns. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    using namespace std::chrono;
    // Fractions of a second count. With a timeout of 0.5, a command that exits with 1 after 0.2 s
    // gives false, but one that does so after 3 s has already been reported as true.
    const auto deadline = steady_clock::now() + duration<double>(timeoutSeconds);
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // An interrupted wait isn't a failure: it goes on to the deadline check and tries again.
        if (done < 0 && errno != EINTR)
            return false;
        if (steady_clock::now() >= deadline) {
            // Still busy: let it finish on its own, and reap it then.
            std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
            return true;
        }
        // Polling keeps the deadline in force, which a blocking waitpid would not. An exit is
        // noticed about 10 ms late at most.
        std::this_thread::sleep_for(milliseconds(10));
    }
}

} // namespace AtspiSession
