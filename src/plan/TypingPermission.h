#pragma once

#include "platform/Accessibility.h"

#include <QObject>

class Planner;

// Whether the app may type a group message's text, shared by every window over one planner:
// on Wayland the desktop asks the user (its portal's dialog), and the app asks for it only when
// the user chooses to, so the dialog never comes up for a send with nobody there. The consent
// lasts while the app runs; desktops ask again after a login (or at each start of the app,
// where the portal remembers nothing).
class TypingPermission : public QObject {
    Q_OBJECT

public:
    // The one over that planner, made with it as its parent the first time.
    static TypingPermission& of(Planner& planner);

    TypingConsent state() const;
    // Whether the desktop asks at all before the app may type (Wayland).
    bool asked() const { return state() != TypingConsent::notNeeded; }
    // Whether a message still to go out types into a WhatsApp group.
    bool groupsPlanned() const;
    // Whether the window should offer to ask: the desktop asks, a group message is planned and
    // no yes is held.
    bool wanted() const;

    // Asks the desktop now; changed() follows once it has answered.
    void ask();
    // At start: where the desktop remembered an earlier yes, its session is opened again.
    void restore();

Q_SIGNALS:
    void changed();

private:
    explicit TypingPermission(Planner& planner);
    Planner& m_planner;
    bool m_asking = false;
};
