#pragma once

#include "model/WaitingRow.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "whatsapp/SendError.h"
#include "whatsapp/web/WebPage.h"
#include "whatsapp/web/WebTabs.h"

#include <functional>
#include <optional>
#include <QString>
#include <stop_token>

// Sends one finished text to one chat through WhatsApp Web in a browser: the web dialect of the
// send procedure, beside WhatsAppSender's native one. A person's chat opens through the send
// link (in the same browser), which leaves the text there as a draft; a group's through the chat
// list's search, after which the text is typed as keys, one character per event. Either way
// the message box is read back and Send is pressed only when it holds exactly the text; a send
// counts only when the box was then seen empty, the header named the chat, and the newest
// message sent showed the text with a status past "pending".
//
// Every wait goes through the clock and wakes once the stop token is requested (the app is
// quitting); a send not yet past pressing Send then gives up at once with SendError::quit, and
// one already past it takes one last look at the page. One sender serves one send job at a time,
// on the worker thread; it blocks that thread for seconds.
class WhatsAppWebSender {
public:
    static constexpr double pollPause = 0.25;
    // A page load (the send link opens a new one) may take this long.
    static constexpr int pagePolls = 120;
    // How long the page may take to follow an action (keys, a press) on a busy computer.
    static constexpr int settlePolls = 60;
    static constexpr double linkOpenSeconds = 5.0;
    // How many looks a chat opened by the link gets to show the person in its header.
    static constexpr int headerPolls = 8;
    static constexpr double focusPause = 0.4;
    // A character the keyboard map lacks is typed through a key lent to it; a browser reads the
    // changed map only after a while.
    static constexpr double lentKeyPause = 0.3;

    WhatsAppWebSender(QString address, Accessibility& accessibility, Clock& clock);

    // Requested when the app quits.
    void setStop(std::stop_token stop) { m_stop = std::move(stop); }

    // WhatsApp Web's address ("https://web.whatsapp.com" unless the setting says otherwise).
    const QString address;

    // As WhatsAppSender::send. Trust and the screen lock are the caller's to check first.
    std::optional<SendError> send(const QString& text, const std::optional<QString>& phone,
                                  const std::optional<QString>& chatName);

    // What the last send did with the tabs its send link replaced; absent when it opened no
    // link or did not send. Closing them never changes the send's outcome.
    const std::optional<WebTabs::Cleanup>& lastCleanup() const { return m_cleanup; }
    // A later look at a message a send left pending: the row is read where its chat is open, or
    // after pressing that chat in the list (never by keys, never by a link, which would load the
    // page anew). Reads only; nothing is typed.
    WaitingLook look(const WaitingRow& row);

    // The page the next send would use, or why there is none.
    std::optional<SendError> pageProblem();

    // Types into the focused element: one character per key event, Shift+Return between lines,
    // never a plain Return. False as soon as a key cannot be made (no X server, Wayland).
    bool type(qint32 pid, const QString& text);
    // Presses End, then Backspace so many times.
    bool erase(qint32 pid, qsizetype count);

private:
    std::optional<SendError> openPage();
    std::optional<SendError> byPhone(const QString& text, const QString& phone,
                                     const QString& name);
    bool isRecipients(const QString& phone, const QString& name);
    WebTabs::Cleanup closeReplaced();
    bool showsChat(const WaitingRow& row);
    bool openListed(const WaitingRow& row);
    static QString digits(const QString& text);
    std::optional<SendError> byChatName(const QString& text, const QString& name);
    std::optional<SendError> search(const QString& name);
    std::optional<SendError> confirmAndSend(const QString& text,
                                            const std::optional<QString>& chat);
    std::optional<SendError> confirmed(const QString& text, const std::optional<QString>& chat,
                                       qsizetype before);
    QList<WebPage::Outgoing> showing(const QString& text);
    QString composerText();
    bool stroke(qint32 pid, KeyEvent event);
    SendError unfocused(SendError otherwise) const;
    bool focus(const ElementRef& field);
    // Polls until `done` holds, for at most settlePolls polls; false when it never did.
    bool settle(const std::function<bool()>& done);
    // A wait on the clock; false when it ended because the app is quitting.
    bool wait(double seconds);
    // `error`, or SendError::quit when the app is quitting (which is why it went wrong).
    SendError stoppedOr(SendError error) const;

    Accessibility& m_accessibility;
    Clock& m_clock;
    std::stop_token m_stop;
    std::optional<WebPage> m_page;
    std::optional<WebTabs::Cleanup> m_cleanup;
};
