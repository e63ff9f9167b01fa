#include "ui/editor/EditorStartPicker.h"

#include "model/DisplayText.h"
#include "ui/style/WheelGuard.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <utility>

namespace {

bool startsWith(const QString& text, const QString& typed)
{
    return !typed.isEmpty() && text.startsWith(typed, Qt::CaseInsensitive);
}

// A typed character that stands between a date's parts: "/", "-", ".", ":", a space.
bool isSeparator(const QString& typed)
{
    return typed.size() == 1 && !typed.front().isLetterOrNumber() && typed.front().isPrint();
}

} // namespace

EditorStartPicker::EditorStartPicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setObjectName(QStringLiteral("startPicker"));
    setTimeSpec(Qt::UTC);
    setCalendarPopup(true);
    // The form every date in the window takes, so that the field reads as the list does.
    setDisplayFormat(DisplayText::shortPattern(locale()));
    WheelGuard::apply(this);
    connect(this, &QAbstractSpinBox::editingFinished, this, &EditorStartPicker::committed);
    // The popup steps the date with each day the arrows reach and puts the old one back when
    // cancelled as it hides: the value is read once that is over.
    calendarWidget()->window()->installEventFilter(this);
}

bool EditorStartPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == calendarWidget()->window())
        QMetaObject::invokeMethod(this, &EditorStartPicker::committed, Qt::QueuedConnection);
    return QDateTimeEdit::eventFilter(watched, event);
}

void EditorStartPicker::showStart(Instant start, const Calendar& calendar)
{
    const auto wall = calendar.wallTime(start);
    if (!wall)
        return;
    // A zone-free QDateTime, so that Qt's own zone rules never move the wall time.
    const QDateTime stored(QDate(wall->year, wall->month, wall->day),
                           QTime(wall->hour, wall->minute), Qt::UTC);
    if (stored == m_stored)
        return;
    m_stored = stored;
    const QSignalBlocker blocker(this);
    setDateTime(stored);
}

std::optional<Instant> EditorStartPicker::picked(Instant current, const Calendar& calendar) const
{
    auto wall = calendar.wallTime(current).value_or(Calendar::WallTime{});
    const QDateTime shown = dateTime();
    wall.year = shown.date().year();
    wall.month = shown.date().month();
    wall.day = shown.date().day();
    wall.hour = shown.time().hour();
    wall.minute = shown.time().minute();
    return calendar.instant(wall);
}

void EditorStartPicker::keyPressEvent(QKeyEvent* event)
{
    // A part that is full moves on by itself; the separator typed after it, as people write
    // dates, would otherwise skip the next part ("12/22/2026" gave the year 2220).
    const bool advanced = std::exchange(m_advanced, false);
    if (advanced && isSeparator(event->text())) {
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    typeKey(event);
    m_advanced = !event->text().isEmpty() && event->text().front().isLetterOrNumber() &&
                 currentSectionIndex() == before + 1;
}

void EditorStartPicker::focusInEvent(QFocusEvent* event)
{
    m_advanced = false;
    QDateTimeEdit::focusInEvent(event);
}

void EditorStartPicker::typeKey(QKeyEvent* event)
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
