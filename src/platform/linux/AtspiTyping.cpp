#include "platform/linux/AtspiTyping.h"

#include "platform/linux/AtspiBus.h"
#include "platform/linux/AtspiFront.h"
#include "platform/linux/AtspiXKeyboard.h"
#include "platform/linux/PortalKeyboard.h"

#include <chrono>
#include <QDBusConnection>
#include <thread>

using namespace AtspiBus;

namespace {

// Bounds of the search for a focused editable element when none was focused through us.
constexpr int focusSearchDepth = 40;
constexpr int focusSearchElements = 5000;
constexpr quint16 returnKey = 36;
constexpr quint16 backspaceKey = 51;
constexpr quint16 endKey = 119;
// Firefox on Wayland now and then reads a paste and inserts nothing (its first paste, mostly):
// a paste that changed nothing is made again, which cannot double the text.
constexpr int pasteAttempts = 3;
constexpr int pasteShowsMs = 2000;
constexpr int pasteShowsPollMs = 100;
// How long a send that waited for the desktop's dialog gives the target to be in front again.
constexpr int backInFrontMs = 15000;
constexpr int backInFrontPollMs = 200;

// A Wayland session: no keys reach a window but through the compositor.
bool waylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland";
}

bool focusedEditable(AtspiAccessible* accessible)
{
    GRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED) &&
           atspi_state_set_contains(states.get(), ATSPI_STATE_EDITABLE);
}

// Depth-first search for the focused editable element, within bounds.
GRef<AtspiAccessible> findFocusedEditable(Requests& requests, AtspiAccessible* root, int depth,
                                          int& budget)
{
    if (--budget < 0)
        return nullptr;
    if (focusedEditable(root))
        return GRef<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(root)));
    if (depth >= focusSearchDepth)
        return nullptr;
    const gint count = atspi_accessible_get_child_count(root, requests.error());
    if (requests.failed())
        return nullptr;
    for (gint i = 0; i < count; ++i) {
        GRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(root, i, requests.error()));
        if (requests.failed() || !child)
            continue;
        if (GRef<AtspiAccessible> found =
                findFocusedEditable(requests, child.get(), depth + 1, budget))
            return found;
    }
    return nullptr;
}

// How many characters the element holds; absent when it cannot tell.
std::optional<gint> characterCount(const ElementRef& element)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return std::nullopt;
    Requests requests(target->timeoutMs);
    GRef<AtspiText> content(atspi_accessible_get_text_iface(target->accessible));
    if (!content)
        return std::nullopt;
    const gint count = atspi_text_get_character_count(content.get(), requests.error());
    return requests.failed() ? std::nullopt : std::optional<gint>(count);
}

} // namespace

AtspiTyping::AtspiTyping()
    : m_keyboard(std::make_unique<AtspiXKeyboard>()),
      m_portal(waylandSession() ? std::make_unique<PortalKeyboard>(QDBusConnection::sessionBus())
                                : nullptr),
      m_consent(m_portal ? TypingConsent::notYet : TypingConsent::notNeeded)
{}

AtspiTyping::~AtspiTyping()
{
    Lock held(lock());
    m_focused.clear();
}

void AtspiTyping::focused(qint32 pid, const ElementRef& element)
{
    Lock held(lock());
    m_focused.insert(pid, element);
    m_keysOnly.remove(pid);
}

bool AtspiTyping::post(qint32 pid, const KeyEvent& event)
{
    // The text travels with the key-down; the key-up has nothing left to deliver.
    if (!event.down)
        return true;
    if (event.virtualKey == backspaceKey || event.virtualKey == endKey) {
        const bool end = event.virtualKey == endKey;
        if (m_portal) {
            return portalKeys(pid, [end](PortalKeyboard& keys) {
                return keys.press(end ? PortalKeyboard::Key::end : PortalKeyboard::Key::backspace);
            });
        }
        Lock held(lock());
        return m_keyboard->pressKey(pid, end ? AtspiXKeyboard::Key::end
                                             : AtspiXKeyboard::Key::backspace) ||
               refuse(pid, KeyRefusal::noKeyboard);
    }
    if (event.virtualKey == returnKey) {
        if (event.shift)
            return insert(pid, QStringLiteral("\n"));
        if (m_portal) {
            return portalKeys(
                pid, [](PortalKeyboard& keys) { return keys.press(PortalKeyboard::Key::enter); });
        }
        Lock held(lock());
        return m_keyboard->pressReturn(pid, false) || refuse(pid, KeyRefusal::noKeyboard);
    }
    if (event.unicode.isEmpty())
        return false;
    return insert(pid, event.unicode);
}

bool AtspiTyping::keyboardHas(char32_t character)
{
    // The compositor maps what it can and drops the rest; the read-back tells.
    if (m_portal)
        return true;
    Lock held(lock());
    return m_keyboard->has(character);
}

bool AtspiTyping::insert(qint32 pid, const QString& text)
{
    {
        Lock held(lock());
        if (!m_keysOnly.contains(pid)) {
            const ElementRef target = keyboardTarget(pid);
            if (target && insertInto(target, text) != Insertion::refused)
                return true;
            m_keysOnly.insert(pid);
        }
    }
    return typeKeys(pid, text);
}

bool AtspiTyping::typeKeys(qint32 pid, const QString& text)
{
    if (m_portal)
        return portalText(pid, text);
    Lock held(lock());
    return m_keyboard->type(pid, text) || refuse(pid, KeyRefusal::noKeyboard);
}

bool AtspiTyping::refuse(qint32 pid, KeyRefusal why)
{
    Lock held(lock());
    m_refusals.insert(pid, why);
    return false;
}

KeyRefusal AtspiTyping::refusal(qint32 pid)
{
    Lock held(lock());
    return m_refusals.value(pid, KeyRefusal::noKeyboard);
}

bool AtspiTyping::inFront(qint32 pid)
{
    ElementRef target;
    {
        Lock held(lock());
        target = keyboardTarget(pid);
    }
    return AtspiFront::ready(target, AtspiFront::windowOf(target));
}

// The keys go to the active window, whichever it is: none are sent unless the target is in front
// before the burst, and a burst after which it no longer is counts as failed.
bool AtspiTyping::portalKeys(qint32 pid, const std::function<bool(PortalKeyboard&)>& keys)
{
    if (!inFront(pid))
        return refuse(pid, KeyRefusal::notInFront);
    std::unique_lock<std::mutex> portal(m_portalMutex, std::try_to_lock);
    if (!portal.owns_lock()) {
        // The desktop's dialog holds the portal (allowKeys), perhaps for minutes. Closing,
        // it hands the focus to a window of the compositor's choosing: the target gets a moment
        // to be in front again (the user clicks it), and no key goes out before it is.
        portal.lock();
        if (!backInFront(pid))
            return refuse(pid, KeyRefusal::notInFront);
    }
    // Only a session the user allowed while there: never a dialog at the time of a send.
    if (!m_portal->started())
        return refuse(pid, KeyRefusal::notAllowedYet);
    const bool sent = keys(*m_portal);
    if (!m_portal->started()) {
        // The desktop closed the session (revoked, restarted): the user is asked again.
        m_consent = TypingConsent::notYet;
        return refuse(pid, KeyRefusal::notAllowedYet);
    }
    if (!inFront(pid))
        return refuse(pid, KeyRefusal::notInFront);
    return sent || refuse(pid, KeyRefusal::noKeyboard);
}

bool AtspiTyping::backInFront(qint32 pid)
{
    for (int waited = 0; waited < backInFrontMs; waited += backInFrontPollMs) {
        if (inFront(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(backInFrontPollMs));
    }
    return inFront(pid);
}

// Pasted where the desktop shares its clipboard with the session: one burst, the text arrives
// whole or not at all. Otherwise typed key by key, each key a burst of its own, so that a window
// coming to the front mid-text gets one key at most.
bool AtspiTyping::portalText(qint32 pid, const QString& text)
{
    bool pasteable = false;
    for (int attempt = 0; attempt < pasteAttempts; ++attempt) {
        const std::optional<int> before = characters(pid);
        bool reached = false;
        const bool pasted = portalKeys(pid, [&](PortalKeyboard& keys) {
            reached = true;
            pasteable = keys.canPaste();
            return !pasteable || keys.paste(text);
        });
        // Refused before any key (not allowed yet, not in front): the refusal is recorded.
        if (!reached)
            return false;
        if (!pasteable)
            break;
        if (!before || (pasted && changes(pid, *before)))
            return pasted;
        // Nothing arrived: the window left the front, or the browser dropped the paste.
        if (!inFront(pid))
            return refuse(pid, KeyRefusal::notInFront);
    }
    if (pasteable)
        return refuse(pid, KeyRefusal::noKeyboard);
    for (const char32_t character : text.toUcs4()) {
        const QString key = QString::fromUcs4(&character, 1);
        if (!portalKeys(pid, [&key](PortalKeyboard& keys) { return keys.type(key); }))
            return false;
    }
    return true;
}

std::optional<gint> AtspiTyping::characters(qint32 pid)
{
    Lock held(lock());
    return characterCount(keyboardTarget(pid));
}

// Whether the target's text changes from that count within a moment.
bool AtspiTyping::changes(qint32 pid, gint before)
{
    for (int waited = 0; waited <= pasteShowsMs; waited += pasteShowsPollMs) {
        const std::optional<int> now = characters(pid);
        if (!now || *now != before)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pasteShowsPollMs));
    }
    return false;
}

TypingConsent AtspiTyping::allowKeys(int timeoutMs)
{
    if (!m_portal)
        return TypingConsent::notNeeded;
    std::lock_guard<std::mutex> portal(m_portalMutex);
    m_consent = TypingConsent::asking;
    const PortalKeyboard::Start start = m_portal->start(timeoutMs);
    m_consent = start == PortalKeyboard::Start::started   ? TypingConsent::allowed
                : start == PortalKeyboard::Start::refused ? TypingConsent::refused
                                                          : TypingConsent::notYet;
    return m_consent;
}

bool AtspiTyping::consentRemembered() const
{
    return m_portal && PortalKeyboard::remembered();
}

ElementRef AtspiTyping::keyboardTarget(qint32 pid)
{
    if (const auto focused = m_focused.constFind(pid); focused != m_focused.constEnd())
        return *focused;
    const ElementRef app = application(pid, lookupTimeoutMs);
    const AtspiElement* root = unwrap(app);
    if (!root)
        return nullptr;
    Requests requests(root->timeoutMs);
    int budget = focusSearchElements;
    GRef<AtspiAccessible> found = findFocusedEditable(requests, root->accessible, 0, budget);
    if (!found)
        return nullptr;
    return std::make_shared<AtspiElement>(found.release(), pid, root->timeoutMs);
}

// Inserts at the caret and reads the result back: "refused" when nothing arrived (so that the
// keyboard may try), "garbled" when something other than the text did.
AtspiTyping::Insertion AtspiTyping::insertInto(const ElementRef& element, const QString& text)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return Insertion::refused;
    Requests requests(target->timeoutMs);
    GRef<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(target->accessible));
    GRef<AtspiText> content(atspi_accessible_get_text_iface(target->accessible));
    if (!editable || !content)
        return Insertion::refused;
    const gint before = atspi_text_get_character_count(content.get(), requests.error());
    if (requests.failed())
        return Insertion::refused;
    gint caret = atspi_text_get_caret_offset(content.get(), requests.error());
    if (requests.failed() || caret < 0 || caret > before)
        caret = before;

    // AT-SPI offsets count characters; the inserted length is given in bytes, as toolkits read
    // it, so that no character is cut.
    const QByteArray utf8 = text.toUtf8();
    const gint length = gint(text.toUcs4().size());
    atspi_editable_text_insert_text(editable.get(), caret, utf8.constData(), gint(utf8.size()),
                                    requests.error());
    requests.failed(); // judged by what reads back, not by the answer

    const gint after = atspi_text_get_character_count(content.get(), requests.error());
    if (requests.failed())
        return Insertion::garbled;
    if (after == before)
        return Insertion::refused;
    const std::optional<QString> arrived = takeText(
        requests, atspi_text_get_text(content.get(), caret, caret + length, requests.error()));
    if (after != before + length || arrived != text)
        return Insertion::garbled;
    // The next piece of text goes after this one, wherever the toolkit left the caret.
    const gint end = atspi_text_get_caret_offset(content.get(), requests.error());
    if (requests.failed() || end != caret + length)
        atspi_text_set_caret_offset(content.get(), caret + length, requests.error());
    return Insertion::inserted;
}
