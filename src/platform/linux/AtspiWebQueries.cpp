/*
 * Finds browser pages and tabs by walking the accessibility tree, and elements inside a page by
 * handing the whole search to the browser as one Collection request. Each public query opens its
 * own Requests with a timeout, and whatever cannot be read comes back as an empty list, an empty
 * field, an absent value or false. The tree walks lend their elements to a visitor, which must
 * take a reference to keep one. Results leave as ElementRef values that carry the process id and
 * the timeout for later calls.
 */
#include "platform/linux/AtspiWebQueries.h"

#include "platform/linux/AtspiBus.h"

#include <functional>
#include <QHash>
#include <unistd.h>

using namespace AtspiBus;

namespace {

// Compares against what roleName gives for each role number, so a query must spell roles exactly
// as roleName does. Absent for any other spelling.
std::optional<AtspiRole> roleNamed(const QString& name)
{
    for (int role = 0; role < ATSPI_ROLE_LAST_DEFINED; ++role) {
        if (roleName(AtspiRole(role)) == name)
            return AtspiRole(role);
    }
    return std::nullopt;
}

// Knows just the names in this table; for others matches() finds nothing and hasState() says
// false. "selected" is not among them: tabs() asks for that state by its enum value.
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
        {QStringLiteral("checked"), ATSPI_STATE_CHECKED},
        {QStringLiteral("active"), ATSPI_STATE_ACTIVE},
    };
    const auto found = states.constFind(name);
    if (found == states.constEnd())
        return std::nullopt;
    return *found;
}

// Takes over the caller's reference to the table and drops it on every path, a failed request
// included. The value points into the table, so it is copied before the release. An attribute that
// is present but empty gives an empty string, not an absent one.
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
    // attributeOf uses up the table, so the attributes are requested anew for each name: a page
    // with "URI" costs one request, a page with just "DocURL" two.
    for (const char* name : {"URI", "DocURL"}) {
        if (std::optional<QString> url = attributeOf(
                requests, atspi_document_get_document_attributes(iface.get(), requests.error()),
                name))
            return url;
    }
    return std::nullopt;
}

// A web document and the browser window (frame) it was found in.
struct FoundDocument {
    GRef<AtspiAccessible> document;
    // Null when the walk met no frame before the document; documents() then leaves the window
    // unset.
    GRef<AtspiAccessible> frame;
};

// Visits the elements below `root` in tree order, never into a page, for as long as `visit`
// returns true for an element (false: not below it). Bounded, as a misbehaving application may
// publish a deep or endless tree.
void walkChrome(Requests& requests, AtspiAccessible* root, int depth, int& budget,
                const std::function<bool(AtspiAccessible*, AtspiRole)>& visit)
{
    constexpr int deepest = 16;
    // The budget is one counter for the whole recursion, while depth cuts a single branch: with
    // the root at 0, elements at depth 16 are still visited and those at 17 are not.
    if (--budget < 0 || depth > deepest)
        return;
    const AtspiRole role = atspi_accessible_get_role(root, requests.error());
    // The visitor runs before the document test, so a page itself is reported although its content
    // is never entered.
    if (requests.failed() || !visit(root, role) || role == ATSPI_ROLE_DOCUMENT_WEB)
        return;
    const gint count = atspi_accessible_get_child_count(root, requests.error());
    if (requests.failed())
        return;
    for (gint i = 0; i < count; ++i) {
        GRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(root, i, requests.error()));
        // A child that vanished or does not answer costs only its own branch; its siblings are
        // still visited.
        if (requests.failed() || !child)
            continue;
        walkChrome(requests, child.get(), depth + 1, budget, visit);
    }
}

// Adds a reference for an element that must outlive the visit, since the walk drops its own once
// the branch below is done. Null stays null.
GRef<AtspiAccessible> held(AtspiAccessible* accessible)
{
    return GRef<AtspiAccessible>(
        accessible ? static_cast<AtspiAccessible*>(g_object_ref(accessible)) : nullptr);
}

// The web documents below an application element, each with the frame it is in.
std::vector<FoundDocument> collectDocuments(Requests& requests, AtspiAccessible* app)
{
    // One allowance for the whole application, shared by all its windows.
    constexpr int frameElements = 3000;
    std::vector<FoundDocument> found;
    AtspiAccessible* frame = nullptr;
    int budget = frameElements;
    walkChrome(requests, app, 0, budget, [&](AtspiAccessible* element, AtspiRole role) {
        // Tree order reaches a frame ahead of the documents below it, so a document is paired with
        // the frame met last.
        if (role == ATSPI_ROLE_FRAME)
            frame = element;
        if (role == ATSPI_ROLE_DOCUMENT_WEB)
            found.push_back({held(element), held(frame)});
        return true;
    });
    return found;
}

// False also when no state set could be had, so it does not prove that the element answered.
bool hasStateNow(AtspiAccessible* accessible, AtspiStateType state)
{
    GRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

} // namespace

namespace AtspiWebQueries {

QList<WebDocument> documents()
{
    QList<WebDocument> documents;
    Requests requests(lookupTimeoutMs);
    for (auto& [app, pid] : applications(requests)) {
        // This process may be on the accessibility bus too; its own entry is passed over.
        if (pid == qint32(getpid()))
            continue;
        for (auto& [document, frame] : collectDocuments(requests, app.get())) {
            WebDocument web;
            web.pid = pid;
            // A page without a readable address or name is still listed, with that field empty.
            web.url = documentUrl(requests, document.get()).value_or(QString());
            web.name =
                takeText(requests, atspi_accessible_get_name(document.get(), requests.error()))
                    .value_or(QString());
            web.showing = hasStateNow(document.get(), ATSPI_STATE_SHOWING);
            // Comes after the address, name and state are read, because release() leaves
            // `document` empty.
            web.element = std::make_shared<AtspiElement>(document.release(), pid, lookupTimeoutMs);
            if (frame)
                web.window = std::make_shared<AtspiElement>(frame.release(), pid, lookupTimeoutMs);
            documents << web;
        }
    }
    return documents;
}

// States, attribute and role must all hold for a match. The results inherit the process id and
// timeout of `root`.
QList<ElementRef> matches(const ElementRef& root, const ElementQuery& query)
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
        // An unknown name ends the search; leaving it out would widen the query and return
        // elements the caller meant to exclude.
        if (!state)
            return {};
        atspi_state_set_add(states.get(), *state);
    }
    // The table frees its keys and values with g_free, hence the g_strdup copies: the UTF-8
    // buffers they come from last only for their statement.
    GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    if (!query.attribute.isEmpty())
        g_hash_table_insert(attributes, g_strdup(query.attribute.toUtf8().constData()),
                            g_strdup(query.value.toUtf8().constData()));
    GArray* roles = g_array_new(false, false, sizeof(gint));
    if (!query.role.isEmpty()) {
        const std::optional<AtspiRole> role = roleNamed(query.role);
        // Unlike the unknown state above, this exit comes after two plain GLib allocations that
        // have to be freed by hand.
        if (!role) {
            g_hash_table_unref(attributes);
            g_array_free(roles, true);
            return {};
        }
        // g_array_append_val takes the address of its argument, so it needs a variable, of the
        // same gint size the array was made with.
        const gint value = *role;
        g_array_append_val(roles, value);
    }
    // One attribute with MATCH_ANY: the browsers ignore an attribute rule under MATCH_ALL.
    GRef<AtspiMatchRule> rule(atspi_match_rule_new(
        states.get(), ATSPI_Collection_MATCH_ALL, attributes, ATSPI_Collection_MATCH_ANY, roles,
        ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_ALL, false));
    g_hash_table_unref(attributes);
    g_array_free(roles, true);

    // A count of 0 asks for all matches, so a limit of 0 or below means no limit. Canonical order
    // is tree order.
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
        // The reference in each slot passes to the AtspiElement, so freeing the array afterwards
        // releases only its storage.
        result << std::make_shared<AtspiElement>(match, parent->pid, parent->timeoutMs);
    }
    g_array_free(found, true);
    return result;
}

std::optional<QString> objectAttribute(const ElementRef& element, const QString& name)
{
    const AtspiElement* target = unwrap(element);
    if (!target)
        return std::nullopt;
    Requests requests(target->timeoutMs);
    // The temporary UTF-8 name lives until the full expression ends, which covers the lookup
    // inside attributeOf.
    return attributeOf(requests,
                       atspi_accessible_get_attributes(target->accessible, requests.error()),
                       name.toUtf8().constData());
}

// An element that cannot be unwrapped, an unknown state name and a state that is not set all read
// as false.
bool hasState(const ElementRef& element, const QString& state)
{
    const AtspiElement* target = unwrap(element);
    const std::optional<AtspiStateType> type = stateNamed(state);
    if (!target || !type)
        return false;
    Requests requests(target->timeoutMs);
    return hasStateNow(target->accessible, *type);
}

// Tabs come in tree order, within the depth and element bounds of walkChrome: a tab more than 16
// levels below the frame is not found.
QList<BrowserTab> tabs(const ElementRef& window)
{
    constexpr int chromeElements = 3000;
    const AtspiElement* frame = unwrap(window);
    if (!frame)
        return {};
    QList<BrowserTab> found;
    Requests requests(frame->timeoutMs);
    int budget = chromeElements;
    walkChrome(
        requests, frame->accessible, 0, budget, [&](AtspiAccessible* element, AtspiRole role) {
            // Toolbars, tab lists and other containers are only passed through on the way to the
            // tabs.
            if (role != ATSPI_ROLE_PAGE_TAB)
                return true;
            BrowserTab tab;
            tab.name = takeText(requests, atspi_accessible_get_name(element, requests.error()))
                           .value_or(QString());
            tab.selected = hasStateNow(element, ATSPI_STATE_SELECTED);
            // The walk owns `element` only during the visit; held() adds the reference that
            // release() then hands to the AtspiElement.
            tab.element = std::make_shared<AtspiElement>(held(element).release(), frame->pid,
                                                         frame->timeoutMs);
            found << tab;
            // A tab's own buttons are no tabs.
            return false;
        });
    return found;
}

} // namespace AtspiWebQueries
