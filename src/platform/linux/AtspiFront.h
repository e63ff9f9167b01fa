#pragma once

#include "platform/Accessibility.h"

// Whether keys typed now would land in an element: it holds the focus and the top-level window
// it sits in is the active one. On Wayland the compositor gives synthetic keys to the active
// window, whoever owns it, so nothing is typed unless both hold, checked before and after.
namespace AtspiFront {

// The element's top-level window (its ancestor just below the application); null when the
// element is gone or sits in none.
ElementRef windowOf(const ElementRef& element);
bool ready(const ElementRef& element, const ElementRef& window);

} // namespace AtspiFront
