#include "platform/linux/AtspiBus.h"

namespace AtspiBus {

namespace {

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

} // namespace

std::recursive_mutex& lock()
{
    static std::recursive_mutex lock;
    return lock;
}

AtspiElement::~AtspiElement()
{
    Lock held(lock());
    g_object_unref(accessible);
}

const AtspiElement* unwrap(const ElementRef& element)
{
    return dynamic_cast<const AtspiElement*>(element.get());
}

Requests::Requests(int timeoutMs) : m_lock(lock())
{
    atspi_set_timeout(timeoutMs, -1);
}

Requests::~Requests()
{
    g_clear_error(&m_error);
}

bool Requests::failed()
{
    const bool failed = m_error != nullptr;
    g_clear_error(&m_error);
    return failed;
}

std::optional<QString> takeText(Requests& requests, gchar* value)
{
    std::optional<QString> result;
    if (!requests.failed() && value)
        result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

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

ElementRef application(qint32 pid, int timeoutMs)
{
    Requests requests(lookupTimeoutMs);
    for (auto& [app, appPid] : applications(requests)) {
        if (appPid == pid)
            return std::make_shared<AtspiElement>(app.release(), pid, timeoutMs);
    }
    return nullptr;
}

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

QString roleName(AtspiRole role)
{
    if (role == ATSPI_ROLE_PUSH_BUTTON)
        return QStringLiteral("AXButton");
    gchar* name = atspi_role_get_name(role);
    const QString result = QString::fromUtf8(name);
    g_free(name);
    return result;
}

} // namespace AtspiBus
