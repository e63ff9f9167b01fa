/*
 * Sends key events through XTest, which delivers them to whatever holds the input focus and takes
 * no target window. Each sending method therefore finds the process's window, focuses it and waits
 * until the focus is seen there, and sends nothing if that fails. Text becomes key presses one
 * character at a time, from the current layout where it has the symbol, otherwise from a spare key
 * code lent for the length of the text. The methods share one display connection, opened on first
 * use, with no lock of its own: AtspiTyping calls in while holding its bus lock.
 */
#include "platform/linux/AtspiXKeyboard.h"

#include "platform/linux/Keysym.h"
#include "platform/linux/XKeyLender.h"
#include "platform/linux/XKeyTable.h"

#include <chrono>
#include <optional>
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
    // Xlib ignores this value. Calls that wait for a reply still report failure through their own
    // result.
    return 0;
}

// The handler belongs to the whole process, not to one display, so it is replaced only for a
// scope. Errors of requests without a reply arrive later: such requests need an XSync before the
// scope ends.
class QuietErrors {
public:
    QuietErrors() : m_previous(XSetErrorHandler(ignoreError)) {}
    ~QuietErrors() { XSetErrorHandler(m_previous); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    XErrorHandler m_previous;
};

// Empty when the window is gone or the property is missing or of another type. Reads at most 1024
// values of 32 bits; a longer list is cut there.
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

// Lists the bottom of the stack first. Empty on failure as well as for a window without children,
// where the null list comes with a count of 0.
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

// None for the root window and for a vanished one alike, which ends the climb in hasFocus.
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

// Viewable means that the window and all its ancestors are mapped, so a minimized or hidden window
// does not count.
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
        // The map state is asked last, which spares a round trip for windows of other processes.
        return owner.size() == 1 && owner.front() == static_cast<unsigned long>(pid) &&
               viewable(display, window);
    };
    // The first hit wins, so among several windows of one process it is the lowest in the stacking
    // order.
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
    // Toolkits often focus a child of the top-level window, so the climb goes from the focus
    // upwards: child, then its parent, until `window` or the root is reached. None and PointerRoot
    // are special values, not windows to query.
    for (Window at = focus; at != None && at != PointerRoot; at = parentOf(display, at)) {
        if (at == window)
            return true;
        if (at == DefaultRootWindow(display))
            break;
    }
    return false;
}

// False without a window manager too, as the root then has no such list.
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

// Only starts the change of focus, directly or by asking the window manager, which may act later;
// focusWindowOf waits for the result.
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
    // Window managers listen for such requests on the root window, with these two masks.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

struct AtspiXKeyboard::State {
    Display* display = nullptr;
    bool opened = false;
    // The window last focused: where the keys go.
    Window window = None;
    std::unique_ptr<XKeyLender> lender;

    ~State()
    {
        if (!display)
            return;
        QuietErrors quiet;
        // The lender works on this connection and has to go before it is closed.
        lender.reset();
        XCloseDisplay(display);
    }

    Display* open()
    {
        // Remembers a failed attempt too: without a display or XTest, later calls get null at once
        // instead of connecting again.
        if (opened)
            return display;
        opened = true;
        display = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        // A server without XTest cannot be typed on, so it is treated like no display at all.
        if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            display = nullptr;
        }
        if (display)
            lender = std::make_unique<XKeyLender>(display);
        return display;
    }

    bool typeCharacter(const XKeyTable& keys, char32_t character)
    {
        // Typed as Shift+Return, the line break, since a plain Return is a key of its own
        // (pressReturn).
        if (character == U'\n') {
            press(XKeysymToKeycode(display, XK_Return), true);
            return true;
        }
        const KeySym symbol = Keysym::of(character);
        if (const std::optional<XKeyTable::Key> key = keys.find(symbol)) {
            press(key->code, key->shift);
            return true;
        }
        // The layout lacks the symbol, so a spare key stands in for it, pressed without Shift.
        // Zero means none could be lent, and the character fails.
        const KeyCode lent = lender->lend(symbol);
        if (lent == 0)
            return false;
        press(lent, false);
        // Told only after press(), whose XSync has already seen the events through the server.
        lender->pressed();
        return true;
    }

    // Shift goes down before the key and up after it, so that it covers the whole stroke and is
    // not left held.
    void press(KeyCode code, bool shift)
    {
        const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
        // Waits until the server has handled the events, which also brings their errors in while
        // the caller's QuietErrors is in place.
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
    // type() reads this to tell the lender which window the text is for.
    m_state->window = window;
    if (hasFocus(display, window))
        return true;
    activate(display, window);
    XSync(display, False);
    // The focus moves when the server (or the window manager) gets to it; keys typed before
    // would go to the previous window.
    for (int wait = 0; wait < 50; ++wait) {
        if (hasFocus(display, window))
            return true;
        // 50 rounds of 10 ms give the focus about half a second before the send is refused.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Stops at the first character that cannot be typed and returns false; the characters before it
// have already been sent.
bool AtspiXKeyboard::type(qint32 pid, const QString& text)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    // Read for each text: the user may have switched layouts since the last.
    const XKeyTable keys = XKeyTable::read(m_state->display);
    // Needs the window chosen by focusWindowOf and the spare codes of the table just read, so it
    // follows both.
    m_state->lender->begin(m_state->window, keys.spareCodes());
    bool typed = true;
    for (char32_t character : text.toUcs4()) {
        typed = m_state->typeCharacter(keys, character);
        if (!typed)
            break;
    }
    // Reached after a failed character too, which is why the loop breaks instead of returning.
    m_state->lender->giveBack();
    return typed;
}

// Asks about the layout alone and moves no focus. A character that type() could manage with a lent
// key still gives false.
bool AtspiXKeyboard::has(char32_t character)
{
    Display* display = m_state->open();
    if (!display)
        return false;
    if (character == U'\n')
        return true;
    return XKeyTable::read(display).find(Keysym::of(character)).has_value();
}

bool AtspiXKeyboard::pressReturn(qint32 pid, bool shift)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    m_state->press(XKeysymToKeycode(m_state->display, XK_Return), shift);
    // True says that the key was sent to the focused window, not that the application acted on it.
    return true;
}

bool AtspiXKeyboard::pressKey(qint32 pid, Key key)
{
    if (!focusWindowOf(pid))
        return false;
    QuietErrors quiet;
    // Both keys are looked up by symbol on the display, without reading the layout table or
    // borrowing a key.
    const KeySym symbol = key == Key::end ? XK_End : XK_BackSpace;
    m_state->press(XKeysymToKeycode(m_state->display, symbol), false);
    return true;
}
