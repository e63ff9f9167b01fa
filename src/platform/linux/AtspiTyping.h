#pragma once

#include "platform/Accessibility.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QSet>

class AtspiXKeyboard;
class PortalKeyboard;

// Key events for a process, delivered without bringing it forward: text is inserted into the
// element it was last told to focus (or, failing that, its focused editable element) and read
// back; only when that element takes no text are the keys typed: with XTest on X11, after
// focusing the target's window; on Wayland through the desktop portal (PortalKeyboard), and
// only while the target's window is the active one and the element holds the focus, checked
// before and after every burst of keys; where the portal shares its clipboard, text is pasted.
// Shift+Return is a line break; Return, Backspace and End are real keys.
class AtspiTyping {
public:
    AtspiTyping();
    ~AtspiTyping();
    AtspiTyping(const AtspiTyping&) = delete;
    AtspiTyping& operator=(const AtspiTyping&) = delete;

    // The element that process was told to focus: where its key events go from now on.
    void focused(qint32 pid, const ElementRef& element);
    bool post(qint32 pid, const KeyEvent& event);
    bool keyboardHas(char32_t character);
    KeyRefusal refusal(qint32 pid);
    // Whether keys go through the desktop portal (a Wayland session).
    bool throughPortal() const { return m_portal != nullptr; }
    // Asks the desktop for its keyboard now, while the user is there (the portal's dialog); the
    // session stays open for the life of the process. A send never asks: without that session
    // it types nothing (KeyRefusal::notAllowedYet), since a dialog nobody answers loses the
    // message anyway.
    TypingConsent allowKeys(int timeoutMs);
    TypingConsent consent() const { return m_consent; }
    bool consentRemembered() const;

private:
    enum class Insertion { inserted, refused, garbled };

    bool insert(qint32 pid, const QString& text);
    Insertion insertInto(const ElementRef& element, const QString& text);
    ElementRef keyboardTarget(qint32 pid);
    bool typeKeys(qint32 pid, const QString& text);
    bool portalText(qint32 pid, const QString& text);
    std::optional<int> characters(qint32 pid);
    bool changes(qint32 pid, int before);
    bool portalKeys(qint32 pid, const std::function<bool(PortalKeyboard&)>& keys);
    bool inFront(qint32 pid);
    bool backInFront(qint32 pid);
    bool refuse(qint32 pid, KeyRefusal why);

    QHash<qint32, ElementRef> m_focused;
    // Processes whose focused element refused inserted text: they get keys until they are told
    // to focus again (mixing the two would race, keys arriving later than insertions).
    QSet<qint32> m_keysOnly;
    QHash<qint32, KeyRefusal> m_refusals;
    std::unique_ptr<AtspiXKeyboard> m_keyboard;
    // Held for the portal's whole round trips, never with the bus lock inside a dialog.
    std::mutex m_portalMutex;
    std::unique_ptr<PortalKeyboard> m_portal;
    std::atomic<TypingConsent> m_consent;
};
