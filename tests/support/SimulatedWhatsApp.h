#pragma once

#include "platform/Accessibility.h"
#include "support/VirtualClock.h"

#include <functional>
#include <QHash>
#include <QStringList>
#include <QUrl>

namespace Support {

// A WhatsApp desktop application behind the element interface, for tests of the send procedure.
// Its tree has the identifiers, roles, descriptions and help texts the procedure relies on, with
// decoys beside them:
//
//   application
//     window
//       toolbar            "WDSNavigationBar" without a new-chat button, one unlabelled button
//       sidebar
//         navigation bar   "WDSNavigationBar": title, "Filter", new chat, unlabelled button
//         search field, clear button   once the unlabelled button was pressed
//         chat list        a row per listed chat, or the search results while a query is typed
//       conversation       header, message box, Send button of the open chat
//
// It reacts as the procedure expects: the open-chat link for a known number opens that chat with
// the text in its box (an unknown number opens nothing); the unlabelled button reveals the
// search field; keys go to the focused field, Shift+Return makes a line feed and a plain Return
// sends; a query lists the chats whose names contain it; pressing a row opens its chat; Send
// empties the box and records what went out. The knobs make it fail in each documented way.
class SimulatedWhatsApp final : public Accessibility {
public:
    struct Chat {
        QString name = {};
        // The digits the open-chat link names it by; empty for a group.
        QString phone = {};
        // The unsent text in its message box.
        QString draft = {};
        // Shown in the chat list without searching.
        bool listed = true;
        // What its header reads when it is open, where that is not its name.
        std::optional<QString> header = {};
        // Whether it has a message box (an announcement-only group has none).
        bool writable = true;
    };

    struct Sent {
        QString chat = {};
        QString text = {};
        bool operator==(const Sent&) const = default;
    };

    // How the keys typed into one field go wrong. A round starts each time the field gets focus.
    struct Typing {
        // So many rounds receive nothing.
        int lostRounds = 0;
        // Only the first chunk of keys of each round arrives.
        bool partial = false;
    };

    struct Knobs {
        bool trusted = true;
        bool locked = false;
        bool running = true;
        // Keys go to the active window, as on Wayland.
        bool keysToActiveWindow = false;
        // The desktop's consent to type, where it asks (Wayland).
        TypingConsent typing = TypingConsent::notNeeded;
        // The clock moves this much on every attribute read: a slow or hanging application.
        double answerSeconds = 0;
        // Identifiers come with LEFT-TO-RIGHT MARKs before, inside and after them.
        bool marksInIdentifiers = false;
        // The navigation bar's unlabelled button that reveals the search field.
        bool searchButton = true;
        // A query lists the chats whose names contain it.
        bool searchFinds = true;
        bool sendButton = true;
        // Off: Send takes nothing and the text stays in the box.
        bool sendEmptiesBox = true;
        // How long opening a link takes, on the clock.
        double linkOpenSeconds = 0;
        // For the box also what an open-chat link puts there: nothing, or the first half.
        Typing boxTyping;
        Typing searchTyping;
    };

    // Plain fixed attributes of an element that a test adds; empty ones are absent.
    struct Attributes {
        QString identifier = {};
        QString role = {};
        QString description = {};
        QString help = {};
    };

    static constexpr qint32 pid = 4242;

    explicit SimulatedWhatsApp(VirtualClock& clock,
                               QString bundle = QStringLiteral("net.whatsapp.WhatsApp"));
    ~SimulatedWhatsApp() override;

    Knobs knobs;
    QList<Chat> chats;
    // Called with every event as it is recorded, so a test can change the knobs mid-send.
    std::function<void(const QString& event)> onEvent;

    void open(const QString& chatName);
    // As if the user had left a query in the search field.
    void search(const QString& query);
    Chat& chat(const QString& name);
    std::optional<QString> openChat() const;
    // The open chat's draft; empty when none is open.
    QString box() const;
    bool searchShowing() const { return m_searchShown; }
    QString searchQuery() const { return m_query; }
    QList<Sent> sent() const { return m_sent; }
    // "press X", "focus X", "key X", "open <link>", "read X", where X is the element's
    // description, else its identifier, else its role.
    QStringList events() const { return m_events; }
    QList<KeyEvent> keys() const { return m_keys; }
    QList<QUrl> links() const { return m_links; }
    double messagingTimeout() const { return m_messagingTimeout; }

    ElementRef application() const;
    // Adds a fixed element after the parent's own children.
    ElementRef add(const ElementRef& parent, const Attributes& attributes);

    bool isTrusted() const override;
    void requestTrust() override;
    std::optional<RunningApplication> runningApplication(const QString& identifier) override;
    ElementRef applicationElement(qint32 processId, double timeoutSeconds) override;
    std::optional<QString> text(const ElementRef& element, const QString& attribute) override;
    std::optional<QList<ElementRef>> elements(const ElementRef& element,
                                              const QString& attribute) override;
    void setBoolean(const ElementRef& element, const QString& attribute, bool value) override;
    void perform(const ElementRef& element, const QString& action) override;
    bool post(qint32 processId, const KeyEvent& event) override;
    bool screenLocked() override;
    bool keysGoToActiveWindow() override { return knobs.keysToActiveWindow; }
    TypingConsent typingConsent() override { return knobs.typing; }
    void openWithoutActivating(const QUrl& link, double timeoutSeconds) override;

private:
    struct Node;
    struct Shown;
    enum class Field { none, search, box };
    struct Round {
        bool lost = false;
        int chunks = 0;
    };

    static Node* asNode(const ElementRef& element);
    Shown shown(const Node& node) const;
    QList<ElementRef> children(const Node& node);
    ElementRef rowNode(int kind, int chat);
    QString label(const Node& node) const;
    void record(const QString& event);
    void answer();
    void focus(Field field, Typing& typing);
    void typeInto(const KeyEvent& event);
    void sendBox();
    std::optional<int> indexOf(const QString& name) const;

    VirtualClock& m_clock;
    QString m_bundle;
    QHash<int, std::shared_ptr<Node>> m_nodes;
    QHash<std::pair<int, int>, ElementRef> m_rows;
    std::optional<int> m_open;
    bool m_searchShown = false;
    QString m_query;
    Field m_focused = Field::none;
    Round m_round;
    QList<Sent> m_sent;
    QStringList m_events;
    QList<KeyEvent> m_keys;
    QList<QUrl> m_links;
    double m_messagingTimeout = 0;
};

} // namespace Support
