#include "whatsapp/web/WhatsAppWebSender.h"

#include "model/LinkText.h"
#include "model/TextMatch.h"
#include "whatsapp/web/WebAnchors.h"

#include <algorithm>
#include <QCoreApplication>
#include <QUrlQuery>

namespace {

const QString focusedAttribute = QStringLiteral("AXFocused");
const QString pressAction = QStringLiteral("AXPress");
const QString focusedState = QStringLiteral("focused");

constexpr quint16 textKey = 0;
constexpr quint16 returnKey = 36;
constexpr quint16 backspaceKey = 51;
constexpr quint16 endKey = 119;

} // namespace

WhatsAppWebSender::WhatsAppWebSender(QString address, Accessibility& accessibility, Clock& clock)
    : address(std::move(address)), m_accessibility(accessibility), m_clock(clock)
{}

std::optional<SendError> WhatsAppWebSender::send(const QString& text,
                                                 const std::optional<QString>& phone,
                                                 const std::optional<QString>& chatName)
{
    m_cleanup.reset();
    if (const std::optional<SendError> problem = openPage())
        return problem;
    if (!composerText().isEmpty())
        return SendError::composerBusy();
    // A person's name comes with their number only to recognise their chat, never to find it.
    if (phone ? phone->isEmpty() : !(chatName && !chatName->isEmpty()))
        return SendError::noTarget();
    if (text.isEmpty())
        return SendError::noText();
    return phone ? byPhone(text, *phone, chatName.value_or(QString()))
                 : byChatName(text, *chatName);
}

WaitingLook WhatsAppWebSender::look(const WaitingRow& row)
{
    if (openPage() || (!showsChat(row) && !openListed(row)))
        return WaitingLook::unseen;
    QList<WebPage::Outgoing> same = m_page->outgoing();
    same.removeIf([&](const WebPage::Outgoing& shown) { return shown.row != row.shown; });
    // Fewer than at the send: the one sent may be among those gone (scrolled away, deleted), and
    // an older one alike must not answer for it.
    if (same.size() < row.alike)
        return WaitingLook::unseen;
    bool unknown = false;
    for (const WebPage::Outgoing& shown : std::as_const(same)) {
        if (shown.tick == WebPage::Tick::pending)
            return WaitingLook::pending;
        unknown = unknown || shown.tick != WebPage::Tick::confirmed;
    }
    return unknown ? WaitingLook::unseen : WaitingLook::sent;
}

bool WhatsAppWebSender::showsChat(const WaitingRow& row)
{
    if (row.phone)
        return isRecipients(*row.phone, row.chatName.value_or(QString()));
    return row.chatName && TextMatch::equivalent(m_page->header(), *row.chatName);
}

// Only a chat the list shows under exactly one title is pressed.
bool WhatsAppWebSender::openListed(const WaitingRow& row)
{
    const QList<QString> titles = {row.chatName.value_or(QString()), row.phone.value_or(QString())};
    for (const QString& title : titles) {
        if (title.isEmpty())
            continue;
        const QList<ElementRef> rows = m_page->chatRows(title);
        if (rows.size() != 1)
            continue;
        if (const ElementRef target = m_page->pressTarget(rows.front()))
            m_accessibility.perform(target, pressAction);
        return settle([&] { return showsChat(row); });
    }
    return false;
}

std::optional<SendError> WhatsAppWebSender::pageProblem()
{
    return openPage();
}

// Finds the page and waits while it is still loading; the QR screen and the "use here" dialog
// are answers, not states to wait out.
std::optional<SendError> WhatsAppWebSender::openPage()
{
    m_page.reset();
    for (int poll = 0;; ++poll) {
        const auto found = WebPage::locate(m_accessibility, address);
        if (const SendError* error = std::get_if<SendError>(&found))
            return *error;
        WebPage page(m_accessibility, std::get<WebDocument>(found));
        switch (page.screen()) {
        case WebPage::Screen::chats:
        case WebPage::Screen::dialog:
            m_page.emplace(page);
            return std::nullopt;
        case WebPage::Screen::qrCode:
            return SendError::notLoggedIn();
        case WebPage::Screen::useHere:
            return SendError::openElsewhere();
        case WebPage::Screen::loading:
            break;
        }
        if (poll == pagePolls)
            return SendError::noAnswer();
        if (!wait(pollPause))
            return SendError::quit();
    }
}

std::optional<SendError> WhatsAppWebSender::byPhone(const QString& text, const QString& phone,
                                                    const QString& name)
{
    const QString link = address + QStringLiteral("/send?phone=") + phone +
                         QStringLiteral("&text=") + LinkText::encode(text);
    const std::optional<QUrl> url = LinkText::url(link);
    if (!url || !m_accessibility.openInBrowser(m_page->document().pid, *url, linkOpenSeconds))
        return SendError::unsupported(QCoreApplication::translate(
            "WhatsAppWebSender", "The browser showing WhatsApp Web did not take the chat's link."));

    // The link opens a new page, which the browser shows in place of the old one; the page may
    // rewrite its address at once, so the new page is told by being another document.
    const ElementRef before = m_page->document().element;
    std::optional<QString> otherChat;
    int otherSightings = 0;
    bool elsewhere = false;
    int overlaySightings = 0;
    for (int poll = 0; poll < pagePolls; ++poll) {
        if (!wait(pollPause))
            return SendError::quit();
        const auto found = WebPage::locate(m_accessibility, address);
        if (!std::holds_alternative<WebDocument>(found))
            continue;
        WebPage page(m_accessibility, std::get<WebDocument>(found));
        if (m_accessibility.same(page.document().element, before))
            continue;
        elsewhere = false;
        switch (page.screen()) {
        case WebPage::Screen::dialog:
            return SendError::invalidNumber(phone);
        case WebPage::Screen::useHere:
            // WhatsApp Web serves one tab: the new one may be the one told it is open elsewhere.
            // Taken over only when it is the tab the app opened, still at the link.
            if (!page.atSendLink(phone))
                return SendError::openElsewhere();
            elsewhere = true;
            // Pressed again only when a press went unheard for a while.
            if (overlaySightings++ % headerPolls == 0) {
                if (const ElementRef useHere = page.useHereButton())
                    m_accessibility.perform(useHere, pressAction);
            }
            continue;
        case WebPage::Screen::qrCode:
            return SendError::notLoggedIn();
        case WebPage::Screen::chats:
        case WebPage::Screen::loading:
            break;
        }
        m_page.emplace(page);
        const QString draft = composerText();
        if (draft.isEmpty() || !m_page->sendButton())
            continue;
        if (!TextMatch::equivalent(draft, text))
            return SendError::textMismatch();
        // The header may follow the draft by a moment; another chat for longer is an answer.
        if (!isRecipients(phone, name)) {
            otherChat = m_page->header();
            if (++otherSightings == headerPolls)
                return SendError::wrongChat(*otherChat);
            continue;
        }
        const std::optional<SendError> outcome = confirmAndSend(text, std::nullopt);
        // Once the message went out; a failed send leaves the tabs as they are for the user.
        if (!outcome)
            m_cleanup = closeReplaced();
        return outcome;
    }
    if (elsewhere)
        return SendError::openElsewhere();
    return otherChat ? SendError::wrongChat(*otherChat) : SendError::chatNotFound(phone);
}

// Closes the tabs the send link's tab replaced. Housekeeping: whatever happens here, the message
// was sent; what came of it is kept for the caller to read.
WebTabs::Cleanup WhatsAppWebSender::closeReplaced()
{
    WebTabs tabs(m_accessibility, m_page->document());
    const QList<BrowserTab> replaced = tabs.replaced();
    if (replaced.isEmpty())
        return {};
    tabs.close(replaced);
    qsizetype left = replaced.size();
    settle([&] { return (left = tabs.replaced().size()) == 0; });
    return {replaced.size(), std::max<qsizetype>(0, replaced.size() - left)};
}

// The open chat is this person's: the page's address holds their number, or its header names
// them or shows the number.
bool WhatsAppWebSender::isRecipients(const QString& phone, const QString& name)
{
    const QUrlQuery query{QUrl(m_page->document().url)};
    if (digits(query.queryItemValue(QStringLiteral("phone"))) == phone)
        return true;
    const QString header = m_page->header();
    if (!name.isEmpty() && TextMatch::equivalent(header, name))
        return true;
    return !header.isEmpty() && digits(header) == phone;
}

QString WhatsAppWebSender::digits(const QString& text)
{
    QString only;
    for (const QChar c : text) {
        if (c.isDigit())
            only += QString::number(c.digitValue());
    }
    return only;
}

std::optional<SendError> WhatsAppWebSender::byChatName(const QString& text, const QString& name)
{
    // A chat the list already shows is opened without keys; only one it does not needs the
    // search.
    QList<ElementRef> rows = m_page->chatRows(name);
    if (rows.isEmpty()) {
        if (const std::optional<SendError> problem = search(name))
            return problem;
        settle([&] { return !(rows = m_page->chatRows(name)).isEmpty(); });
    }
    if (rows.isEmpty())
        return stoppedOr(SendError::chatNotFound(name));
    if (rows.size() > 1)
        return SendError::severalChats(name);

    if (const ElementRef target = m_page->pressTarget(rows.front()))
        m_accessibility.perform(target, pressAction);
    QString shown;
    if (!settle([&] { return TextMatch::equivalent(shown = m_page->header(), name); }))
        return stoppedOr(SendError::wrongChat(shown));
    const ElementRef box = m_page->composer();
    if (!box)
        return SendError::chatNotFound(name);
    if (!composerText().isEmpty())
        return SendError::composerBusy();

    if (!focus(box))
        return stoppedOr(unfocused(SendError::textMismatch()));
    if (!type(m_page->document().pid, text))
        return stoppedOr(
            SendError::keysRefused(m_accessibility.keyRefusal(m_page->document().pid)));
    if (!settle([&] { return TextMatch::equivalent(composerText(), text); }))
        return stoppedOr(SendError::textMismatch());
    return confirmAndSend(text, name);
}

// Puts the name into the chat list's search field, replacing what a user left there.
std::optional<SendError> WhatsAppWebSender::search(const QString& name)
{
    const ElementRef field = m_page->searchField();
    if (!field)
        return SendError::chatNotFound(name);
    if (!focus(field))
        return stoppedOr(unfocused(SendError::chatNotFound(name)));
    const qint32 pid = m_page->document().pid;
    const QString left = m_page->readBack(field);
    if ((!left.isEmpty() && !erase(pid, left.toUcs4().size())) || !type(pid, name))
        return stoppedOr(SendError::keysRefused(m_accessibility.keyRefusal(pid)));
    // Keys are handled after they were sent; the list follows the field.
    settle([&] { return TextMatch::equivalent(m_page->readBack(field), name); });
    return std::nullopt;
}

// Keys go wherever the focus is: nothing is typed before the field is seen to have it.
bool WhatsAppWebSender::focus(const ElementRef& field)
{
    m_accessibility.setBoolean(field, focusedAttribute, true);
    if (!settle([&] { return m_accessibility.hasState(field, focusedState); }))
        return false;
    return wait(focusPause);
}

// Where keys go to the active window (Wayland), a page keeps no focus in a window that is not
// in front: that is why the field did not take it.
SendError WhatsAppWebSender::unfocused(SendError otherwise) const
{
    return m_accessibility.keysGoToActiveWindow() ? SendError::keysRefused(KeyRefusal::notInFront)
                                                  : std::move(otherwise);
}

bool WhatsAppWebSender::settle(const std::function<bool()>& done)
{
    for (int poll = 0; poll < settlePolls; ++poll) {
        if (!wait(pollPause))
            return false;
        if (done())
            return true;
    }
    return false;
}

bool WhatsAppWebSender::wait(double seconds)
{
    m_clock.sleep(seconds, m_stop);
    return !m_stop.stop_requested();
}

SendError WhatsAppWebSender::stoppedOr(SendError error) const
{
    return m_stop.stop_requested() ? SendError::quit() : std::move(error);
}

std::optional<SendError> WhatsAppWebSender::confirmAndSend(const QString& text,
                                                           const std::optional<QString>& chat)
{
    if (!TextMatch::equivalent(composerText(), text))
        return SendError::textMismatch();
    const ElementRef button = m_page->sendButton();
    if (!button)
        return SendError::notConfirmed();
    // An older message with the same text (yesterday's) must not confirm this one.
    const qsizetype before = showing(text).size();
    m_accessibility.perform(button, pressAction);
    std::optional<SendError> outcome = SendError::notConfirmed();
    for (int poll = 0; poll < settlePolls && outcome; ++poll) {
        // Send was pressed: when quitting, one last look tells what the page shows.
        const bool awake = wait(pollPause);
        outcome = confirmed(text, chat, before);
        if (!awake)
            break;
    }
    return outcome;
}

// Absent once the message shows as sent; otherwise what is still missing.
std::optional<SendError> WhatsAppWebSender::confirmed(const QString& text,
                                                      const std::optional<QString>& chat,
                                                      qsizetype before)
{
    if (!composerText().isEmpty())
        return SendError::notConfirmed();
    if (chat && !TextMatch::equivalent(m_page->header(), *chat))
        return SendError::wrongChat(m_page->header());
    const QList<WebPage::Outgoing> rows = showing(text);
    if (rows.size() <= before)
        return SendError::notConfirmed();
    switch (rows.back().tick) {
    case WebPage::Tick::confirmed:
        return std::nullopt;
    case WebPage::Tick::pending:
        // Kept so that a later look finds this row again, and not an older one like it.
        return SendError::stillPending(
            rows.back().row,
            int(std::count_if(rows.begin(), rows.end(), [&](const WebPage::Outgoing& row) {
                return row.row == rows.back().row;
            })));
    case WebPage::Tick::none:
    case WebPage::Tick::unknown:
        break;
    }
    return SendError::notConfirmed();
}

// The messages the user sent that show this text, oldest first.
QList<WebPage::Outgoing> WhatsAppWebSender::showing(const QString& text)
{
    QList<WebPage::Outgoing> rows = m_page->outgoing();
    rows.removeIf([&](const WebPage::Outgoing& row) { return !WebPage::shows(row.row, text); });
    return rows;
}

QString WhatsAppWebSender::composerText()
{
    const ElementRef box = m_page ? m_page->composer() : nullptr;
    const QString text = box ? m_page->readBack(box) : QString();
    // An empty editor still holds its empty paragraph's line break.
    return text == u"\n" ? QString() : text;
}

bool WhatsAppWebSender::type(qint32 pid, const QString& text)
{
    // Where keys go through the desktop, the text goes as one piece: the desktop may paste it
    // whole, and otherwise types it key by key itself.
    if (m_accessibility.keysGoToActiveWindow() && !text.isEmpty())
        return !m_stop.stop_requested() && stroke(pid, KeyEvent{textKey, true, text, false});
    for (const char32_t character : text.toUcs4()) {
        if (m_stop.stop_requested())
            return false;
        const KeyEvent event =
            character == U'\n' ? KeyEvent{returnKey, true, {}, true}
                               : KeyEvent{textKey, true, QString::fromUcs4(&character, 1), false};
        if (!stroke(pid, event))
            return false;
        if (!m_accessibility.keyboardHas(character))
            wait(lentKeyPause);
    }
    return true;
}

bool WhatsAppWebSender::erase(qint32 pid, qsizetype count)
{
    // Taking focus puts the caret at the start of the field.
    if (!stroke(pid, KeyEvent{endKey, true, {}, false}))
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_stop.stop_requested() || !stroke(pid, KeyEvent{backspaceKey, true, {}, false}))
            return false;
    }
    return true;
}

bool WhatsAppWebSender::stroke(qint32 pid, KeyEvent event)
{
    event.down = true;
    if (!m_accessibility.post(pid, event))
        return false;
    event.down = false;
    return m_accessibility.post(pid, event);
}
