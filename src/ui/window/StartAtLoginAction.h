#pragma once

class Desktop;
class QAction;
class QObject;

namespace StartAtLoginAction {

// The "Start at Login" menu item: checked while the app starts at login, and toggling it says so
// to the desktop. Disabled without a desktop.
QAction* make(Desktop* desktop, QObject* parent);

} // namespace StartAtLoginAction
