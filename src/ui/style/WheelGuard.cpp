#include "ui/style/WheelGuard.h"

#include <QEvent>
#include <QWidget>

void WheelGuard::apply(QWidget* field)
{
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelGuard(field));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
        return false;
    // Ignored, the wheel goes on to the parents: the scroll area scrolls.
    event->ignore();
    return true;
}
