#pragma once

#include <chrono>
#include <vector>
#include <X11/Xlib.h>

// Spare key codes (codes without symbols) lent to symbols the layout does not type without
// AltGr, for one text typed into one window. A client translates a key code through the map it
// holds when it handles the key, which may be well after the key was sent; so a code is lent to
// another symbol, and given back, only once the window has handled every key sent so far (it
// answers a ping sent after them) and a little time has passed. Every lent code is given back
// at the end, leaving the layout's own map as it was.
class XKeyLender {
public:
    explicit XKeyLender(Display* display);
    ~XKeyLender();
    XKeyLender(const XKeyLender&) = delete;
    XKeyLender& operator=(const XKeyLender&) = delete;

    // Starts a text for `window` with the codes that are spare now, lowest first (the highest
    // are lent first).
    void begin(Window window, std::vector<KeyCode> spare);
    // The code that types the symbol, lent now if it is not yet; 0 when there is none to lend.
    KeyCode lend(KeySym symbol);
    // A lent code was pressed.
    void pressed();
    // Gives every lent code back, once the window has handled their keys.
    void giveBack();

private:
    struct Lent {
        KeyCode code = 0;
        KeySym symbol = 0;
    };

    void settle();
    bool ping();
    void map(KeyCode code, KeySym symbol);

    Display* m_display;
    Window m_window = None;
    std::vector<KeyCode> m_spare;
    // Oldest first: the one lent again when no code is left.
    std::vector<Lent> m_lent;
    bool m_unsettled = false;
    std::chrono::steady_clock::time_point m_lastPress;
    long m_pings = 0;
};
