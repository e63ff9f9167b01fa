/*
 * Shows seven checkable buttons and keeps them in day order, so that day n is m_buttons[n - 1].
 * The constructor makes and wires them; a user's click leaves as toggled(day, on), while display()
 * sets the checks from a set of day numbers in silence. The chosen days live only in the buttons'
 * checked state.
 */
#include "ui/editor/WeekdayToggles.h"

#include "model/Calendar.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

WeekdayToggles::WeekdayToggles(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("weekdayToggles"));
    auto* days = new QHBoxLayout(this);
    days->setContentsMargins(0, 0, 0, 0);
    days->setSpacing(4);
    const Calendar calendar = Calendar::current();
    const QStringList symbols = calendar.veryShortWeekdaySymbols();
    const QStringList names = calendar.shortWeekdaySymbols();
    for (int day = 1; day <= 7; ++day) {
        auto* toggle = new QToolButton(this);
        toggle->setObjectName(QStringLiteral("weekday%1").arg(day));
        // The symbol lists count from 0 and days from 1; value() gives empty text instead of
        // failing if a list is short.
        toggle->setText(symbols.value(day - 1));
        toggle->setToolTip(names.value(day - 1));
        toggle->setAccessibleName(names.value(day - 1));
        toggle->setCheckable(true);
        toggle->setMinimumWidth(30);
        toggle->setStyleSheet(
            QStringLiteral("QToolButton:checked { background: "
                           "palette(highlight); color: palette(highlighted-text); "
                           "border-radius: 4px; }"));
        days->addWidget(toggle);
        m_buttons.append(toggle);
        // day is captured by value, so each button keeps its own number after the loop moves on.
        connect(toggle, &QToolButton::toggled, this,
                [this, day](bool on) { Q_EMIT toggled(day, on); });
    }
    days->addStretch(1);
}

void WeekdayToggles::display(const std::set<int>& days)
{
    for (int day = 1; day <= 7; ++day) {
        QToolButton* toggle = m_buttons[day - 1];
        // Numbers outside 1 to 7 are never looked up and so have no effect.
        const bool on = days.count(day) > 0;
        if (toggle->isChecked() == on)
            continue;
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(on);
    }
}
