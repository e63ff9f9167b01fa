#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"

#include <optional>
#include <QDateTime>
#include <QDateTimeEdit>

// The editor's date and time field: the locale's short date and time in hours and minutes, on a
// zone-free wall time. Typing the first letter of the locale's AM or PM text in that part sets
// it, which QDateTimeEdit alone does not do, and a separator typed after a part that moved on
// by itself is taken as written, not as a jump over the next part.
//
// Arrows, the wheel and the calendar's days move the field a step at a time; only the end of the
// editing (Enter, the focus leaving, the calendar closing) says that the shown value is meant.
class EditorStartPicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit EditorStartPicker(QWidget* parent = nullptr);

    // Shows the plan's start. A value being edited stays while the plan's start is the one it was
    // edited from; a start that changed under it replaces it.
    void showStart(Instant start, const Calendar& calendar);
    // The next showStart replaces whatever is shown (another message, a refused value).
    void forget() { m_stored = {}; }
    // The picked date, hours and minutes with the seconds of `current`; none when the calendar
    // has no such instant.
    std::optional<Instant> picked(Instant current, const Calendar& calendar) const;

Q_SIGNALS:
    void committed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeKey(QKeyEvent* event);

    QDateTime m_stored;
    // The last key filled a part and the field moved to the next one by itself.
    bool m_advanced = false;
};
