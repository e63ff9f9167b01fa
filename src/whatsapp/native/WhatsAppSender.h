#pragma once

#include "model/Instant.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "whatsapp/SendError.h"

#include <functional>
#include <optional>
#include <QString>
#include <stop_token>

// Sends one finished text to one WhatsApp chat by driving the WhatsApp desktop application
// through the element interface and synthetic keys, without bringing it forward. After every
// action it reads the interface back; a send counts only when the message box held exactly the
// text, Send was pressed, and the box was seen empty afterwards.
//
// Every search walks the whole tree from the application element with a fresh six-second budget
// and stops below depth 41. A walk that runs out of time finds nothing and leaves `timedOut` set
// until the next send. Every wait goes through the clock and wakes once the stop token is
// requested (the app is quitting); a send not yet past pressing Send then gives up at once with
// SendError::quit. One sender serves one send job at a time, on the worker thread; it blocks that
// thread for seconds.
class WhatsAppSender {
public:
    using Visit = std::function<bool(const ElementRef&)>;

    static inline const QString whatsAppBundle = QStringLiteral("net.whatsapp.WhatsApp");
    static inline const QString businessBundle = QStringLiteral("net.whatsapp.WhatsAppSMB");

    static constexpr double walkBudgetSeconds = 6.0;
    // Children are read down to this depth: elements at 41 are still visited, nothing below.
    static constexpr int deepestOpenedDepth = 40;
    static constexpr double messagingTimeoutSeconds = 1.5;
    static constexpr double linkOpenSeconds = 5.0;

    WhatsAppSender(QString bundle, Accessibility& accessibility, Clock& clock);

    // Requested when the app quits.
    void setStop(std::stop_token stop) { m_stop = std::move(stop); }

    const QString bundle;
    Instant walkDeadline = Instant::distantFuture();
    bool timedOut = false;

    // Delivers `text` to the chat of `phone` when it is given and not empty, else to the chat
    // called `chatName`. Absent on success; otherwise the first thing that went wrong. An empty
    // text is refused: an empty box after Send would not show that anything went out.
    std::optional<SendError> send(const QString& text, const std::optional<QString>& phone,
                                  const std::optional<QString>& chatName);

    bool screenLocked() const;

    // The toolkit the send procedure is built from. Public so that its limits can be checked on
    // their own; only `send` uses them in the app.

    // Depth-first, pre-order, children in their order. Depth 0 starts a new budget. False when
    // `visit` stopped the walk or the budget ran out.
    bool walk(const ElementRef& element, int depth, const Visit& visit);
    QList<ElementRef> kids(const ElementRef& element);
    // The first element in walk order with that identifier (or for which `where` holds); null
    // when there is none or the walk ran out of time.
    ElementRef find(const ElementRef& root, const QString& identifier);
    ElementRef find(const ElementRef& root, const Visit& where);
    // The text in the open chat's message box; empty when the box is empty or missing.
    QString composer(const ElementRef& app);
    // The open chat's name as its header shows it; empty without a header.
    QString header(const ElementRef& app);
    // Types into the focused element of that process: 16 UTF-16 units per key event (a surrogate
    // pair never split), Shift+Return between lines, never a plain Return.
    void type(qint32 pid, const QString& text);
    std::optional<RunningApplication> running();

private:
    struct Search {
        ElementRef element;
        bool ranOut = false;
    };

    Search locate(const ElementRef& root, const Visit& where);
    std::optional<QString> boxText(const ElementRef& app);
    QString attribute(const ElementRef& element, const QString& name);
    QString value(const ElementRef& element);
    bool isButton(const ElementRef& element);
    void press(const ElementRef& element);
    void focus(const ElementRef& element);
    void stroke(qint32 pid, KeyEvent event, double pause);
    // A wait on the clock; false when it ended because the app is quitting.
    bool wait(double seconds);
    // `error`, or SendError::quit when the app is quitting (which is why it went wrong).
    SendError stoppedOr(SendError error) const;

    std::optional<SendError> byPhone(const QString& text, const QString& phone);
    std::optional<SendError> byChatName(const QString& text, const QString& name);
    std::optional<SendError> openChat(const QString& text, const QString& name,
                                      const ElementRef& chatRow);
    std::optional<SendError> typeIntoBox(const QString& text, const ElementRef& box);
    std::optional<SendError> confirmAndSend(const QString& text);
    void clearSearch();
    enum class Rows { any, searchResults };
    ElementRef row(const QString& name, Rows rows);
    void revealSearchField();
    bool typeIntoSearchField(const QString& name);
    ElementRef pollForResult(const QString& name);

    Accessibility& m_accessibility;
    Clock& m_clock;
    std::stop_token m_stop;
    ElementRef m_app;
    qint32 m_pid = 0;
};
