#include "platform/linux/AtspiXKeyboard.h"

#include "platform/linux/Keysym.h"

#include <chrono>
#include <map>
#include <QList>
#include <thread>
#include <vector>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// Xlib's default error handler ends the process; a window that vanished while we looked at it
// is an ordinary event here.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

class QuietErrors {
public:
    QuietErrors() : m_previous(XSetErrorHandler(ignoreError)) {}
    ~QuietErrors() { XSetErrorHandler(m_previous); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    XErrorHandler m_previous;
};

std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, atom, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        format != 32 || !data) {
        if (data)
            XFree(data);
        return {};
    }
    // Xlib hands 32-bit properties over as longs.
    const auto* values = reinterpret_cast<unsigned long*>(data);
    std::vector<unsigned long> result(values, values + count);
    XFree(data);
    return result;
}

std::vector<Window> children(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &list, &count))
        return {};
    std::vector<Window> result(list, list + count);
    if (list)
        XFree(list);
    return result;
}

Window parentOf(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &list, &count))
        return None;
    if (list)
        XFree(list);
    return parent;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The process's top-level window: a root child, or a child of one when a window manager has
// framed it.
Window windowOf(Display* display, qint32 pid)
{
    const auto owned = [&](Window window) {
        const std::vector<unsigned long> owner =
            property(display, window, "_NET_WM_PID", XA_CARDINAL);
        return owner.size() == 1 && owner.front() == static_cast<unsigned long>(pid) &&
               viewable(display, window);
    };
    for (Window top : children(display, DefaultRootWindow(display))) {
        if (owned(top))
            return top;
        for (Window inner : children(display, top)) {
            if (owned(inner))
                return inner;
        }
    }
    return None;
}

bool hasFocus(Display* display, Window window)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (Window at = focus; at != None && at != PointerRoot; at = parentOf(display, at)) {
        if (at == window)
            return true;
        if (at == DefaultRootWindow(display))
            break;
    }
    return false;
}

bool windowManagerActivates(Display* display)
{
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    for (unsigned long atom :
         property(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
        if (atom == active)
            return true;
    }
    return false;
}

void activate(Display* display, Window window)
{
    if (!windowManagerActivates(display)) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // a request from a pager-like tool, which window managers honour
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

struct AtspiXKeyboard::State {
    Display* display = nullptr;
    bool opened = false;
    // Key codes without symbols, lent to characters the keyboard map lacks. They are handed out
    // in turn and kept mapped, since clients read the map when they handle the key, which may be
    // after the next character has been typed.
    std::vector<KeyCode> spare;
    std::size_t nextSpare = 0;
    std::map<KeySym, KeyCode> lent;

    ~State()
    {
        if (!display)
            return;
        QuietErrors quiet;
        for (const auto& [symbol, code] : lent) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(display, code, 1, &none, 1);
        }
        XCloseDisplay(display);
    }

    Display* open()
    {
        if (opened)
            return display;
        opened = true;
        display = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            display = nullptr;
        }
        if (display)
            findSpareCodes();
        return display;
    }

    void findSpareCodes()
    {
        int low = 0;
        int high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
        if (!map)
            return;
        for (int code = high; code >= low; --code) {
            bool empty = true;
            for (int level = 0; level < perCode; ++level)
                empty = empty && map[(code - low) * perCode + level] == NoSymbol;
            if (empty)
                spare.push_back(KeyCode(code));
        }
        XFree(map);
    }

    // The key code that types this symbol, and whether it needs Shift.
    std::pair<KeyCode, bool> keyFor(KeySym symbol)
    {
        if (const auto found = lent.find(symbol); found != lent.end())
            return {found->second, false};
        if (const KeyCode code = XKeysymToKeycode(display, symbol)) {
            const bool plain = XkbKeycodeToKeysym(display, code, 0, 0) == symbol;
            return {code, !plain && XkbKeycodeToKeysym(display, code, 0, 1) == symbol};
        }
        if (spare.empty())
            return {0, false};
        const KeyCode code = spare[nextSpare++ % spare.size()];
        std::erase_if(lent, [code](const auto& entry) { return entry.second == code; });
        KeySym both[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, code, 2, both, 1);
        XSync(display, False);
        lent[symbol] = code;
        // Clients learn of the new map from the notification that precedes the key.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return {code, false};
    }

    void press(KeyCode code, bool shift)
    {
        const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
        XSync(display, False);
    }
};

AtspiXKeyboard::AtspiXKeyboard() : m_state(std::make_unique<State>()) {}

AtspiXKeyboard::~AtspiXKeyboard() = default;

bool AtspiXKeyboard::focusWindowOf(qint32 pid)
{
    Display* display = m_state->open();
    if (!display)
        return false;
    QuietErrors quiet;
    const Window window = windowOf(display, pid);
    if (window == None)
        return false;
    if (hasFocus(display, window))
        return true;
    activate(display, window);
    XSync(display, False);
    // The focus moves when the server (or the window manager) gets to it; keys typed before
    // would go to the previous window.
    for (int wait = 0; wait < 50; ++wait) {
        if (hasFocus(display, window))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool AtspiXKeyboard::type(qint32 pid, const QString& text)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    for (char32_t character : text.toUcs4()) {
        if (character == U'\n') {
            m_state->press(XKeysymToKeycode(m_state->display, XK_Return), true);
            continue;
        }
        const auto [code, shift] = m_state->keyFor(Keysym::of(character));
        if (code == 0)
            return false;
        m_state->press(code, shift);
    }
    return true;
}

bool AtspiXKeyboard::has(char32_t character)
{
    Display* display = m_state->open();
    if (!display)
        return false;
    if (character == U'\n')
        return true;
    const KeySym symbol = Keysym::of(character);
    return !m_state->lent.contains(symbol) && XKeysymToKeycode(display, symbol) != 0;
}

bool AtspiXKeyboard::pressReturn(qint32 pid, bool shift)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    m_state->press(XKeysymToKeycode(m_state->display, XK_Return), shift);
    return true;
}

bool AtspiXKeyboard::pressKey(qint32 pid, Key key)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    const KeySym symbol = key == Key::end ? XK_End : XK_BackSpace;
    m_state->press(XKeysymToKeycode(m_state->display, symbol), false);
    return true;
}
