#include "model/Repeat.h"

#include "model/Calendar.h"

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
        return QStringLiteral("Once");
    case Kind::daily:
        return QStringLiteral("Every day");
    case Kind::monthly:
        return QStringLiteral("Every month");
    case Kind::yearly:
        return QStringLiteral("Every year");
    case Kind::everyDays:
        return QStringLiteral("Every %1 days").arg(m_n);
    case Kind::weekly:
        break;
    }
    if (m_days.empty())
        return QStringLiteral("Every week");
    const QStringList symbols = calendar.shortWeekdaySymbols();
    QStringList names;
    for (int day : m_days) { // std::set iterates in ascending order: Sunday first
        if (day >= 1 && day <= 7)
            names.append(symbols.value(day - 1));
    }
    return QStringLiteral("Weekly on ") + names.join(QStringLiteral(", "));
}
