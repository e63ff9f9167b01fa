#pragma once

#include <QDBusConnection>
#include <QString>
#include <QThread>

class PortalClipboard;

// Keys through the desktop portal's RemoteDesktop interface, the one way a Wayland desktop lets
// an application type into another with the user's consent. The compositor delivers the keys to
// whatever window is active, so the caller checks where they will land (AtspiFront). The first
// start asks the user (the portal's dialog); where the portal can remember the answer
// (persist_mode, interface version 2) the token it hands back is kept in the app's settings,
// never in the plan, and renewed at each start.
//
// Characters are sent as key symbols: the compositor finds them in the active keyboard layout
// and drops those it lacks, so what arrived must be read back by the caller. Where the portal
// shares the clipboard with the session (PortalClipboard), text is pasted instead and arrives
// whole.
//
// Usable from any one thread at a time (the caller serialises): the session is usually started
// on a short-lived thread that asks the user, and typed into from the send's worker.
class PortalKeyboard {
public:
    explicit PortalKeyboard(QDBusConnection bus);
    ~PortalKeyboard();
    PortalKeyboard(const PortalKeyboard&) = delete;
    PortalKeyboard& operator=(const PortalKeyboard&) = delete;

    enum class Start { started, refused, unavailable };
    // Opens a session with a keyboard, asking the user when the portal must; waits up to
    // `timeoutMs` for the answer. At once when a session is open.
    Start start(int timeoutMs);
    bool started() const { return !m_session.isEmpty(); }
    // Whether a token of an earlier yes is kept, so that a start may need no dialog.
    static bool remembered();

    // Types text (a line feed is Shift+Return); false when a key could not be sent.
    bool type(const QString& text);
    enum class Key { enter, shiftEnter, backspace, end };
    bool press(Key key);
    // Whether the session may paste: the portal shares its clipboard and the user allowed it.
    bool canPaste() const;
    // Puts the text on the clipboard and presses Ctrl+V; false when it may not have arrived.
    bool paste(const QString& text);

private:
    bool keysym(quint32 symbol, bool down);
    bool tap(quint32 symbol);
    void close();
    bool keycode(qint32 code, bool down);
    bool pressPaste();
    void dropClipboard();

    QDBusConnection m_bus;
    QString m_session;
    // The clipboard answers the portal's reads from an event loop that runs for the session's
    // life, whichever thread started the session or pastes: its own thread.
    QThread m_clipboardThread;
    PortalClipboard* m_clipboard = nullptr;
};
