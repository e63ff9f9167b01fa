/*
 * Plays a messaging application as a tree of elements whose attributes and children are worked out
 * from the current state at each read. Links, presses, focus changes and keys alter that state:
 * the open chat, the search query, the focused field and the drafts. Reads of text and children
 * first move the virtual clock, and most actions are recorded as events before they take effect.
 * Nodes hold little more than a kind and a chat index, so one node can show something else after
 * the state changes.
 */
#include "support/SimulatedWhatsApp.h"

#include <QUrlQuery>

namespace Support {

namespace {

// The constructor makes one node for each value from the first up to gone, so gone must stay last.
// Chat rows get further nodes, one per chat, and added elements are further nodes of kind fixed.
enum class Kind {
    application,
    window,
    toolbar,
    toolbarButton,
    sidebar,
    navigationBar,
    title,
    filterButton,
    newChatButton,
    searchButton,
    searchField,
    searchClear,
    chatList,
    chatRow,
    resultRow,
    conversation,
    header,
    box,
    sendButton,
    fixed,
    gone,
};

const QString button = QStringLiteral("AXButton");
const QString rowHelp = QStringLiteral("Click to open chat");
constexpr QChar mark(0x200E);

// Puts a mark before the text, one in the middle and two at the end: "Send" becomes mark, "Se",
// mark, "nd", mark, mark. A plain comparison with the unmarked identifier then fails.
QString withMarks(const QString& identifier)
{
    const qsizetype half = identifier.size() / 2;
    return mark + identifier.left(half) + mark + identifier.mid(half) + mark + mark;
}

std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Both sides are brought to composed form, so an "é" typed as one character also finds a name that
// stores it as "e" plus a combining accent.
bool nameMatches(const QString& name, const QString& query)
{
    return name.normalized(QString::NormalizationForm_C)
        .contains(query.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

} // namespace

// The chat index is -1 except on rows. The attributes in fixed are read for kind fixed alone,
// while extra holds the children a test added and can be filled on a node of any kind.
struct SimulatedWhatsApp::Node final : Element {
    Node(Kind kind, int chat = -1, Attributes fixed = {})
        : kind(kind), chat(chat), fixed(std::move(fixed))
    {}
    Kind kind;
    int chat;
    Attributes fixed;
    QList<ElementRef> extra;
};

// The order of the fields matters, because shown() fills them by position. An attribute left out
// is absent, which differs from one that is present but empty.
struct SimulatedWhatsApp::Shown {
    std::optional<QString> identifier = std::nullopt;
    std::optional<QString> role = std::nullopt;
    std::optional<QString> description = std::nullopt;
    std::optional<QString> help = std::nullopt;
    std::optional<QString> value = std::nullopt;
};

// Gives null for an empty reference or an element of another type; the interface methods then
// answer with nothing or do nothing.
SimulatedWhatsApp::Node* SimulatedWhatsApp::asNode(const ElementRef& element)
{
    return dynamic_cast<Node*>(element.get());
}

SimulatedWhatsApp::SimulatedWhatsApp(VirtualClock& clock, QString bundle)
    : m_clock(clock), m_bundle(std::move(bundle))
{
    // These nodes live as long as the simulation, so repeated reads return the same elements and
    // keep what a test added to them.
    for (int kind = 0; kind <= int(Kind::gone); ++kind)
        m_nodes.insert(kind, std::make_shared<Node>(Kind(kind)));
}

SimulatedWhatsApp::~SimulatedWhatsApp() = default;

// Driving it from a test.

void SimulatedWhatsApp::open(const QString& chatName)
{
    // A name that matches no chat leaves no chat open.
    m_open = indexOf(chatName);
}

void SimulatedWhatsApp::search(const QString& query)
{
    // Sets the state directly: no event is recorded and the focus stays where it was.
    m_searchShown = true;
    m_query = query;
}

SimulatedWhatsApp::Chat& SimulatedWhatsApp::chat(const QString& name)
{
    // The name must belong to a chat in the list, since the index is used unchecked. The reference
    // holds only until the list is changed.
    return chats[*indexOf(name)];
}

std::optional<QString> SimulatedWhatsApp::openChat() const
{
    if (!m_open)
        return std::nullopt;
    return chats[*m_open].name;
}

QString SimulatedWhatsApp::box() const
{
    return m_open ? chats[*m_open].draft : QString();
}

ElementRef SimulatedWhatsApp::application() const
{
    return m_nodes.value(int(Kind::application));
}

ElementRef SimulatedWhatsApp::add(const ElementRef& parent, const Attributes& attributes)
{
    auto node = std::make_shared<Node>(Kind::fixed, -1, attributes);
    // The parent must be a node of this simulation; its list keeps the new element alive.
    asNode(parent)->extra << node;
    return node;
}

// The element interface.

bool SimulatedWhatsApp::isTrusted() const
{
    return knobs.trusted;
}

void SimulatedWhatsApp::requestTrust()
{
    knobs.trusted = true;
}

std::optional<RunningApplication> SimulatedWhatsApp::runningApplication(const QString& identifier)
{
    if (!knobs.running || identifier != m_bundle)
        return std::nullopt;
    return RunningApplication{pid};
}

ElementRef SimulatedWhatsApp::applicationElement(qint32 processId, double timeoutSeconds)
{
    m_messagingTimeout = timeoutSeconds;
    // Another process id gets the gone node, which has no attributes and answers a request for
    // children with nullopt rather than an empty list.
    return m_nodes.value(int(processId == pid ? Kind::application : Kind::gone));
}

std::optional<QString> SimulatedWhatsApp::text(const ElementRef& element, const QString& attribute)
{
    answer();
    const Node* node = asNode(element);
    if (!node)
        return std::nullopt;
    // Taken before the read is recorded, so a change that onEvent makes during a value read shows
    // up in the next read, not in this one.
    const Shown attributes = shown(*node);
    if (attribute == u"AXIdentifier") {
        if (attributes.identifier && knobs.marksInIdentifiers)
            return withMarks(*attributes.identifier);
        return attributes.identifier;
    }
    if (attribute == u"AXRole")
        return attributes.role;
    if (attribute == u"AXDescription")
        return attributes.description;
    if (attribute == u"AXHelp")
        return attributes.help;
    if (attribute == u"AXValue") {
        record(QStringLiteral("read ") + label(*node));
        return attributes.value;
    }
    return std::nullopt;
}

std::optional<QList<ElementRef>> SimulatedWhatsApp::elements(const ElementRef& element,
                                                             const QString& attribute)
{
    answer();
    const Node* node = asNode(element);
    // An element without children still gives an empty list; nullopt means that the element or the
    // attribute is not there.
    if (!node || node->kind == Kind::gone || attribute != u"AXChildren")
        return std::nullopt;
    return children(*node);
}

void SimulatedWhatsApp::setBoolean(const ElementRef& element, const QString& attribute, bool value)
{
    const Node* node = asNode(element);
    if (!node || attribute != u"AXFocused" || !value)
        return;
    // Recorded before the focus moves, so onEvent can still change the typing knobs for the round
    // that starts below. A field that is hidden or not writable records the event but takes no
    // focus.
    record(QStringLiteral("focus ") + label(*node));
    if (node->kind == Kind::searchField && m_searchShown)
        focus(Field::search, knobs.searchTyping);
    if (node->kind == Kind::box && m_open && chats[*m_open].writable)
        focus(Field::box, knobs.boxTyping);
}

void SimulatedWhatsApp::perform(const ElementRef& element, const QString& action)
{
    const Node* node = asNode(element);
    if (!node || action != u"AXPress")
        return;
    record(QStringLiteral("press ") + label(*node));
    switch (node->kind) {
    case Kind::searchButton:
        m_searchShown = true;
        break;
    // With the query gone the chat list shows its listed chats again.
    case Kind::searchClear:
        m_searchShown = false;
        m_query.clear();
        m_focused = Field::none;
        break;
    case Kind::chatRow:
    case Kind::resultRow:
        // The search field and its query stay as they are, so the results remain listed after a
        // row is pressed.
        m_open = node->chat;
        m_focused = Field::none;
        break;
    case Kind::sendButton:
        sendBox();
        break;
    default:
        break;
    }
}

bool SimulatedWhatsApp::post(qint32 processId, const KeyEvent& event)
{
    // Keys for another process or a stopped application vanish, yet the result is still true: the
    // caller gets no sign of the loss.
    if (processId != pid || !knobs.running)
        return true;
    m_keys << event;
    // Releases are kept in the key list but neither recorded as events nor typed, so a press and
    // its release enter the text once.
    if (!event.down)
        return true;
    if (event.virtualKey == 36)
        record(event.shift ? QStringLiteral("key shift+return") : QStringLiteral("key return"));
    else
        record(QStringLiteral("key ") + event.unicode);
    typeInto(event);
    return true;
}

bool SimulatedWhatsApp::screenLocked()
{
    return knobs.locked;
}

void SimulatedWhatsApp::openWithoutActivating(const QUrl& link, double /*timeoutSeconds*/)
{
    // The link is recorded and its time passes even if the application is not running or the
    // number is unknown.
    record(QStringLiteral("open ") + link.toString(QUrl::FullyEncoded));
    m_links << link;
    m_clock.advance(knobs.linkOpenSeconds);
    if (!knobs.running || link.scheme() != u"whatsapp" || link.host() != u"send")
        return;
    const QUrlQuery query(link);
    const QString phone = query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
    // Percent escapes are decoded, so %0A arrives as a line feed, while a plus sign stays a plus
    // sign.
    const QString text = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    qsizetype found = -1;
    for (qsizetype i = 0; i < chats.size() && found < 0; ++i) {
        // Chats without a number are skipped, otherwise a link that lacks a phone would open the
        // first group.
        if (!chats[i].phone.isEmpty() && chats[i].phone == phone)
            found = i;
    }
    if (found < 0)
        return;
    m_open = int(found);
    m_focused = Field::none;
    // The link draws on the same lost rounds as typing into the box. A lost round opens the chat
    // but leaves its old draft; a partial one keeps the first half, so "Hello" (5 / 2 = 2) becomes
    // "He".
    Typing& typing = knobs.boxTyping;
    if (typing.lostRounds > 0)
        --typing.lostRounds;
    else
        chats[found].draft = typing.partial ? text.left(text.size() / 2) : text;
}

// The application's inside.

SimulatedWhatsApp::Shown SimulatedWhatsApp::shown(const Node& node) const
{
    // An index outside the list, such as after a test removed chats, gives an empty name instead
    // of failing.
    const auto chatName = [&] { return chats.value(node.chat).name; };
    switch (node.kind) {
    case Kind::application:
        return {{}, QStringLiteral("AXApplication"), QStringLiteral("WhatsApp")};
    case Kind::window:
        return {{}, QStringLiteral("AXWindow"), QStringLiteral("WhatsApp")};
    case Kind::toolbar:
        return {QStringLiteral("WDSNavigationBar"), QStringLiteral("AXToolbar")};
    case Kind::toolbarButton:
        return {{}, button};
    case Kind::sidebar:
    case Kind::conversation:
        return {{}, QStringLiteral("AXGroup")};
    case Kind::navigationBar:
        return {QStringLiteral("WDSNavigationBar"), QStringLiteral("AXGroup")};
    case Kind::title:
        return {{}, QStringLiteral("AXStaticText"), {}, {}, QStringLiteral("Chats")};
    case Kind::filterButton:
        return {{}, button, QStringLiteral("Filter")};
    case Kind::newChatButton:
        return {QStringLiteral("NavigationBar_NewChatButton"), button, QStringLiteral("New chat")};
    case Kind::searchButton:
        // The description is present but empty and there is no identifier, so label() falls
        // through to the role and the event reads "press AXButton".
        return {{}, button, QString()};
    case Kind::searchField:
        return {QStringLiteral("TokenizedSearchBar_TextView"),
                QStringLiteral("AXTextField"),
                QStringLiteral("Search"),
                {},
                m_query};
    case Kind::searchClear:
        return {QStringLiteral("TokenizedSearchBar_DeleteButton"), button,
                QStringLiteral("Clear search")};
    case Kind::chatList:
        return {QStringLiteral("ChatListView"), QStringLiteral("AXList")};
    case Kind::chatRow:
        return {QStringLiteral("ChatListView_Cell"), button, chatName(), rowHelp};
    case Kind::resultRow:
        return {QStringLiteral("ChatListSearchView_ChatResult"), button, chatName(), rowHelp};
    case Kind::header:
        return {QStringLiteral("NavigationBar_HeaderViewButton"), button,
                m_open ? chats[*m_open].header.value_or(chats[*m_open].name) : QString()};
    case Kind::box:
        return {QStringLiteral("ChatBar_ComposerTextView"),
                QStringLiteral("AXTextArea"),
                QStringLiteral("Compose message"),
                {},
                box()};
    case Kind::sendButton:
        return {QStringLiteral("ChatBar_SendButton"), button, QStringLiteral("Send")};
    case Kind::fixed:
        return {present(node.fixed.identifier), present(node.fixed.role),
                present(node.fixed.description), present(node.fixed.help)};
    case Kind::gone:
        break;
    }
    return {};
}

// Builds the list afresh from the state, in the order the elements appear, and puts a test's
// additions last.
QList<ElementRef> SimulatedWhatsApp::children(const Node& node)
{
    const auto nodes = [&](std::initializer_list<Kind> kinds) {
        QList<ElementRef> result;
        for (Kind kind : kinds)
            result << m_nodes.value(int(kind));
        return result;
    };
    QList<ElementRef> result;
    switch (node.kind) {
    case Kind::application:
        result = nodes({Kind::window});
        break;
    case Kind::window:
        result = nodes({Kind::toolbar, Kind::sidebar, Kind::conversation});
        break;
    case Kind::toolbar:
        result = nodes({Kind::toolbarButton});
        break;
    case Kind::sidebar:
        result = nodes({Kind::navigationBar});
        if (m_searchShown)
            result << nodes({Kind::searchField, Kind::searchClear});
        result << nodes({Kind::chatList});
        break;
    case Kind::navigationBar:
        result = nodes({Kind::title, Kind::filterButton, Kind::newChatButton});
        if (knobs.searchButton)
            result << nodes({Kind::searchButton});
        break;
    case Kind::chatList:
        for (int i = 0; i < chats.size(); ++i) {
            // The query alone decides between chats and results. A search also finds chats that
            // are not listed, and with searchFinds off a query leaves the list empty.
            if (m_query.isEmpty() && chats[i].listed)
                result << rowNode(int(Kind::chatRow), i);
            else if (!m_query.isEmpty() && knobs.searchFinds && nameMatches(chats[i].name, m_query))
                result << rowNode(int(Kind::resultRow), i);
        }
        break;
    case Kind::conversation:
        if (!m_open)
            break;
        result = nodes({Kind::header});
        if (chats[*m_open].writable)
            result << nodes({Kind::box});
        // Depends on the knob alone, so a chat without a message box still shows a Send button.
        if (knobs.sendButton)
            result << nodes({Kind::sendButton});
        break;
    default:
        break;
    }
    return result + node.extra;
}

ElementRef SimulatedWhatsApp::rowNode(int kind, int chat)
{
    // Rows are made on first use and kept by kind and chat index, so later reads return the same
    // element. Since the index is the key, reordering the chats makes an existing row stand for
    // another chat.
    ElementRef& row = m_rows[{kind, chat}];
    if (!row)
        row = std::make_shared<Node>(Kind(kind), chat);
    return row;
}

QString SimulatedWhatsApp::label(const Node& node) const
{
    const Shown attributes = shown(node);
    if (attributes.description && !attributes.description->isEmpty())
        return *attributes.description;
    if (attributes.identifier)
        return *attributes.identifier;
    return attributes.role.value_or(QStringLiteral("element"));
}

void SimulatedWhatsApp::record(const QString& event)
{
    // Appended before the callback runs, so events() already contains the event when a test looks
    // from inside it.
    m_events << event;
    if (onEvent)
        onEvent(event);
}

void SimulatedWhatsApp::answer()
{
    m_clock.advance(knobs.answerSeconds);
}

// Starts a round and uses up one lost round if any is left: with lostRounds at 1, keys after the
// first focus vanish and those after the second arrive. The reference must be to the knob itself
// for the count to go down.
void SimulatedWhatsApp::focus(Field field, Typing& typing)
{
    m_focused = field;
    m_round = {typing.lostRounds > 0, 0};
    if (m_round.lost)
        --typing.lostRounds;
}

void SimulatedWhatsApp::typeInto(const KeyEvent& event)
{
    if (m_focused == Field::none || m_round.lost)
        return;
    const bool intoBox = m_focused == Field::box;
    // The chat may have been closed or made read-only since the box got its focus.
    if (intoBox && !(m_open && chats[*m_open].writable))
        return;
    QString& target = intoBox ? chats[*m_open].draft : m_query;
    // Return is handled before the chunk count, so line feeds and sending still work in a partial
    // round. In the search field it does nothing.
    if (event.virtualKey == 36) {
        if (intoBox && event.shift)
            target += u'\n';
        else if (intoBox)
            sendBox();
        return;
    }
    const Typing& typing = intoBox ? knobs.boxTyping : knobs.searchTyping;
    // After "He" and "llo" in a partial round, the field holds only "He".
    if (typing.partial && m_round.chunks > 0)
        return;
    ++m_round.chunks;
    target += event.unicode;
}

void SimulatedWhatsApp::sendBox()
{
    // The Send button and a plain Return both end here; an empty draft sends nothing and leaves no
    // entry.
    if (!m_open || chats[*m_open].draft.isEmpty() || !knobs.sendEmptiesBox)
        return;
    Chat& open = chats[*m_open];
    m_sent << Sent{open.name, open.draft};
    open.draft.clear();
}

std::optional<int> SimulatedWhatsApp::indexOf(const QString& name) const
{
    // Where two chats share a name, the first one is found.
    for (int i = 0; i < chats.size(); ++i) {
        if (chats[i].name == name)
            return i;
    }
    return std::nullopt;
}

} // namespace Support
