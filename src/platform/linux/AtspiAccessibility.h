#pragma once

#include "platform/Accessibility.h"

#include <memory>
#include <QHash>
#include <QSet>

class AtspiXKeyboard;

// The element interface over the desktop's accessibility bus (AT-SPI 2, through libatspi).
//
// Attributes map to AT-SPI as follows: "AXIdentifier" is the accessible id, "AXRole" is
// "AXButton" for a push button (other roles read as AT-SPI names them, e.g. "text"),
// "AXDescription" the accessible name, "AXHelp" the accessible description, "AXValue" the text
// content, "AXChildren" the children; writing "AXFocused" grabs focus; "AXPress" performs the
// first action named press, click or activate. A request that fails or outlasts the element's
// timeout reads as absent.
//
// Key events reach the target without bringing it forward: text is inserted into the element it
// was last told to focus (or, failing that, its focused editable element) and read back; only
// when that element takes no text are the keys typed with XTest, after focusing the target's
// window. Shift+Return is a line break.
//
// Web pages: the documents (role "document web") of every application, with their address from
// the document attribute "URI" (Chromium) or "DocURL" (Firefox); the HTML id and class are
// object attributes. Searches inside a page use the Collection interface, which the browser
// answers in one request (an attribute rule works only with MATCH_ANY, so that is used).
//
// The application with an identifier is the one on the accessibility bus whose process carries
// that application id (see AtspiAppId). Trust is the bus's "IsEnabled" switch; the session lock
// is logind's LockedHint; links open with xdg-open.
//
// Usable from any thread: libatspi is process-wide and not thread-safe, so every call into it
// holds one lock, and none of its work is left to a GLib main loop (see the .cpp).
class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

    bool isTrusted() const override;
    void requestTrust() override;

    std::optional<RunningApplication> runningApplication(const QString& identifier) override;
    ElementRef applicationElement(qint32 pid, double timeoutSeconds) override;

    std::optional<QString> text(const ElementRef& element, const QString& attribute) override;
    std::optional<QList<ElementRef>> elements(const ElementRef& element,
                                              const QString& attribute) override;
    void setBoolean(const ElementRef& element, const QString& attribute, bool value) override;
    void perform(const ElementRef& element, const QString& action) override;

    bool post(qint32 pid, const KeyEvent& event) override;

    bool screenLocked() override;

    void openWithoutActivating(const QUrl& link, double timeoutSeconds) override;

    QList<WebDocument> webDocuments() override;
    QList<ElementRef> matches(const ElementRef& root, const ElementQuery& query) override;
    std::optional<QString> objectAttribute(const ElementRef& element, const QString& name) override;
    bool hasState(const ElementRef& element, const QString& state) override;
    bool keyboardHas(char32_t character) override;
    bool openInBrowser(qint32 pid, const QUrl& link, double timeoutSeconds) override;

private:
    enum class Insertion { inserted, refused, garbled };

    bool insert(qint32 pid, const QString& text);
    Insertion insertInto(const ElementRef& element, const QString& text);
    ElementRef keyboardTarget(qint32 pid);

    // The element each process was last told to focus: where its key events go.
    QHash<qint32, ElementRef> m_focused;
    // Processes whose focused element refused inserted text: they get keys until they are told
    // to focus again (mixing the two would race, keys arriving later than insertions).
    QSet<qint32> m_keysOnly;
    std::unique_ptr<AtspiXKeyboard> m_keyboard;
};
