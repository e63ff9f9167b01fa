#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/AtspiTyping.h"

class QThread;

// The element interface over the desktop's accessibility bus (AT-SPI 2, through libatspi).
//
// Attributes map to AT-SPI as follows: "AXIdentifier" is the accessible id, "AXRole" is
// "AXButton" for a push button (other roles read as AT-SPI names them, e.g. "text"),
// "AXDescription" the accessible name, "AXHelp" the accessible description, "AXValue" the text
// content, "AXChildren" the children; writing "AXFocused" grabs focus; "AXPress" performs the
// first action named press, click or activate. A request that fails or outlasts the element's
// timeout reads as absent.
//
// Key events reach the target without bringing it forward (AtspiTyping). Web pages are asked
// through AtspiWebQueries.
//
// The application with an identifier is the one on the accessibility bus whose process carries
// that application id (see AtspiAppId). Trust is the bus's "IsEnabled" switch; the session lock
// is logind's LockedHint; links open with xdg-open.
//
// Usable from any thread: libatspi is process-wide and not thread-safe, so every call into it
// holds one lock, and none of its work is left to a GLib main loop (see AtspiBus).
class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

    bool isTrusted() const override;
    void askTrusted(QObject* context, std::function<void(bool trusted)> answer) override;
    void requestTrust() override;

    std::optional<RunningApplication> runningApplication(const QString& identifier) override;
    ElementRef applicationElement(qint32 pid, double timeoutSeconds) override;

    std::optional<QString> text(const ElementRef& element, const QString& attribute) override;
    std::optional<QList<ElementRef>> elements(const ElementRef& element,
                                              const QString& attribute) override;
    void setBoolean(const ElementRef& element, const QString& attribute, bool value) override;
    void perform(const ElementRef& element, const QString& action) override;
    bool pressable(const ElementRef& element) override;

    bool post(qint32 pid, const KeyEvent& event) override;
    KeyRefusal keyRefusal(qint32 pid) override;

    bool screenLocked() override;
    bool keysGoToActiveWindow() override { return m_typing.throughPortal(); }
    TypingConsent typingConsent() override { return m_typing.consent(); }
    bool typingRemembered() override { return m_typing.consentRemembered(); }
    // The portal's round trips run on a thread of their own: the dialog may wait minutes.
    void allowTyping(QObject* context, std::function<void(TypingConsent)> answer) override;

    void openWithoutActivating(const QUrl& link, double timeoutSeconds) override;

    QList<WebDocument> webDocuments() override;
    bool same(const ElementRef& a, const ElementRef& b) override;
    QList<ElementRef> matches(const ElementRef& root, const ElementQuery& query) override;
    std::optional<QString> objectAttribute(const ElementRef& element, const QString& name) override;
    bool hasState(const ElementRef& element, const QString& state) override;
    bool keyboardHas(char32_t character) override;
    bool openInBrowser(qint32 pid, const QUrl& link, double timeoutSeconds) override;
    QList<BrowserTab> browserTabs(const ElementRef& window) override;

private:
    AtspiTyping m_typing;
    // The one ask in progress, waited for on destruction (it uses m_typing).
    QThread* m_asking = nullptr;
};
