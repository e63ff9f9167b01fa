#include "platform/linux/LinuxDesktop.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QVariantMap>

LinuxDesktop::LinuxDesktop(QDBusConnection bus) : m_bus(std::move(bus)) {}

void LinuxDesktop::setBringToFront(std::function<void()> bringToFront)
{
    m_bringToFront = std::move(bringToFront);
}

void LinuxDesktop::copyToClipboard(const QString& text)
{
    // setText replaces whatever the clipboard held, so no separate clear is needed.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void LinuxDesktop::openLink(const QUrl& link)
{
    QDesktopServices::openUrl(link);
}

void LinuxDesktop::bringToFront()
{
    if (m_bringToFront)
        m_bringToFront();
}

void LinuxDesktop::notify(const QString& title, const QString& body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("suppress-sound"), true}};
    call << appName << 0u << QString() << title << body << QStringList() << hints << -1;
    // Fire and forget: the reply, or the error of a missing service or bus, is never read, and
    // the GUI thread never waits on the bus.
    m_bus.send(call);
}
