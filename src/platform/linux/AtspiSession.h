#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// What the accessibility layer needs of the desktop session around the bus. Every failure
// (no session bus, no logind, no xdg-open) reads as the harmless answer.
class QObject;

namespace AtspiSession {

// The desktop's accessibility switch: org.a11y.Status "IsEnabled" on org.a11y.Bus.
bool accessibilityEnabled();
// The same, asked without waiting: `answer` runs in the event loop of `context`'s thread when the
// reply comes (false on any failure, a timeout included), never after `context` is gone.
void askAccessibilityEnabled(QObject* context, std::function<void(bool enabled)> answer);
// Turns that switch on (what the desktop's accessibility settings do).
void enableAccessibility();

// logind's LockedHint of this process's own session (the session of its process id, else the
// one XDG_SESSION_ID names); false when there is no such session.
bool screenLocked();

// Opens the link with xdg-open in the application registered for its scheme and waits up to
// `timeoutSeconds` for xdg-open to finish; what it does after that is not followed.
void openLink(const QString& link, double timeoutSeconds);

// Runs a program (looked up in PATH) with these arguments and waits up to `timeoutSeconds` for
// it to end. False when it could not start or ended in failure; true when it succeeded or is
// still running at the deadline.
bool run(const QStringList& command, double timeoutSeconds);

} // namespace AtspiSession
