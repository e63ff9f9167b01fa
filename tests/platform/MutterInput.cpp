/*
 * Plays the user's mouse through blocking D-Bus calls to a remote desktop session. The first
 * click() opens that session and keeps its path in m_session, which later clicks reuse. A step
 * counts as done when the bus answers with a reply message, not an error.
 */
#include "MutterInput.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QTest>

namespace {

const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

} // namespace

bool MutterInput::click(double x, double y)
{
    if (m_session.isEmpty() && !open())
        return false;
    // The first push is far larger than the screen, so the pointer stops at the corner, 0,0. From
    // there the relative move (640, 400) lands on the point 640,400.
    const bool moved = move(-10000, -10000) && move(x, y);
    return moved && button(true) && button(false);
}

QDBusMessage MutterInput::call(const QString& path, const QString& interface, const QString& method,
                               const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface, method);
    message.setArguments(arguments);
    // Waits up to ten seconds; a timeout comes back as an error message, which callers tell from a
    // reply by its type.
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

bool MutterInput::open()
{
    const QString remoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    const QDBusMessage created = call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                      remoteDesktop, QStringLiteral("CreateSession"));
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
        return false;
    m_session = created.arguments().front().value<QDBusObjectPath>().path();
    const bool started = call(m_session, sessionInterface, QStringLiteral("Start")).type() ==
                         QDBusMessage::ReplyMessage;
    // Its first key is lost while the compositor sets the device up.
    QTest::qWait(300);
    // This press and release are there to be lost, so their results are ignored.
    notify(0xffe1, true);
    notify(0xffe1, false);
    QTest::qWait(300);
    return started;
}

bool MutterInput::move(double dx, double dy)
{
    return call(m_session, sessionInterface, QStringLiteral("NotifyPointerMotionRelative"),
                {dx, dy})
               .type() == QDBusMessage::ReplyMessage;
}

bool MutterInput::button(bool down)
{
    // The D-Bus signature follows the C++ types in the list: qint32 goes out as "i", bool as "b".
    constexpr qint32 leftButton = 0x110;
    return call(m_session, sessionInterface, QStringLiteral("NotifyPointerButton"),
                {leftButton, down})
               .type() == QDBusMessage::ReplyMessage;
}

bool MutterInput::notify(quint32 keysym, bool down)
{
    return call(m_session, sessionInterface, QStringLiteral("NotifyKeyboardKeysym"), {keysym, down})
               .type() == QDBusMessage::ReplyMessage;
}
