#pragma once

#include <QObject>

class QWidget;

// Fields that step their value under the mouse wheel (spin boxes, date fields, choice lists) take
// the wheel only while they have the focus, as KDE and GNOME apps do; otherwise the wheel scrolls
// what holds them. Scrolling a long form must never change a field the pointer passes over, and
// the wheel never gives such a field the focus.
class WheelGuard : public QObject {
public:
    // Guards the field for as long as it lives.
    static void apply(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}
};
