#include "platform/linux/LinuxDesktop.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QVariantMap>

LinuxDesktop::LinuxDesktop(QDBusConnection bus) : m_bus(std::move(bus)) {}

void LinuxDesktop::setWindow(QWidget* window)
{
    m_window = window;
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
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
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
