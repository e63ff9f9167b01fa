#pragma once

#include <memory>
#include <QString>

// Typing through the X server (XTest), the fallback for a target whose focused element takes no
// inserted text. Key events from XTest go to whatever window has the input focus, so the
// target's own window is focused first (through the window manager when there is one) and
// nothing is typed unless the focus is seen to arrive there: keys must never land in another
// application. Characters the layout types plainly or with Shift are typed so; the others (on
// no key, or behind AltGr, whose modifier differs between layouts) through a spare key code
// mapped to them for the moment (XKeyLender). Works for X11 clients (and XWayland ones).
class AtspiXKeyboard {
public:
    AtspiXKeyboard();
    ~AtspiXKeyboard();
    AtspiXKeyboard(const AtspiXKeyboard&) = delete;
    AtspiXKeyboard& operator=(const AtspiXKeyboard&) = delete;

    // Types the text into the process's window; a line feed is Shift+Return. False when there
    // is no X server, no XTest, or no window of that process to focus.
    bool type(qint32 pid, const QString& text);
    // Whether the layout types the character with a key of its own, plainly or with Shift.
    bool has(char32_t character);
    // Presses Return (with Shift, a line break) in the process's window.
    bool pressReturn(qint32 pid, bool shift);
    enum class Key { backspace, end };
    // Presses an editing key in the process's window.
    bool pressKey(qint32 pid, Key key);

private:
    struct State;
    bool focusWindowOf(qint32 pid);

    std::unique_ptr<State> m_state;
};
