#include "platform/linux/AtspiAccessibility.h"

#include "platform/linux/AtspiAppId.h"
#include "platform/linux/AtspiSession.h"
#include "platform/linux/AtspiXKeyboard.h"
#include "platform/linux/BrowserCommand.h"

#include <atspi/atspi.h>
#include <cmath>
#include <mutex>
#include <unistd.h>

namespace {

// libatspi keeps process-wide state and is not thread-safe: every use of it holds this lock.
// It is recursive because elements may be released, and so unreferenced, while it is held.
std::recursive_mutex& atspiLock()
{
    static std::recursive_mutex lock;
    return lock;
}
using Lock = std::lock_guard<std::recursive_mutex>;

// The timeout of requests that go through no element (finding an application).
constexpr int lookupTimeoutMs = 1500;
// Bounds of the search for a focused editable element when none was focused through us.
constexpr int focusSearchDepth = 40;
constexpr int focusSearchElements = 5000;
constexpr quint16 returnKey = 36;
constexpr quint16 backspaceKey = 51;
constexpr quint16 endKey = 119;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GRef = std::unique_ptr<T, Unref>;

// One accessible object, with the process it lives in and the timeout of requests to it, which
// the elements found below it inherit.
struct AtspiElement final : Element {
    AtspiElement(AtspiAccessible* accessible, qint32 pid, int timeoutMs)
        : accessible(accessible), pid(pid), timeoutMs(timeoutMs)
    {}
    ~AtspiElement() override
    {
        Lock lock(atspiLock());
        g_object_unref(accessible);
    }
    AtspiElement(const AtspiElement&) = delete;
    AtspiElement& operator=(const AtspiElement&) = delete;

    AtspiAccessible* accessible; // owned reference
    qint32 pid;
    int timeoutMs;
};

const AtspiElement* unwrap(const ElementRef& element)
{
    return dynamic_cast<const AtspiElement*>(element.get());
}

// Holds the lock for a series of requests and gives them the element's timeout. libatspi's
// timeout is process-wide; holding the lock makes it the element's own. The start-up grace
// libatspi gives newly met applications (15 s by default) is turned off.
class Requests {
public:
    explicit Requests(int timeoutMs) : m_lock(atspiLock()) { atspi_set_timeout(timeoutMs, -1); }

    // Whether the last request failed; clears the failure for the next one.
    bool failed()
    {
        const bool failed = m_error != nullptr;
        g_clear_error(&m_error);
        return failed;
    }
    GError** error() { return &m_error; }

    ~Requests() { g_clear_error(&m_error); }
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

private:
    Lock m_lock;
    GError* m_error = nullptr;
};

std::optional<QString> takeText(Requests& requests, gchar* value)
{
    std::optional<QString> result;
    if (!requests.failed() && value)
        result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

// libatspi finds its bus once, and ends the process (g_error) when asked anything without one:
// so the bus is looked for first, and nothing is asked until it is there.
//
// It would also run its D-Bus traffic on the default GLib main context, which Qt's GUI thread
// iterates: it would then handle replies and events there, racing with the thread asking. So
// the bus is moved to a context that nobody runs, everything here is asked synchronously, and
// the event subscriptions it makes are dropped so that unread events do not pile up. Without a
// main loop libatspi caches nothing: every read is fresh.
bool connected()
{
    static bool done = false;
    if (done)
        return true;
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus)
        return false;
    atspi_init();
    atspi_set_main_context(g_main_context_new());
    static const char* const subscriptions[] = {
        "type='signal',interface='org.a11y.atspi.Cache',member='AddAccessible'",
        "type='signal',interface='org.a11y.atspi.Cache',member='RemoveAccessible'",
        "type='signal',interface='org.a11y.atspi.Event.Object',member='ChildrenChanged'",
        "type='signal',interface='org.a11y.atspi.Event.Object',member='PropertyChange'",
        "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged'",
        "type='signal',interface='org.freedesktop.DBus',member='NameOwnerChanged'",
    };
    for (const char* rule : subscriptions)
        dbus_bus_remove_match(bus, rule, nullptr);
    done = true;
    return true;
}

// The applications on the bus, in the registry's order, with their process ids.
std::vector<std::pair<GRef<AtspiAccessible>, qint32>> applications(Requests& requests)
{
    std::vector<std::pair<GRef<AtspiAccessible>, qint32>> result;
    if (!connected())
        return result;
    GRef<AtspiAccessible> desktop(atspi_get_desktop(0));
    const gint count = atspi_accessible_get_child_count(desktop.get(), requests.error());
    if (requests.failed())
        return result;
    for (gint i = 0; i < count; ++i) {
        GRef<AtspiAccessible> app(
            atspi_accessible_get_child_at_index(desktop.get(), i, requests.error()));
        if (requests.failed() || !app)
            continue;
        const guint pid = atspi_accessible_get_process_id(app.get(), requests.error());
        if (requests.failed() || pid == 0)
            continue;
        result.emplace_back(std::move(app), qint32(pid));
    }
    return result;
}

// libatspi reads a failed string property as an empty one; asked directly, a failure is absent.
std::optional<QString> accessibleProperty(AtspiAccessible* accessible, const char* name,
                                          int timeoutMs)
{
    const AtspiObject* object = ATSPI_OBJECT(accessible);
    if (!object->app || !object->app->bus)
        return std::nullopt;
    DBusMessage* call = dbus_message_new_method_call(object->app->bus_name, object->path,
                                                     "org.freedesktop.DBus.Properties", "Get");
    if (!call)
        return std::nullopt;
    const char* interface = "org.a11y.atspi.Accessible";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(object->app->bus, call, timeoutMs, nullptr);
    dbus_message_unref(call);
    if (!reply)
        return std::nullopt;
    std::optional<QString> result;
    DBusMessageIter iter;
    DBusMessageIter variant;
    if (dbus_message_iter_init(reply, &iter) &&
        dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&iter, &variant);
        if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
            const char* value = nullptr;
            dbus_message_iter_get_basic(&variant, &value);
            result = QString::fromUtf8(value);
        }
    }
    dbus_message_unref(reply);
    return result;
}

bool isPressAction(const QString& name)
{
    const QString lower = name.toLower();
    return lower == u"press" || lower == u"click" || lower == u"activate";
}

QString roleName(AtspiRole role)
{
    if (role == ATSPI_ROLE_PUSH_BUTTON)
        return QStringLiteral("AXButton");
    gchar* name = atspi_role_get_name(role);
    const QString result = QString::fromUtf8(name);
    g_free(name);
    return result;
}

std::optional<QString> textContent(Requests& requests, AtspiAccessible* accessible)
{
    GRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text)
        return std::nullopt;
    const gint count = atspi_text_get_character_count(text.get(), requests.error());
    if (requests.failed() || count < 0)
        return std::nullopt;
    if (count == 0)
        return QString();
    return takeText(requests, atspi_text_get_text(text.get(), 0, count, requests.error()));
}

bool focusedEditable(AtspiAccessible* accessible)
{
    GRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED) &&
           atspi_state_set_contains(states.get(), ATSPI_STATE_EDITABLE);
}

// Depth-first search for the focused editable element, within bounds.
GRef<AtspiAccessible> findFocusedEditable(Requests& requests, AtspiAccessible* root, int depth,
                                          int& budget)
{
    if (--budget < 0)
        return nullptr;
    if (focusedEditable(root))
        return GRef<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(root)));
    if (depth >= focusSearchDepth)
        return nullptr;
    const gint count = atspi_accessible_get_child_count(root, requests.error());
    if (requests.failed())
        return nullptr;
    for (gint i = 0; i < count; ++i) {
        GRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(root, i, requests.error()));
        if (requests.failed() || !child)
            continue;
        if (GRef<AtspiAccessible> found =
                findFocusedEditable(requests, child.get(), depth + 1, budget))
            return found;
    }
    return nullptr;
}

std::optional<AtspiRole> roleNamed(const QString& name)
{
    for (int role = 0; role < ATSPI_ROLE_LAST_DEFINED; ++role) {
        if (roleName(AtspiRole(role)) == name)
            return AtspiRole(role);
    }
    return std::nullopt;
}

std::optional<AtspiStateType> stateNamed(const QString& name)
{
    static const QHash<QString, AtspiStateType> states = {
        {QStringLiteral("showing"), ATSPI_STATE_SHOWING},
        {QStringLiteral("visible"), ATSPI_STATE_VISIBLE},
        {QStringLiteral("editable"), ATSPI_STATE_EDITABLE},
        {QStringLiteral("focused"), ATSPI_STATE_FOCUSED},
        {QStringLiteral("focusable"), ATSPI_STATE_FOCUSABLE},
        {QStringLiteral("enabled"), ATSPI_STATE_ENABLED},
        {QStringLiteral("sensitive"), ATSPI_STATE_SENSITIVE},
        {QStringLiteral("multi-line"), ATSPI_STATE_MULTI_LINE},
        {QStringLiteral("modal"), ATSPI_STATE_MODAL},
    };
    const auto found = states.constFind(name);
    if (found == states.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> attributeOf(Requests& requests, GHashTable* table, const char* name)
{
    std::optional<QString> result;
    if (!requests.failed() && table) {
        if (const auto* value = static_cast<const gchar*>(g_hash_table_lookup(table, name)))
            result = QString::fromUtf8(value);
    }
    if (table)
        g_hash_table_unref(table);
    return result;
}

std::optional<QString> documentUrl(Requests& requests, AtspiAccessible* document)
{
    GRef<AtspiDocument> iface(atspi_accessible_get_document_iface(document));
    if (!iface)
        return std::nullopt;
    for (const char* name : {"URI", "DocURL"}) {
        if (std::optional<QString> url = attributeOf(
                requests, atspi_document_get_document_attributes(iface.get(), requests.error()),
                name))
            return url;
    }
    return std::nullopt;
}

// The web documents below an application element, walking its browser frame but never into a
// page. Bounded, as a misbehaving application may publish a deep or endless tree.
void collectDocuments(Requests& requests, AtspiAccessible* root, int depth, int& budget,
                      std::vector<GRef<AtspiAccessible>>& found)
{
    constexpr int deepest = 16;
    if (--budget < 0 || depth > deepest)
        return;
    const AtspiRole role = atspi_accessible_get_role(root, requests.error());
    if (requests.failed())
        return;
    if (role == ATSPI_ROLE_DOCUMENT_WEB) {
        found.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(root)));
        return;
    }
    const gint count = atspi_accessible_get_child_count(root, requests.error());
    if (requests.failed())
        return;
    for (gint i = 0; i < count; ++i) {
        GRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(root, i, requests.error()));
        if (requests.failed() || !child)
            continue;
        collectDocuments(requests, child.get(), depth + 1, budget, found);
    }
}

} // namespace

AtspiAccessibility::AtspiAccessibility() : m_keyboard(std::make_unique<AtspiXKeyboard>()) {}

AtspiAccessibility::~AtspiAccessibility()
{
    Lock lock(atspiLock());
    m_focused.clear();
}

bool AtspiAccessibility::isTrusted() const
{
    return AtspiSession::accessibilityEnabled();
}

void AtspiAccessibility::requestTrust()
{
    AtspiSession::enableAccessibility();
}

std::optional<RunningApplication> AtspiAccessibility::runningApplication(const QString& identifier)
{
    const QStringList ids = AtspiAppId::wanted(identifier);
    Requests requests(lookupTimeoutMs);
    const auto apps = applications(requests);
    // The process's own records first; asking applications their names costs a request each,
    // which a hung one would make slow.
    for (const auto& [app, pid] : apps) {
        if (AtspiAppId::processMatches(pid, ids))
            return RunningApplication{pid};
    }
    for (const auto& [app, pid] : apps) {
        const std::optional<QString> name = accessibleProperty(app.get(), "Name", lookupTimeoutMs);
        if (name && ids.contains(*name))
            return RunningApplication{pid};
    }
    return std::nullopt;
}

ElementRef AtspiAccessibility::applicationElement(qint32 pid, double timeoutSeconds)
{
    const int timeoutMs = std::max(1, int(std::lround(timeoutSeconds * 1000)));
    Requests requests(lookupTimeoutMs);
    for (auto& [app, appPid] : applications(requests)) {
        if (appPid == pid)
            return std::make_shared<AtspiElement>(app.release(), pid, timeoutMs);
    }
    return nullptr;
}

std::optional<QString> AtspiAccessibility::text(const ElementRef& element, const QString& attribute)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return std::nullopt;
    Requests requests(target->timeoutMs);
    AtspiAccessible* accessible = target->accessible;
    if (attribute == u"AXIdentifier")
        return accessibleProperty(accessible, "AccessibleId", target->timeoutMs);
    if (attribute == u"AXDescription")
        return accessibleProperty(accessible, "Name", target->timeoutMs);
    if (attribute == u"AXHelp")
        return accessibleProperty(accessible, "Description", target->timeoutMs);
    if (attribute == u"AXValue")
        return textContent(requests, accessible);
    if (attribute == u"AXRole") {
        const AtspiRole role = atspi_accessible_get_role(accessible, requests.error());
        if (requests.failed())
            return std::nullopt;
        return roleName(role);
    }
    return std::nullopt;
}

std::optional<QList<ElementRef>> AtspiAccessibility::elements(const ElementRef& element,
                                                              const QString& attribute)
{
    const AtspiElement* parent = unwrap(element);
    if (!parent || attribute != u"AXChildren")
        return std::nullopt;
    Requests requests(parent->timeoutMs);
    const gint count = atspi_accessible_get_child_count(parent->accessible, requests.error());
    if (requests.failed() || count < 0)
        return std::nullopt;
    QList<ElementRef> children;
    for (gint i = 0; i < count; ++i) {
        // libatspi gives no error for a child it could not get: a missing one fails the list.
        AtspiAccessible* child =
            atspi_accessible_get_child_at_index(parent->accessible, i, requests.error());
        if (requests.failed() || !child) {
            if (child)
                g_object_unref(child);
            return std::nullopt;
        }
        children << std::make_shared<AtspiElement>(child, parent->pid, parent->timeoutMs);
    }
    return children;
}

void AtspiAccessibility::setBoolean(const ElementRef& element, const QString& attribute, bool value)
{
    const AtspiElement* target = unwrap(element);
    // Only taking focus is ever asked for; giving it away has no AT-SPI request.
    if (!target || attribute != u"AXFocused" || !value)
        return;
    Requests requests(target->timeoutMs);
    m_focused.insert(target->pid, element);
    m_keysOnly.remove(target->pid);
    GRef<AtspiComponent> component(atspi_accessible_get_component_iface(target->accessible));
    if (component)
        atspi_component_grab_focus(component.get(), requests.error());
}

void AtspiAccessibility::perform(const ElementRef& element, const QString& action)
{
    const AtspiElement* target = unwrap(element);
    if (!target || action != u"AXPress")
        return;
    Requests requests(target->timeoutMs);
    GRef<AtspiAction> actions(atspi_accessible_get_action_iface(target->accessible));
    if (!actions)
        return;
    const gint count = atspi_action_get_n_actions(actions.get(), requests.error());
    if (requests.failed())
        return;
    for (gint i = 0; i < count; ++i) {
        const std::optional<QString> name =
            takeText(requests, atspi_action_get_action_name(actions.get(), i, requests.error()));
        if (name && isPressAction(*name)) {
            atspi_action_do_action(actions.get(), i, requests.error());
            return;
        }
    }
}

bool AtspiAccessibility::post(qint32 pid, const KeyEvent& event)
{
    // The text travels with the key-down; the key-up has nothing left to deliver.
    if (!event.down)
        return true;
    if (event.virtualKey == backspaceKey || event.virtualKey == endKey) {
        Lock lock(atspiLock());
        return m_keyboard->pressKey(pid, event.virtualKey == endKey
                                             ? AtspiXKeyboard::Key::end
                                             : AtspiXKeyboard::Key::backspace);
    }
    if (event.virtualKey == returnKey) {
        if (!event.shift) {
            Lock lock(atspiLock());
            return m_keyboard->pressReturn(pid, false);
        }
        return insert(pid, QStringLiteral("\n"));
    }
    if (event.unicode.isEmpty())
        return false;
    return insert(pid, event.unicode);
}

bool AtspiAccessibility::insert(qint32 pid, const QString& text)
{
    Lock lock(atspiLock());
    if (!m_keysOnly.contains(pid)) {
        const ElementRef target = keyboardTarget(pid);
        if (target && insertInto(target, text) != Insertion::refused)
            return true;
        m_keysOnly.insert(pid);
    }
    return m_keyboard->type(pid, text);
}

ElementRef AtspiAccessibility::keyboardTarget(qint32 pid)
{
    if (const auto focused = m_focused.constFind(pid); focused != m_focused.constEnd())
        return *focused;
    const ElementRef app = applicationElement(pid, lookupTimeoutMs / 1000.0);
    const AtspiElement* root = unwrap(app);
    if (!root)
        return nullptr;
    Requests requests(root->timeoutMs);
    int budget = focusSearchElements;
    GRef<AtspiAccessible> found = findFocusedEditable(requests, root->accessible, 0, budget);
    if (!found)
        return nullptr;
    return std::make_shared<AtspiElement>(found.release(), pid, root->timeoutMs);
}

// Inserts at the caret and reads the result back: "refused" when nothing arrived (so that the
// keyboard may try), "garbled" when something other than the text did.
AtspiAccessibility::Insertion AtspiAccessibility::insertInto(const ElementRef& element,
                                                             const QString& text)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return Insertion::refused;
    Requests requests(target->timeoutMs);
    GRef<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(target->accessible));
    GRef<AtspiText> content(atspi_accessible_get_text_iface(target->accessible));
    if (!editable || !content)
        return Insertion::refused;
    const gint before = atspi_text_get_character_count(content.get(), requests.error());
    if (requests.failed())
        return Insertion::refused;
    gint caret = atspi_text_get_caret_offset(content.get(), requests.error());
    if (requests.failed() || caret < 0 || caret > before)
        caret = before;

    // AT-SPI offsets count characters; the inserted length is given in bytes, as toolkits read
    // it, so that no character is cut.
    const QByteArray utf8 = text.toUtf8();
    const gint length = gint(text.toUcs4().size());
    atspi_editable_text_insert_text(editable.get(), caret, utf8.constData(), gint(utf8.size()),
                                    requests.error());
    requests.failed(); // judged by what reads back, not by the answer

    const gint after = atspi_text_get_character_count(content.get(), requests.error());
    if (requests.failed())
        return Insertion::garbled;
    if (after == before)
        return Insertion::refused;
    const std::optional<QString> arrived = takeText(
        requests, atspi_text_get_text(content.get(), caret, caret + length, requests.error()));
    if (after != before + length || arrived != text)
        return Insertion::garbled;
    // The next piece of text goes after this one, wherever the toolkit left the caret.
    const gint end = atspi_text_get_caret_offset(content.get(), requests.error());
    if (requests.failed() || end != caret + length)
        atspi_text_set_caret_offset(content.get(), caret + length, requests.error());
    return Insertion::inserted;
}

bool AtspiAccessibility::screenLocked()
{
    return AtspiSession::screenLocked();
}

void AtspiAccessibility::openWithoutActivating(const QUrl& link, double timeoutSeconds)
{
    AtspiSession::openLink(link.toString(QUrl::FullyEncoded), timeoutSeconds);
}

QList<WebDocument> AtspiAccessibility::webDocuments()
{
    constexpr int frameElements = 3000;
    QList<WebDocument> documents;
    Requests requests(lookupTimeoutMs);
    for (auto& [app, pid] : applications(requests)) {
        if (pid == qint32(getpid()))
            continue;
        std::vector<GRef<AtspiAccessible>> found;
        int budget = frameElements;
        collectDocuments(requests, app.get(), 0, budget, found);
        for (GRef<AtspiAccessible>& document : found) {
            WebDocument web;
            web.pid = pid;
            web.url = documentUrl(requests, document.get()).value_or(QString());
            web.name =
                takeText(requests, atspi_accessible_get_name(document.get(), requests.error()))
                    .value_or(QString());
            GRef<AtspiStateSet> states(atspi_accessible_get_state_set(document.get()));
            web.showing = states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING);
            web.element = std::make_shared<AtspiElement>(document.release(), pid, lookupTimeoutMs);
            documents << web;
        }
    }
    return documents;
}

QList<ElementRef> AtspiAccessibility::matches(const ElementRef& root, const ElementQuery& query)
{
    const AtspiElement* parent = unwrap(root);
    if (!parent)
        return {};
    Requests requests(parent->timeoutMs);
    GRef<AtspiCollection> collection(atspi_accessible_get_collection_iface(parent->accessible));
    if (!collection)
        return {};

    GRef<AtspiStateSet> states(atspi_state_set_new(nullptr));
    for (const QString& name : query.states) {
        const std::optional<AtspiStateType> state = stateNamed(name);
        if (!state)
            return {};
        atspi_state_set_add(states.get(), *state);
    }
    GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    if (!query.attribute.isEmpty())
        g_hash_table_insert(attributes, g_strdup(query.attribute.toUtf8().constData()),
                            g_strdup(query.value.toUtf8().constData()));
    GArray* roles = g_array_new(false, false, sizeof(gint));
    if (!query.role.isEmpty()) {
        const std::optional<AtspiRole> role = roleNamed(query.role);
        if (!role) {
            g_hash_table_unref(attributes);
            g_array_free(roles, true);
            return {};
        }
        const gint value = *role;
        g_array_append_val(roles, value);
    }
    // One attribute with MATCH_ANY: the browsers ignore an attribute rule under MATCH_ALL.
    GRef<AtspiMatchRule> rule(atspi_match_rule_new(
        states.get(), ATSPI_Collection_MATCH_ALL, attributes, ATSPI_Collection_MATCH_ANY, roles,
        ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_ALL, false));
    g_hash_table_unref(attributes);
    g_array_free(roles, true);

    GArray* found = atspi_collection_get_matches(collection.get(), rule.get(),
                                                 ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                 std::max(0, query.limit), true, requests.error());
    QList<ElementRef> result;
    if (requests.failed() || !found) {
        if (found)
            g_array_free(found, true);
        return result;
    }
    for (guint i = 0; i < found->len; ++i) {
        AtspiAccessible* match = g_array_index(found, AtspiAccessible*, i);
        result << std::make_shared<AtspiElement>(match, parent->pid, parent->timeoutMs);
    }
    g_array_free(found, true);
    return result;
}

std::optional<QString> AtspiAccessibility::objectAttribute(const ElementRef& element,
                                                           const QString& name)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return std::nullopt;
    Requests requests(target->timeoutMs);
    return attributeOf(requests,
                       atspi_accessible_get_attributes(target->accessible, requests.error()),
                       name.toUtf8().constData());
}

bool AtspiAccessibility::hasState(const ElementRef& element, const QString& state)
{
    const AtspiElement* target = unwrap(element);
    const std::optional<AtspiStateType> type = stateNamed(state);
    if (!target || !type)
        return false;
    Requests requests(target->timeoutMs);
    GRef<AtspiStateSet> states(atspi_accessible_get_state_set(target->accessible));
    return states && atspi_state_set_contains(states.get(), *type);
}

bool AtspiAccessibility::keyboardHas(char32_t character)
{
    Lock lock(atspiLock());
    return m_keyboard->has(character);
}

bool AtspiAccessibility::openInBrowser(qint32 pid, const QUrl& link, double timeoutSeconds)
{
    const std::optional<QStringList> command = BrowserCommand::forProcess(pid, link);
    return command && AtspiSession::run(*command, timeoutSeconds);
}
