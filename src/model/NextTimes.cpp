#include "model/NextTimes.h"

#include "model/DateFormat.h"
#include "model/Recurrence.h"

#include <map>
#include <memory>
#include <QCoreApplication>
#include <unicode/dtptngen.h>

namespace NextTimes {

namespace {

// The locale's own pattern for a skeleton ("EEEdMMMyyyyjmm"): order and punctuation as the
// user's locale writes dates. A pattern generator takes a millisecond to build, so the patterns
// are kept per thread and locale.
QString pattern(const char* skeleton, const std::string& locale)
{
    thread_local std::map<std::pair<std::string, std::string>, QString> known;
    const auto key = std::make_pair(locale, std::string(skeleton));
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.c_str()), status));
    const icu::UnicodeString best =
        U_SUCCESS(status)
            ? generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status)
            : icu::UnicodeString();
    const QString result = U_SUCCESS(status) ? QString::fromUtf16(best.getBuffer(), best.length())
                                             : QString::fromLatin1(skeleton);
    known.emplace(key, result);
    return result;
}

bool chosen(const Repeat& rule, int weekday)
{
    return rule.days().count(weekday) > 0;
}

bool startOffChosenDays(const PlannedMessage& message, const Calendar& calendar)
{
    return message.rule.kind() == Repeat::Kind::weekly && !message.rule.days().empty() &&
           !chosen(message.rule, calendar.weekday(message.start));
}

QString ordinal(int day)
{
    const int lastTwo = day % 100;
    const char* form = QT_TRANSLATE_NOOP("NextTimes", "%1th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (day % 10 == 1)
            form = QT_TRANSLATE_NOOP("NextTimes", "%1st");
        else if (day % 10 == 2)
            form = QT_TRANSLATE_NOOP("NextTimes", "%1nd");
        else if (day % 10 == 3)
            form = QT_TRANSLATE_NOOP("NextTimes", "%1rd");
    }
    return QCoreApplication::translate("NextTimes", form).arg(day);
}

// "Monday or Thursday", "Monday, Wednesday or Friday".
QString orList(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return QCoreApplication::translate("NextTimes", "%1 or %2")
        .arg(QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", ")),
             names.constLast());
}

// Formats for one list: building an ICU formatter costs microseconds, using one is cheap.
struct Formats {
    const Calendar& calendar;
    // Wall times that a zone skips still have to be named: they are formatted in UTC, where
    // every wall time exists once.
    std::optional<Calendar> utc;
    DateFormat when;
    DateFormat time;
    DateFormat shortDate;
    DateFormat month;
    DateFormat monthYear;
    DateFormat weekday;

    explicit Formats(const Calendar& calendar)
        : calendar(calendar), utc(Calendar::named("Etc/UTC", calendar.localeName())),
          when(pattern("EEEdMMMyyyyjmm", calendar.localeName()), calendar.localeName()),
          time(pattern("jmm", calendar.localeName()), calendar.localeName()),
          shortDate(pattern("dMMM", calendar.localeName()), calendar.localeName()),
          month(QStringLiteral("LLLL"), calendar.localeName()),
          monthYear(pattern("yMMMM", calendar.localeName()), calendar.localeName()),
          weekday(QStringLiteral("EEEE"), calendar.localeName())
    {}

    QString wallTime(const DateFormat& format, const Calendar::WallTime& wall) const
    {
        const auto at = utc ? utc->instant(wall) : std::nullopt;
        return at ? format.format(*at, *utc) : QString();
    }

    // The weekday names of a weekly rule's days, Monday first.
    QStringList dayNames(const PlannedMessage& message) const
    {
        QStringList byWeekday(8);
        const auto noon = calendar.startOfDay(message.start);
        for (int i = 0; noon && i < 7; ++i) {
            const auto day = calendar.adding(Calendar::Unit::day, i, *noon + 12 * 3600.0);
            const int number = day ? calendar.weekday(*day) : 0;
            if (number >= 1 && number <= 7 && chosen(message.rule, number))
                byWeekday[number] = weekday.format(*day, calendar);
        }
        QStringList names;
        for (int number : {2, 3, 4, 5, 6, 7, 1}) {
            if (!byWeekday[number].isEmpty())
                names.append(byWeekday[number]);
        }
        return names;
    }
};

// Where the wall time of `at` occurs twice: 1 for the first reading, 2 for the second, 0 when
// it occurs once.
int reading(Instant at, const Calendar& calendar)
{
    const auto span = calendar.span(at);
    if (!span)
        return 0;
    if (const auto after = calendar.span(span->end);
        after && after->offset < span->offset &&
        at >= span->end - double(span->offset - after->offset))
        return 1;
    if (const auto before = calendar.span(span->begin - 1.0);
        before && before->offset > span->offset &&
        at < span->begin + double(before->offset - span->offset))
        return 2;
    return 0;
}

QString note(const PlannedMessage& message, Instant at, const Calendar::WallTime& wanted,
             const Formats& formats)
{
    const Calendar& calendar = formats.calendar;
    const auto wall = calendar.wallTime(at);
    if (!wall)
        return {};
    if (at == message.start) {
        if (startOffChosenDays(message, calendar))
            return QCoreApplication::translate("NextTimes", "the start, not a %1")
                .arg(orList(formats.dayNames(message)));
    } else if (wall->day != wanted.day) {
        // A month or year counted from a day the target month lacks: the calendar clamps it.
        if (message.rule.kind() == Repeat::Kind::monthly)
            return QCoreApplication::translate("NextTimes", "%1 has no %2")
                .arg(formats.month.format(at, calendar), ordinal(wanted.day));
        if (message.rule.kind() == Repeat::Kind::yearly)
            return QCoreApplication::translate("NextTimes", "%1 has no %2")
                .arg(formats.monthYear.format(at, calendar), ordinal(wanted.day));
    }
    if (wall->hour != wanted.hour || wall->minute != wanted.minute ||
        wall->second != wanted.second) {
        Calendar::WallTime skipped = *wall;
        skipped.hour = wanted.hour;
        skipped.minute = wanted.minute;
        skipped.second = wanted.second;
        return QCoreApplication::translate("NextTimes",
                                           "%1 does not exist on %2: clocks go forward")
            .arg(formats.wallTime(formats.time, skipped), formats.shortDate.format(at, calendar));
    }
    switch (reading(at, calendar)) {
    case 1:
        return QCoreApplication::translate("NextTimes", "the first of two %1s")
            .arg(formats.time.format(at, calendar));
    case 2:
        return QCoreApplication::translate("NextTimes", "the second of two %1s")
            .arg(formats.time.format(at, calendar));
    default:
        return {};
    }
}

} // namespace

std::optional<Instant> first(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    // Just before the start, the recurrence answers with the start itself.
    return message.paused ? message.start : message.next(now, calendar);
}

QList<Entry> list(const PlannedMessage& message, Instant now, const Calendar& calendar, int count)
{
    QList<Entry> entries;
    const auto wanted = calendar.wallTime(message.start);
    if (!wanted)
        return entries;
    const Formats formats(calendar);
    for (std::optional<Instant> at = first(message, now, calendar); at && entries.size() < count;
         at = message.next(*at, calendar))
        entries.append(
            {*at, formats.when.format(*at, calendar), note(message, *at, *wanted, formats)});
    return entries;
}

std::optional<Instant> startOnChosenDay(const PlannedMessage& message, const Calendar& calendar)
{
    if (!startOffChosenDays(message, calendar))
        return std::nullopt;
    // The weekly search from the start finds the first chosen day after it, at its time of day.
    return message.next(message.start, calendar);
}

} // namespace NextTimes
