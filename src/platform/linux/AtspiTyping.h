#pragma once

#include "platform/Accessibility.h"

#include <memory>
#include <QHash>
#include <QSet>

class AtspiXKeyboard;

// Key events for a process, delivered without bringing it forward: text is inserted into the
// element it was last told to focus (or, failing that, its focused editable element) and read
// back; only when that element takes no text are the keys typed with XTest, after focusing the
// target's window. Shift+Return is a line break; Return, Backspace and End are real keys.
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

private:
    enum class Insertion { inserted, refused, garbled };

    bool insert(qint32 pid, const QString& text);
    Insertion insertInto(const ElementRef& element, const QString& text);
    ElementRef keyboardTarget(qint32 pid);

    QHash<qint32, ElementRef> m_focused;
    // Processes whose focused element refused inserted text: they get keys until they are told
    // to focus again (mixing the two would race, keys arriving later than insertions).
    QSet<qint32> m_keysOnly;
    std::unique_ptr<AtspiXKeyboard> m_keyboard;
};
