#pragma once

#include <QFrame>

// A frame drawn around a group of widgets (a banner) that screen readers meet as a group of the
// window, not as a window of its own (see AccessibleGroup).
class GroupFrame : public QFrame {
    Q_OBJECT

public:
    explicit GroupFrame(QWidget* parent = nullptr);
};
