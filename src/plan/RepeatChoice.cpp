/*
 * Converts between a repeat rule and the editor's separate fields. Loading writes only the fields
 * the rule carries, and building a rule reads only those its kind needs, so leftover values do no
 * harm. For example, after loading every 5 days and then a daily rule, `everyN` is still 5, and
 * picking "Every few days" again gives 5 days.
 */
#include "plan/RepeatChoice.h"

#include <QCoreApplication>
#include <QString>

void RepeatChoice::load(const Repeat& rule)
{
    switch (rule.kind()) {
    case Repeat::Kind::never:
        kind = once;
        return;
    case Repeat::Kind::daily:
        kind = everyDay;
        return;
    case Repeat::Kind::everyDays:
        kind = everyFewDays;
        everyN = rule.n();
        return;
    case Repeat::Kind::weekly:
        kind = everyWeek;
        // Replaces the whole set; weekdays from an earlier rule are not merged in.
        days = rule.days();
        return;
    case Repeat::Kind::monthly:
        kind = everyMonth;
        return;
    case Repeat::Kind::yearly:
        kind = everyYear;
        return;
    }
}

Repeat RepeatChoice::rule() const
{
    switch (kind) {
    case everyDay:
        return Repeat::daily();
    case everyFewDays:
        return Repeat::everyDays(everyN);
    case everyWeek:
        return Repeat::weekly(days);
    case everyMonth:
        return Repeat::monthly();
    case everyYear:
        return Repeat::yearly();
    // `kind` is a plain int, so this covers `once` as well as any number outside the enum.
    default:
        return Repeat::never();
    }
}

QString RepeatChoice::text(int kind)
{
    switch (kind) {
    case once:
        return QCoreApplication::translate("RepeatChoice", "Once");
    case everyDay:
        return QCoreApplication::translate("RepeatChoice", "Every day");
    case everyFewDays:
        return QCoreApplication::translate("RepeatChoice", "Every few days");
    case everyWeek:
        return QCoreApplication::translate("RepeatChoice", "Every week");
    case everyMonth:
        return QCoreApplication::translate("RepeatChoice", "Every month");
    case everyYear:
        return QCoreApplication::translate("RepeatChoice", "Every year");
    }
    // Reached only for a number that is none of the six choices.
    return {};
}
