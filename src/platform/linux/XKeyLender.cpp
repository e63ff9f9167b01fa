#include "platform/linux/XKeyLender.h"

#include <algorithm>
#include <thread>
#include <X11/Xatom.h>

namespace {

using namespace std::chrono_literals;

// After a lent key, before its code is mapped again: time for clients that read the changed
// map on another connection (a browser's toolkit does) to have read it.
constexpr auto settleTime = 60ms;
// How long a window gets to answer a ping; one that does not (hung, or no ping support) has had
// this long.
constexpr auto pingTimeout = 1000ms;
// Before a freshly lent key: clients learn of the new map from the notification that precedes
// the key, but some read it a moment later.
constexpr auto mappedTime = 20ms;

bool answersPings(Display* display, Window window)
{
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    const bool answers = std::find(protocols, protocols + count, ping) != protocols + count;
    XFree(protocols);
    return answers;
}

bool isAnswer(Display* display, const XEvent& event, Window window, long token)
{
    return event.type == ClientMessage &&
           event.xclient.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
           Atom(event.xclient.data.l[0]) == XInternAtom(display, "_NET_WM_PING", False) &&
           event.xclient.data.l[1] == token && Window(event.xclient.data.l[2]) == window;
}

} // namespace

XKeyLender::XKeyLender(Display* display) : m_display(display) {}

XKeyLender::~XKeyLender()
{
    giveBack();
}

void XKeyLender::begin(Window window, std::vector<KeyCode> spare)
{
    giveBack();
    m_window = window;
    m_spare = std::move(spare);
}

KeyCode XKeyLender::lend(KeySym symbol)
{
    const auto lent = std::find_if(m_lent.begin(), m_lent.end(),
                                   [symbol](const Lent& entry) { return entry.symbol == symbol; });
    if (lent != m_lent.end())
        return lent->code;
    KeyCode code = 0;
    if (!m_spare.empty()) {
        code = m_spare.back();
        m_spare.pop_back();
    } else if (!m_lent.empty()) {
        // The oldest lent code, once its keys (and every later one) have been handled.
        settle();
        code = m_lent.front().code;
        m_lent.erase(m_lent.begin());
    } else {
        return 0;
    }
    map(code, symbol);
    m_lent.push_back(Lent{code, symbol});
    std::this_thread::sleep_for(mappedTime);
    return code;
}

void XKeyLender::pressed()
{
    m_unsettled = true;
    m_lastPress = std::chrono::steady_clock::now();
}

void XKeyLender::giveBack()
{
    if (m_lent.empty())
        return;
    settle();
    for (const Lent& entry : m_lent)
        map(entry.code, NoSymbol);
    m_lent.clear();
}

void XKeyLender::map(KeyCode code, KeySym symbol)
{
    // Both levels, so that Shift held by the user changes nothing.
    KeySym both[2] = {symbol, symbol};
    XChangeKeyboardMapping(m_display, code, symbol == NoSymbol ? 1 : 2, both, 1);
    XSync(m_display, False);
}

void XKeyLender::settle()
{
    if (!m_unsettled)
        return;
    ping();
    const auto since = std::chrono::steady_clock::now() - m_lastPress;
    if (since < settleTime)
        std::this_thread::sleep_for(settleTime - since);
    m_unsettled = false;
}

// A window answers a ping when it handles it, after every event that came before it: the keys.
bool XKeyLender::ping()
{
    if (m_window == None || !answersPings(m_display, m_window))
        return false;
    const Window root = DefaultRootWindow(m_display);
    const long token = ++m_pings;
    // The answer goes to the root window, to those who listen to its children's changes.
    XSelectInput(m_display, root, SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "_NET_WM_PING", False));
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = long(m_window);
    XSendEvent(m_display, m_window, False, NoEventMask, &event);
    XFlush(m_display);
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + pingTimeout;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        if (!XPending(m_display)) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        XEvent next;
        XNextEvent(m_display, &next);
        answered = isAnswer(m_display, next, m_window, token);
    }
    XSelectInput(m_display, root, NoEventMask);
    XSync(m_display, False);
    // Nothing else on this connection reads events: what came meanwhile is of no use.
    while (XPending(m_display)) {
        XEvent ignored;
        XNextEvent(m_display, &ignored);
    }
    return answered;
}
