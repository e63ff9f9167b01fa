/*
 * Builds the two repeat rules that carry a payload and words any rule for the user. The payloads
 * are stored as given, without a range check, so the label does its own filtering of weekdays.
 */
#include "model/Repeat.h"

#include "model/Calendar.h"

#include <QCoreApplication>
#include <QStringList>

Repeat Repeat::weekly(std::set<int> days)
{
    Repeat rule(Kind::weekly);
    rule.m_days = std::move(days);
    return rule;
}

Repeat Repeat::everyDays(std::int64_t n)
{
    Repeat rule(Kind::everyDays);
    rule.m_n = n;
    return rule;
}

QString Repeat::label() const
{
    return label(Calendar::current());
}

QString Repeat::label(const Calendar& calendar) const
{
    switch (m_kind) {
    case Kind::never:
        return QCoreApplication::translate("Repeat", "Once");
    case Kind::monthly:
        return QCoreApplication::translate("Repeat", "Every month");
    case Kind::yearly:
        return QCoreApplication::translate("Repeat", "Every year");
    case Kind::everyDays:
        if (m_n != 1)
            return QCoreApplication::translate("Repeat", "Every %1 days").arg(m_n);
        [[fallthrough]]; // every 1 days is every day
    case Kind::daily:
        return QCoreApplication::translate("Repeat", "Every day");
    case Kind::weekly:
        break;
    }
    // An empty set means the weekday of the message's start, which a rule does not know, so no day
    // is named.
    if (m_days.empty())
        return QCoreApplication::translate("Repeat", "Every week");
    const QStringList symbols = calendar.shortWeekdaySymbols();
    QStringList names;
    for (int day : m_days) { // std::set iterates in ascending order: Sunday first
        // Weekday numbers start at 1 and the list at 0: day 2, Monday, reads entry 1. A set of 2,
        // 4 and 9 names Monday and Wednesday only.
        if (day >= 1 && day <= 7)
            names.append(symbols.value(day - 1));
    }
    return QCoreApplication::translate("Repeat", "Weekly on %1")
        .arg(names.join(QStringLiteral(", ")));
}
