#include "ui/editor/EditorStartPicker.h"

#include "plan/EditorRules.h"
#include "ui/style/WheelGuard.h"

#include <QKeyEvent>

namespace {

bool startsWith(const QString& text, const QString& typed)
{
    return !typed.isEmpty() && text.startsWith(typed, Qt::CaseInsensitive);
}

} // namespace

EditorStartPicker::EditorStartPicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setObjectName(QStringLiteral("startPicker"));
    setTimeSpec(Qt::UTC);
    setCalendarPopup(true);
    setDisplayFormat(EditorRules::pickerFormat(locale()));
    WheelGuard::apply(this);
}

void EditorStartPicker::keyPressEvent(QKeyEvent* event)
{
    if (currentSection() != AmPmSection ||
        (event->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool am = startsWith(locale().amText(), typed);
    const bool pm = startsWith(locale().pmText(), typed);
    if (am == pm) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const int hour = time().hour();
    if (pm && hour < 12)
        setTime(time().addSecs(12 * 3600));
    else if (am && hour >= 12)
        setTime(time().addSecs(-12 * 3600));
    event->accept();
}
