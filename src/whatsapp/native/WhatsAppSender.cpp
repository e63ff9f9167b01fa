/*
 * Sends a text by pressing elements and posting key events, reading the interface back to decide
 * how to go on. A send checks its preconditions, then takes the link route for a number or the
 * chat list and search for a name. Both routes end in confirmAndSend, the one place that presses
 * Send. The process id, application element and time-out flag are set at the start of a send, and
 * the route methods rely on them.
 */
#include "whatsapp/native/WhatsAppSender.h"

#include "model/LinkText.h"
#include "model/TextMatch.h"
#include "whatsapp/native/NativeAnchors.h"

#include <algorithm>

namespace {

using namespace NativeAnchors;

const QString identifierAttribute = QStringLiteral("AXIdentifier");
const QString roleAttribute = QStringLiteral("AXRole");
const QString descriptionAttribute = QStringLiteral("AXDescription");
const QString helpAttribute = QStringLiteral("AXHelp");
const QString valueAttribute = QStringLiteral("AXValue");
const QString childrenAttribute = QStringLiteral("AXChildren");
const QString focusedAttribute = QStringLiteral("AXFocused");
const QString pressAction = QStringLiteral("AXPress");

constexpr qsizetype chunkUnits = 16;
constexpr quint16 textKey = 0;
constexpr quint16 returnKey = 36;

constexpr double chunkPause = 0.025;
constexpr double lineBreakPause = 0.040;
constexpr double pollPause = 0.25;
constexpr double clearPause = 0.6;
constexpr double beforeSearchAttempt = 0.7;
constexpr double searchFocusPause = 0.4;
constexpr double searchTypedPause = 0.9;
constexpr double chatOpenPause = 0.9;
constexpr double boxFocusPause = 0.5;
constexpr double boxTypedPause = 0.8;
constexpr double afterSendPause = 0.8;

// With the poll pause of 0.25 s this is 10 s of waiting, plus the time the tree walks take.
constexpr int phonePolls = 40;
constexpr int searchAttempts = 4;
constexpr int resultPolls = 8;
constexpr int typingAttempts = 3;

// Cuts one line into key-event strings; a chunk that is not the last never ends on a high
// surrogate, so no character is split across two events.
QStringList chunks(const QString& line)
{
    QStringList result;
    for (qsizetype start = 0; start < line.size();) {
        qsizetype length = std::min(chunkUnits, line.size() - start);
        // A 20-unit line whose unit 15 is a high surrogate gives chunks of 15 and 5 units, not 16
        // and 4. Only a full chunk can be shortened, so the loop still advances by at least 15.
        if (start + length < line.size() && line[start + length - 1].isHighSurrogate())
            --length;
        result << line.sliced(start, length);
        start += length;
    }
    return result;
}

} // namespace

WhatsAppSender::WhatsAppSender(QString bundle, Accessibility& accessibility, Clock& clock)
    : bundle(std::move(bundle)), m_accessibility(accessibility), m_clock(clock)
{}

// The send procedure.

std::optional<SendError> WhatsAppSender::send(const QString& text,
                                              const std::optional<QString>& phone,
                                              const std::optional<QString>& chatName)
{
    if (!m_accessibility.isTrusted())
        return SendError::noPermission();
    if (screenLocked())
        return SendError::screenLocked();
    const std::optional<RunningApplication> instance = running();
    if (!instance)
        return SendError::notRunning();
    m_pid = instance->pid;
    m_app = m_accessibility.applicationElement(m_pid, messagingTimeoutSeconds);
    // The flag is sticky within a send and byPhone gives up on it, so a value left from an earlier
    // send must not survive.
    timedOut = false;
    if (!composer(m_app).isEmpty())
        return SendError::composerBusy();

    // A number, when there is one, is the route; a person's name beside it is never searched.
    if (phone ? phone->isEmpty() : !(chatName && !chatName->isEmpty()))
        return SendError::noTarget();
    // Pressing Send on an empty box sends nothing, yet leaves it empty as a real send would.
    if (text.isEmpty())
        return SendError::noText();
    // The chosen route has a non-empty value by now. A number that is present but empty was
    // refused above, even with a chat name beside it.
    return phone ? byPhone(text, *phone) : byChatName(text, *chatName);
}

std::optional<SendError> WhatsAppSender::byPhone(const QString& text, const QString& phone)
{
    // The link carries the text, so nothing is typed on this route; the polls below wait for it to
    // turn up in the box.
    const QString link = QStringLiteral("whatsapp://send?phone=") + phone +
                         QStringLiteral("&text=") + LinkText::encode(text);
    if (const std::optional<QUrl> url = LinkText::url(link))
        m_accessibility.openWithoutActivating(*url, linkOpenSeconds);

    for (int poll = 0; poll < phonePolls; ++poll) {
        if (!wait(pollPause))
            return SendError::quit();
        // No text was seen in the box before the link was opened, so finding exactly this text is
        // the sign that the link took effect.
        if (TextMatch::equivalent(composer(m_app), text) && find(m_app, sendButtonId))
            return confirmAndSend(text);
        // Once a walk has run out of time, each further poll could cost another full budget, so
        // the send stops here instead of using up its polls.
        if (timedOut)
            return SendError::noAnswer();
    }
    return SendError::chatNotFound(phone);
}

std::optional<SendError> WhatsAppSender::byChatName(const QString& text, const QString& name)
{
    clearSearch();
    // A chat that is already listed is opened without touching the search field.
    if (const ElementRef listed = row(name, Rows::any))
        return openChat(text, name, listed);

    revealSearchField();
    if (!typeIntoSearchField(name)) {
        clearSearch();
        // A false result means either that the attempts were used up or that the app is quitting;
        // stoppedOr tells the two apart.
        return stoppedOr(SendError::chatNotFound(name));
    }
    const ElementRef result = pollForResult(name);
    if (!result) {
        clearSearch();
        return stoppedOr(SendError::chatNotFound(name));
    }
    return openChat(text, name, result);
}

std::optional<SendError> WhatsAppSender::openChat(const QString& text, const QString& name,
                                                  const ElementRef& chatRow)
{
    press(chatRow);
    if (!wait(chatOpenPause))
        return SendError::quit();
    // The press reports nothing, so the header is what shows which chat is open. Without a header
    // the name reads as empty and the send ends as wrongChat.
    const QString shown = header(m_app);
    if (!TextMatch::equivalent(shown, name)) {
        clearSearch();
        return SendError::wrongChat(shown);
    }
    const ElementRef box = find(m_app, composerId);
    if (!box)
        return SendError::chatNotFound(name);
    // The check in send saw the chat that was open then. The press may have switched chats, and
    // this one can hold a draft of its own.
    if (!composer(m_app).isEmpty()) {
        clearSearch();
        return SendError::composerBusy();
    }
    return typeIntoBox(text, box);
}

// Types up to three times, but retries only while the box still reads as empty, as when the keys
// did not reach it. The loop has no condition because the third attempt always returns.
std::optional<SendError> WhatsAppSender::typeIntoBox(const QString& text, const ElementRef& box)
{
    press(box);
    for (int attempt = 1;; ++attempt) {
        focus(box);
        if (!wait(boxFocusPause))
            return SendError::quit();
        // On a stop, type returns early without saying so; the wait after it then returns false,
        // and the send ends as quit.
        type(m_pid, text);
        if (!wait(boxTypedPause))
            return SendError::quit();
        if (TextMatch::equivalent(composer(m_app), text))
            return confirmAndSend(text);
        // Part or other text arrived: typing again would only add to it, so it is left there.
        if (!composer(m_app).isEmpty() || attempt == typingAttempts)
            return SendError::notConfirmed();
        press(box);
    }
}

std::optional<SendError> WhatsAppSender::confirmAndSend(const QString& text)
{
    // The box is read again right before the press, so that text changed since the caller's check
    // is not sent.
    if (!TextMatch::equivalent(composer(m_app), text))
        return SendError::notConfirmed();
    const ElementRef sendButton = find(m_app, sendButtonId);
    if (!sendButton)
        return SendError::notConfirmed();
    // From here on the result is success or notConfirmed, never quit: the message may already have
    // left.
    press(sendButton);
    // Send was pressed: even when quitting, the box is read once for what it shows.
    wait(afterSendPause);
    // This uses boxText and not composer, which would turn a read that ran out of time into an
    // empty string and so into a success.
    const std::optional<QString> left = boxText(m_app);
    clearSearch();
    // A box that could not be read in time has not been seen empty.
    if (!left || !left->isEmpty())
        return SendError::notConfirmed();
    return std::nullopt;
}

// Returns at once when no clear button is found, so callers need not know whether a search is
// open.
void WhatsAppSender::clearSearch()
{
    const ElementRef clear = find(m_app, searchClearId);
    if (!clear)
        return;
    press(clear);
    wait(clearPause);
}

ElementRef WhatsAppSender::row(const QString& name, Rows rows)
{
    return find(m_app, [&](const ElementRef& element) {
        // The role is tested first, which spares the further attribute requests for elements that
        // are not buttons. The identifier is asked for only when the row must be a search result.
        return isButton(element) &&
               TextMatch::equivalent(attribute(element, descriptionAttribute), name) &&
               attribute(element, helpAttribute).contains(openChatHelp) &&
               (rows == Rows::any ||
                TextMatch::equivalent(attribute(element, identifierAttribute), searchResultId));
    });
}

// The chat list's navigation bar holds, beside its new-chat button, an unlabelled button that
// makes the search field available.
void WhatsAppSender::revealSearchField()
{
    // The bar's identifier alone is not enough: the new-chat button must be among its direct
    // children, which singles out the chat list's bar.
    const ElementRef bar = find(m_app, [&](const ElementRef& element) {
        if (!TextMatch::equivalent(attribute(element, identifierAttribute), navigationBarId))
            return false;
        const QList<ElementRef> children = kids(element);
        return std::any_of(children.begin(), children.end(), [&](const ElementRef& child) {
            return TextMatch::equivalent(attribute(child, identifierAttribute), newChatButtonId);
        });
    });
    if (!bar)
        return;
    for (const ElementRef& child : kids(bar)) {
        // The wanted button has no name to match, so it is known by having neither description nor
        // identifier; the first such child is pressed.
        if (isButton(child) && attribute(child, descriptionAttribute).isEmpty() &&
            attribute(child, identifierAttribute).isEmpty()) {
            press(child);
            return;
        }
    }
}

// The field is not cleared between attempts: what an earlier attempt left in it stays.
bool WhatsAppSender::typeIntoSearchField(const QString& name)
{
    for (int attempt = 0; attempt < searchAttempts; ++attempt) {
        if (!wait(beforeSearchAttempt))
            return false;
        const ElementRef field = find(m_app, searchFieldId);
        // A missing field uses up an attempt, but the pause at the top of the loop gives it time
        // to appear.
        if (!field)
            continue;
        press(field);
        focus(field);
        if (!wait(searchFocusPause))
            return false;
        type(m_pid, name);
        if (!wait(searchTypedPause))
            return false;
        // The field is looked up afresh, so the check reads what the interface holds after typing
        // and not an element found before it.
        const ElementRef typed = find(m_app, searchFieldId);
        if (typed && TextMatch::equivalent(value(typed), name))
            return true;
    }
    return false;
}

// Waits up to 2 s in all (8 polls of 0.25 s), besides the walks. Null means no result or a stop,
// which the caller separates with stoppedOr.
ElementRef WhatsAppSender::pollForResult(const QString& name)
{
    for (int poll = 0; poll < resultPolls; ++poll) {
        if (!wait(pollPause))
            return nullptr;
        if (const ElementRef result = row(name, Rows::searchResults))
            return result;
    }
    return nullptr;
}

// The toolkit.

bool WhatsAppSender::screenLocked() const
{
    return m_accessibility.screenLocked();
}

bool WhatsAppSender::walk(const ElementRef& element, int depth, const Visit& visit)
{
    // The deadline is a member shared by the whole recursion. A visitor must therefore not start a
    // search of its own, as that would reset the budget of the walk it runs in.
    if (depth == 0)
        walkDeadline = m_clock.now() + walkBudgetSeconds;
    // Time is checked between elements, so a slow request can carry a walk past its budget before
    // this notices.
    if (m_clock.now() > walkDeadline) {
        timedOut = true;
        return false;
    }
    if (!visit(element))
        return false;
    if (depth > deepestOpenedDepth)
        return true;
    for (const ElementRef& child : kids(element)) {
        if (!walk(child, depth + 1, visit))
            return false;
    }
    return true;
}

QList<ElementRef> WhatsAppSender::kids(const ElementRef& element)
{
    if (!element)
        return {};
    // A failed read looks like an element without children: the walk passes over that subtree and
    // goes on.
    return m_accessibility.elements(element, childrenAttribute).value_or(QList<ElementRef>());
}

ElementRef WhatsAppSender::find(const ElementRef& root, const QString& identifier)
{
    return locate(root,
                  [&](const ElementRef& element) {
                      return TextMatch::equivalent(attribute(element, identifierAttribute),
                                                   identifier);
                  })
        .element;
}

ElementRef WhatsAppSender::find(const ElementRef& root, const Visit& where)
{
    return locate(root, where).element;
}

WhatsAppSender::Search WhatsAppSender::locate(const ElementRef& root, const Visit& where)
{
    Search search;
    const bool completed = walk(root, 0, [&](const ElementRef& element) {
        if (!where(element))
            return true;
        search.element = element;
        return false;
    });
    // walk returns false both when the visitor stopped it and when time ran out. Only a false with
    // no element found is a time-out; a completed walk without a match leaves both fields unset.
    search.ranOut = !completed && !search.element;
    return search;
}

// Reads a time-out, a missing box and an empty box alike as empty text. Where the difference
// matters, call boxText.
QString WhatsAppSender::composer(const ElementRef& app)
{
    return boxText(app).value_or(QString());
}

// The message box's text, empty when there is no box; absent when the search for it ran out of
// time, so that a slow answer is never taken for an emptied box.
std::optional<QString> WhatsAppSender::boxText(const ElementRef& app)
{
    const Search box = locate(app, [&](const ElementRef& element) {
        return TextMatch::equivalent(attribute(element, identifierAttribute), composerId);
    });
    if (box.ranOut)
        return std::nullopt;
    return box.element ? value(box.element) : QString();
}

QString WhatsAppSender::header(const ElementRef& app)
{
    const ElementRef button = find(app, headerId);
    return button ? attribute(button, descriptionAttribute) : QString();
}

void WhatsAppSender::type(qint32 pid, const QString& text)
{
    // Empty lines are kept: "a\n\nb" splits into "a", "" and "b", which types a, two line breaks,
    // then b. An empty line has no chunks and adds only its break.
    const QStringList lines = text.split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        for (const QString& chunk : chunks(lines[line])) {
            // Checked before each chunk so that a long text stops soon after quitting begins,
            // leaving part of it typed.
            if (m_stop.stop_requested())
                return;
            stroke(pid, KeyEvent{textKey, true, chunk, false}, chunkPause);
        }
        if (line + 1 < lines.size())
            stroke(pid, KeyEvent{returnKey, true, {}, true}, lineBreakPause);
    }
}

// Key down, pause, key up, pause. An event that cannot be made is skipped; its pause is kept.
void WhatsAppSender::stroke(qint32 pid, KeyEvent event, double pause)
{
    event.down = true;
    m_accessibility.post(pid, event);
    // The result is ignored on purpose: the key-up below must follow even when the app is
    // quitting, or the key would stay down.
    wait(pause);
    event.down = false;
    m_accessibility.post(pid, event);
    wait(pause);
}

bool WhatsAppSender::wait(double seconds)
{
    m_clock.sleep(seconds, m_stop);
    // The token is asked after the sleep, so a stop requested before or during the wait gives
    // false.
    return !m_stop.stop_requested();
}

SendError WhatsAppSender::stoppedOr(SendError error) const
{
    return m_stop.stop_requested() ? SendError::quit() : std::move(error);
}

std::optional<RunningApplication> WhatsAppSender::running()
{
    // Looked up on each call and not cached, so an application started or closed between sends is
    // noticed.
    return m_accessibility.runningApplication(bundle);
}

// Attribute reads: a failed request is an absent value, and absent reads as empty.

QString WhatsAppSender::attribute(const ElementRef& element, const QString& name)
{
    return TextMatch::normalised(element ? m_accessibility.text(element, name).value_or(QString())
                                         : QString());
}

QString WhatsAppSender::value(const ElementRef& element)
{
    // Unlike attribute, this returns the text without normalising it; callers compare it through
    // TextMatch::equivalent.
    return m_accessibility.text(element, valueAttribute).value_or(QString());
}

bool WhatsAppSender::isButton(const ElementRef& element)
{
    return TextMatch::equivalent(attribute(element, roleAttribute), buttonRole);
}

void WhatsAppSender::press(const ElementRef& element)
{
    // Nothing is reported back: a caller that needs to know the effect reads the interface
    // afterwards.
    m_accessibility.perform(element, pressAction);
}

void WhatsAppSender::focus(const ElementRef& element)
{
    m_accessibility.setBoolean(element, focusedAttribute, true);
}
