#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/SchemeHandler.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

// The longest single argument Linux passes to a program (MAX_ARG_STRLEN, with its NUL): a
// longer link never reaches xdg-open.
constexpr qsizetype longestArgument = 128 * 1024 - 1;

const QString notifications = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// The key of a notice's first button; the others are "show1", "show2"... "default" is a click on
// the notice itself, which does what the first button does.
const QString actionKey = QStringLiteral("show");
const QString defaultKey = QStringLiteral("default");

QString keyOf(qsizetype index)
{
    return index == 0 ? actionKey : actionKey + QString::number(index);
}

} // namespace

LinuxDesktop::LinuxDesktop(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_bus.connect(notifications, notificationsPath, notifications, QStringLiteral("ActionInvoked"),
                  this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(notifications, notificationsPath, notifications,
                  QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
}

void LinuxDesktop::setBringToFront(std::function<void()> bringToFront)
{
    m_bringToFront = std::move(bringToFront);
}

void LinuxDesktop::copyToClipboard(const QString& text)
{
    // setText replaces whatever the clipboard held, so no separate clear is needed.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

std::optional<QString> LinuxDesktop::handlerFor(const QString& scheme)
{
    return SchemeHandler::find(scheme);
}

std::optional<LinkFailure> LinuxDesktop::openLink(const QUrl& link)
{
    if (link.toEncoded().size() > longestArgument)
        return LinkFailure::tooLong;
    if (!handlerFor(link.scheme()))
        return LinkFailure::noApp;
    if (!QDesktopServices::openUrl(link))
        return LinkFailure::notOpened;
    return std::nullopt;
}

namespace {

QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/quillon-vanta.desktop");
}

// A desktop entry's Exec argument: quoted, with the characters special inside quotes escaped,
// then every backslash doubled, since a desktop entry's values are unescaped once before the
// Exec line's own quoting is read.
QString execArgument(QString argument)
{
    for (const char* special : {"\\", "\"", "`", "$"})
        argument.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    argument.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + argument + u'"';
}

} // namespace

bool LinuxDesktop::startsAtLogin()
{
    return QFile::exists(autostartEntry());
}

std::optional<QString> LinuxDesktop::setStartAtLogin(bool start)
{
    const QString path = autostartEntry();
    if (!start) {
        if (QFile::exists(path) && !QFile::remove(path))
            return tr("could not remove %1").arg(path);
        return std::nullopt;
    }
    if (!QDir().mkpath(QFileInfo(path).path()))
        return tr("could not create the folder of %1").arg(path);
    const QByteArray entry =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %3\n"
                       "Icon=%4\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
            .arg(appName, execArgument(QCoreApplication::applicationFilePath()), backgroundArgument,
                 iconName)
            .toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(entry) != entry.size() || !file.flush())
        return tr("could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

void LinuxDesktop::bringToFront()
{
    if (m_bringToFront)
        m_bringToFront();
}

QDBusMessage LinuxDesktop::noticeCall(const QString& title, const QString& body,
                                      const QStringList& actions) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(notifications, notificationsPath,
                                                       notifications, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("suppress-sound"), true}};
    call << appName << 0u << QString() << title << body << actions << hints << -1;
    return call;
}

void LinuxDesktop::notify(const QString& title, const QString& body)
{
    // Fire and forget: the reply, or the error of a missing service or bus, is never read, and
    // the GUI thread never waits on the bus.
    m_bus.send(noticeCall(title, body, {}));
}

void LinuxDesktop::notifyWithAction(const QString& title, const QString& body,
                                    const QString& action, std::function<void()> onAction)
{
    notifyWithActions(title, body, {{action, std::move(onAction)}});
}

void LinuxDesktop::notifyWithActions(const QString& title, const QString& body,
                                     const QList<NoticeAction>& actions)
{
    QStringList named;
    QHash<QString, std::function<void()>> runs;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        named << keyOf(i) << actions[i].label;
        runs.insert(keyOf(i), actions[i].run);
    }
    if (!actions.isEmpty())
        runs.insert(defaultKey, actions[0].run);
    // The reply carries the notice's number; it is awaited without blocking the GUI thread.
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(noticeCall(title, body, named)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, runs = std::move(runs)](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    m_actions.insert(reply.value(), runs);
                call->deleteLater();
            });
}

void LinuxDesktop::actionInvoked(uint id, const QString& key)
{
    const std::function<void()> run = m_actions.value(id).value(key);
    if (run)
        run();
}

void LinuxDesktop::notificationClosed(uint id, uint)
{
    m_actions.remove(id);
}
