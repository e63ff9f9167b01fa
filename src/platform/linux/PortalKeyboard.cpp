#include "platform/linux/PortalKeyboard.h"

#include "platform/linux/Keysym.h"
#include "platform/linux/PortalBus.h"
#include "platform/linux/PortalClipboard.h"
#include "platform/linux/PortalRequest.h"

#include <chrono>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSettings>
#include <thread>

namespace {

using PortalBus::callTimeoutMs;

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString remoteDesktopShort = QStringLiteral("RemoteDesktop");
constexpr uint keyboardDevice = 1;
// Kept until the user revokes it (0 none, 1 while the app runs, 2 until revoked).
constexpr uint persistUntilRevoked = 2;
// The first call may start the portal itself.
constexpr int firstCallTimeoutMs = 25000;

constexpr quint32 shiftSymbol = 0xffe1;
constexpr quint32 returnSymbol = 0xff0d;
constexpr quint32 backspaceSymbol = 0xff08;
constexpr quint32 endSymbol = 0xff57;
// Ctrl+V by the keys' positions (evdev codes), as browsers match shortcuts: it pastes in a
// layout without a Latin V too, where the V key symbol would be dropped.
constexpr qint32 leftControlCode = 29;
constexpr qint32 vCode = 47;

// The session's first key is lost on mutter until the compositor has set its virtual keyboard
// up: a harmless key and a pause come first.
constexpr auto warmUpPause = std::chrono::milliseconds(300);

QSettings settings()
{
    return QSettings(QStringLiteral("QuillonVanta"), QStringLiteral("portal"));
}

const QString tokenKey = QStringLiteral("RemoteDesktop/restoreToken");

} // namespace

bool PortalKeyboard::remembered()
{
    return !settings().value(tokenKey).toString().isEmpty();
}

PortalKeyboard::PortalKeyboard(QDBusConnection bus) : m_bus(std::move(bus)) {}

PortalKeyboard::~PortalKeyboard()
{
    close();
    // Its deferred deletes run as the thread finishes.
    m_clipboardThread.quit();
    m_clipboardThread.wait();
}

PortalKeyboard::Start PortalKeyboard::start(int timeoutMs)
{
    if (started())
        return Start::started;
    const uint interfaceVersion = PortalBus::version(m_bus, remoteDesktop, firstCallTimeoutMs);
    if (interfaceVersion == 0)
        return Start::unavailable;
    const PortalRequest::Answer created = PortalRequest::call(
        m_bus, remoteDesktopShort, QStringLiteral("CreateSession"),
        {QVariantMap{{QStringLiteral("session_handle_token"), PortalRequest::token("qvs")}}},
        callTimeoutMs);
    const QString session = created.results.value(QStringLiteral("session_handle")).toString();
    if (created.outcome != PortalRequest::Answer::Outcome::granted || session.isEmpty())
        return Start::unavailable;
    m_session = session;
    // Moved before its signals are connected, so that none reaches this thread, which may end
    // as soon as the user answered.
    if (!m_clipboardThread.isRunning())
        m_clipboardThread.start();
    m_clipboard = new PortalClipboard(m_bus);
    m_clipboard->moveToThread(&m_clipboardThread);
    m_clipboard->request(m_session);

    QVariantMap devices{{QStringLiteral("types"), keyboardDevice}};
    if (interfaceVersion >= 2) {
        devices.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        const QString token = settings().value(tokenKey).toString();
        if (!token.isEmpty())
            devices.insert(QStringLiteral("restore_token"), token);
    }
    const QDBusObjectPath handle(m_session);
    const PortalRequest::Answer selected =
        PortalRequest::call(m_bus, remoteDesktopShort, QStringLiteral("SelectDevices"),
                            {QVariant::fromValue(handle), devices}, callTimeoutMs);
    if (selected.outcome != PortalRequest::Answer::Outcome::granted) {
        close();
        return Start::unavailable;
    }
    const PortalRequest::Answer begun =
        PortalRequest::call(m_bus, remoteDesktopShort, QStringLiteral("Start"),
                            {QVariant::fromValue(handle), QString(), QVariantMap()}, timeoutMs);
    const uint granted = begun.results.value(QStringLiteral("devices")).toUInt();
    if (begun.outcome != PortalRequest::Answer::Outcome::granted ||
        (granted & keyboardDevice) == 0) {
        close();
        // Unanswered is not allowed either: the user was asked.
        const bool asked = begun.outcome == PortalRequest::Answer::Outcome::cancelled ||
                           begun.outcome == PortalRequest::Answer::Outcome::unanswered;
        return asked ? Start::refused : Start::unavailable;
    }
    // A token is good for one restore: the new one replaces it.
    const QString renewed = begun.results.value(QStringLiteral("restore_token")).toString();
    if (!renewed.isEmpty())
        settings().setValue(tokenKey, renewed);
    m_clipboard->started(begun.results.value(QStringLiteral("clipboard_enabled")).toBool());
    tap(shiftSymbol);
    std::this_thread::sleep_for(warmUpPause);
    return Start::started;
}

void PortalKeyboard::close()
{
    if (m_session.isEmpty())
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(
        PortalBus::service, m_session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    m_bus.call(message, QDBus::Block, callTimeoutMs);
    m_session.clear();
    dropClipboard();
}

// Deleted on its own thread: a read may be on its way to it.
void PortalKeyboard::dropClipboard()
{
    if (m_clipboard)
        m_clipboard->deleteLater();
    m_clipboard = nullptr;
}

bool PortalKeyboard::keysym(quint32 symbol, bool down)
{
    if (m_session.isEmpty())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        PortalBus::service, PortalBus::path, remoteDesktop, QStringLiteral("NotifyKeyboardKeysym"));
    message << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap() << qint32(symbol)
            << uint(down ? 1 : 0);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // The session was closed (the user revoked it, the desktop restarted): a new start asks.
    m_session.clear();
    dropClipboard();
    return false;
}

bool PortalKeyboard::keycode(qint32 code, bool down)
{
    if (m_session.isEmpty())
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalBus::service, PortalBus::path, remoteDesktop,
                                       QStringLiteral("NotifyKeyboardKeycode"));
    message << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap() << code
            << uint(down ? 1 : 0);
    return m_bus.call(message, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool PortalKeyboard::pressPaste()
{
    if (!keycode(leftControlCode, true))
        return false;
    const bool pressed = keycode(vCode, true) && keycode(vCode, false);
    return keycode(leftControlCode, false) && pressed;
}

bool PortalKeyboard::canPaste() const
{
    return m_clipboard && m_clipboard->enabled();
}

// Runs on the clipboard's thread, whose event loop serves the browser's reads, while the calling
// thread waits; that thread never waits for another, so the two cannot deadlock.
bool PortalKeyboard::paste(const QString& text)
{
    if (!canPaste() || !m_clipboardThread.isRunning())
        return false;
    bool pasted = false;
    const auto run = [this, &text, &pasted] {
        pasted = m_clipboard->paste(text, [this] { return pressPaste(); });
    };
    if (QThread::currentThread() == &m_clipboardThread)
        run();
    else
        QMetaObject::invokeMethod(m_clipboard, run, Qt::BlockingQueuedConnection);
    return pasted;
}

bool PortalKeyboard::tap(quint32 symbol)
{
    return keysym(symbol, true) && keysym(symbol, false);
}

bool PortalKeyboard::type(const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        const bool sent = character == U'\n' ? press(Key::shiftEnter) : tap(Keysym::of(character));
        if (!sent)
            return false;
    }
    return true;
}

bool PortalKeyboard::press(Key key)
{
    switch (key) {
    case Key::enter:
        return tap(returnSymbol);
    case Key::shiftEnter: {
        if (!keysym(shiftSymbol, true))
            return false;
        const bool sent = tap(returnSymbol);
        return keysym(shiftSymbol, false) && sent;
    }
    case Key::backspace:
        return tap(backspaceSymbol);
    case Key::end:
        return tap(endSymbol);
    }
    return false;
}
