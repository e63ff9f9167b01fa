#pragma once

#include "platform/Accessibility.h"

#include <atspi/atspi.h>
#include <memory>
#include <mutex>
#include <optional>
#include <QString>
#include <utility>
#include <vector>

// The plumbing every use of libatspi shares: its lock, its connection, element handles and
// requests with a timeout. Usable from any thread, as long as every call into libatspi goes
// through `Requests` or holds `lock()`.
namespace AtspiBus {

// libatspi keeps process-wide state and is not thread-safe: every use of it holds this lock.
// It is recursive because elements may be released, and so unreferenced, while it is held.
std::recursive_mutex& lock();
using Lock = std::lock_guard<std::recursive_mutex>;

// The timeout of requests that go through no element (finding an application).
constexpr int lookupTimeoutMs = 1500;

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
    ~AtspiElement() override;
    AtspiElement(const AtspiElement&) = delete;
    AtspiElement& operator=(const AtspiElement&) = delete;

    AtspiAccessible* accessible; // owned reference
    qint32 pid;
    int timeoutMs;
};

const AtspiElement* unwrap(const ElementRef& element);

// Holds the lock for a series of requests and gives them the element's timeout. libatspi's
// timeout is process-wide; holding the lock makes it the element's own. The start-up grace
// libatspi gives newly met applications (15 s by default) is turned off.
class Requests {
public:
    explicit Requests(int timeoutMs);
    ~Requests();
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // Whether the last request failed; clears the failure for the next one.
    bool failed();
    GError** error() { return &m_error; }

private:
    Lock m_lock;
    GError* m_error = nullptr;
};

// A string libatspi handed over (and that is freed here); absent when the request failed.
std::optional<QString> takeText(Requests& requests, gchar* value);
// The applications on the bus, in the registry's order, with their process ids; none while
// there is no accessibility bus.
std::vector<std::pair<GRef<AtspiAccessible>, qint32>> applications(Requests& requests);
// The application element of that process, its requests bounded by the timeout; null when the
// process is not on the bus.
ElementRef application(qint32 pid, int timeoutMs);
// libatspi reads a failed string property as an empty one; asked directly, a failure is absent.
std::optional<QString> accessibleProperty(AtspiAccessible* accessible, const char* name,
                                          int timeoutMs);
// The role as attributes read it: "AXButton" for a push button, else AT-SPI's own name.
QString roleName(AtspiRole role);

} // namespace AtspiBus
