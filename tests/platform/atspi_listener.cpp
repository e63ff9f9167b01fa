// Stands in for a screen reader: listens to every object and window event, so that the
// applications on the accessibility bus send them. Runs until it is terminated.
#include <atspi/atspi.h>
#include <initializer_list>

int main()
{
    if (atspi_init() != 0)
        return 1;
    AtspiEventListener* listener = atspi_event_listener_new(
        [](AtspiEvent* event, void*) { g_boxed_free(ATSPI_TYPE_EVENT, event); }, nullptr, nullptr);
    for (const char* kind : {"object:", "window:", "focus:"})
        atspi_event_listener_register(listener, kind, nullptr);
    atspi_event_main();
    return 0;
}
