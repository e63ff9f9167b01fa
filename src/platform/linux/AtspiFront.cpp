/*
 * Finds the top-level window above an element, and tells whether that window is active while the
 * element has the focus. Each call keeps one Requests object for its whole run, so the bus lock
 * and the element's timeout cover the full series of questions. A failed request ends the climb
 * without a window.
 */
#include "platform/linux/AtspiFront.h"

#include "platform/linux/AtspiBus.h"

using namespace AtspiBus;

namespace AtspiFront {

namespace {

// Bounds the walk up from a web page's field (a few dozen levels in practice).
constexpr int deepest = 200;

bool inState(Requests& requests, AtspiAccessible* accessible, AtspiStateType state)
{
    GRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return !requests.failed() && states && atspi_state_set_contains(states.get(), state);
}

} // namespace

ElementRef windowOf(const ElementRef& element)
{
    const AtspiElement* start = unwrap(element);
    if (!start)
        return nullptr;
    Requests requests(start->timeoutMs);
    // The extra reference lets the loop drop each level it leaves without touching the one the
    // starting element owns.
    GRef<AtspiAccessible> at(static_cast<AtspiAccessible*>(g_object_ref(start->accessible)));
    for (int level = 0; level < deepest; ++level) {
        GRef<AtspiAccessible> parent(atspi_accessible_get_parent(at.get(), requests.error()));
        if (requests.failed() || !parent)
            return nullptr;
        const AtspiRole role = atspi_accessible_get_role(parent.get(), requests.error());
        if (requests.failed())
            return nullptr;
        // For field, panel, frame, application, the climb stops with the frame in hand. Its
        // reference passes to the new element, which inherits the process id and timeout.
        if (role == ATSPI_ROLE_APPLICATION)
            return std::make_shared<AtspiElement>(at.release(), start->pid, start->timeoutMs);
        at = std::move(parent);
    }
    return nullptr;
}

bool ready(const ElementRef& element, const ElementRef& window)
{
    const AtspiElement* target = unwrap(element);
    const AtspiElement* frame = unwrap(window);
    if (!target || !frame)
        return false;
    Requests requests(target->timeoutMs);
    return inState(requests, frame->accessible, ATSPI_STATE_ACTIVE) &&
           inState(requests, target->accessible, ATSPI_STATE_FOCUSED);
}

} // namespace AtspiFront
