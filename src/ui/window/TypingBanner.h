#pragma once

#include "ui/style/GroupFrame.h"

class QLabel;
class QPushButton;
class TypingPermission;

// The sidebar's banner while a group message is planned on a desktop that asks before the app
// may type (Wayland) and no yes is held: it says so and asks the desktop now, while the user is
// there, rather than at the time of a send.
class TypingBanner : public GroupFrame {
    Q_OBJECT

public:
    explicit TypingBanner(TypingPermission& permission, QWidget* parent = nullptr);

private:
    void refresh();

    TypingPermission& m_permission;
    QLabel* m_state = nullptr;
    QPushButton* m_allow = nullptr;
};
