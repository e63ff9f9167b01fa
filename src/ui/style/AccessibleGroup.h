#pragma once

class QWidget;

// Cards, bars and banners are drawn as frames, and Qt hands a frame to screen readers with the
// role they keep for windows: nested "windows" inside the window. A marked widget goes to them
// as a group (a panel) instead, named by its accessible name.
namespace AccessibleGroup {

// Call in the constructor of a widget class of the app's own, before anything asks for its
// accessible interface.
void mark(QWidget* widget);

} // namespace AccessibleGroup
