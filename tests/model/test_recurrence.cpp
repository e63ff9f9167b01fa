/*
 * Tests the search for the next occurrence of a repeat rule in two ways. A table gives expected
 * instants for hand-picked cases such as clock changes, month ends and huge intervals, and both
 * Recurrence::next and the simple Plain::next must match it. A long run of random cases then
 * compares the two searches with each other. The table thus also vouches for the reference that
 * the random run relies on, so a change to the rules has to be made in Plain, in the table and in
 * the fast search together.
 */
#include "model/Calendar.h"
#include "model/PlannedMessage.h"
#include "model/Recurrence.h"
#include "support/Wall.h"

#include <limits>
#include <optional>
#include <QRandomGenerator>
#include <QTest>

using Support::wall;
using Unit = Calendar::Unit;
using Occurrence = std::optional<Instant>;

// The rows carry these types as columns, and addColumn and QFETCH work only with types known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(Repeat)
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(Occurrence)

namespace {

// The search exactly as the rule of occurrences states it, step by step: doubling counts 1, 2,
// 4 … up to 524,288, then bisection; the weekly rule walks 15 calendar days. It is the reference
// the fast search must equal.
namespace Plain {

// The k-th occurrence is counted from the start itself, not from the one before it, so a clamped
// day does not stick: 31 January plus one month is 28 February, plus two is 31 March again. A
// product beyond 64 bits gives no instant.
std::optional<Instant> candidate(Instant start, Unit unit, std::int64_t step, std::int64_t k,
                                 const Calendar& calendar)
{
    std::int64_t value = 0;
    if (__builtin_mul_overflow(k, step, &value))
        return std::nullopt;
    return calendar.adding(unit, value, start);
}

// Finds the smallest k whose candidate lies after the given instant. From 1 March 9:00, daily,
// asked at 10 March 9:00 (k = 9), doubling passes 1, 2, 4, 8 and stops at 16; bisection tries 12,
// 10 and 9 and ends with 10, which is 11 March.
std::optional<Instant> counted(Instant start, Unit unit, std::int64_t step, Instant after,
                               const Calendar& calendar)
{
    // A candidate that cannot be computed counts as later, so the search closes in on it as an
    // upper bound. If it is also the first later one, the final call returns no occurrence.
    const auto later = [&](std::int64_t k) {
        const auto c = candidate(start, unit, step, k, calendar);
        return !c || *c > after;
    };
    // Zero is a valid lower bound because next() has already answered for instants before the
    // start, so occurrence 0 is never later here.
    std::int64_t lo = 0;
    std::int64_t k = 1;
    while (!later(k)) {
        lo = k;
        k *= 2;
        // The counts are powers of two: 524,288 still passes this check, while the next one,
        // 1,048,576, ends the search.
        if (k >= 1'000'001)
            return std::nullopt;
    }
    std::int64_t hi = k;
    // Throughout the loop lo is not later and hi is. When they are neighbours, hi is the first
    // later count.
    while (hi - lo >= 2) {
        const std::int64_t mid = (lo + hi) / 2;
        (later(mid) ? hi : lo) = mid;
    }
    return candidate(start, unit, step, hi, calendar);
}

std::optional<Instant> weekly(Instant start, std::set<int> days, Instant after,
                              const Calendar& calendar)
{
    // Only an empty set falls back to the start's weekday. A set holding just invalid numbers,
    // such as {0, 8}, is not empty, so it matches no day and the walk finds nothing.
    if (days.empty())
        days = {calendar.weekday(start)};
    // The time of day is taken from the start, so a time moved by a clock change affects that one
    // day and not the weeks after it.
    const Calendar::TimeOfDay time = calendar.timeOfDay(start);
    auto day = calendar.startOfDay(after);
    // Day 0 is the day of the given instant, as its time may still be ahead. Day 7 is the same
    // weekday a week on, and day 14 leaves one more week in case settingTime gives nothing usable
    // there. The walk also ends if a day cannot be computed.
    for (int i = 0; i < 15 && day; ++i) {
        const auto c =
            days.count(calendar.weekday(*day)) ? calendar.settingTime(time, *day) : std::nullopt;
        if (c && *c > after)
            return c;
        day = calendar.adding(Unit::day, 1, *day);
    }
    return std::nullopt;
}

std::optional<Instant> next(Instant start, const Repeat& rule, Instant after,
                            const Calendar& calendar)
{
    // The start is an occurrence even if the rule would not pick its weekday. Both helpers depend
    // on this early return: past this point the given instant is at or after the start, so
    // whatever they find after it cannot precede the start.
    if (after < start)
        return start;
    switch (rule.kind()) {
    case Repeat::Kind::never:
        return std::nullopt;
    case Repeat::Kind::daily:
        return counted(start, Unit::day, 1, after, calendar);
    case Repeat::Kind::monthly:
        return counted(start, Unit::month, 1, after, calendar);
    case Repeat::Kind::yearly:
        return counted(start, Unit::year, 1, after, calendar);
    case Repeat::Kind::everyDays:
        // Intervals below 2 count as 1, so 0 and -5 behave like daily and the candidates always
        // move forward, which the bisection needs.
        return counted(start, Unit::day, rule.n() >= 2 ? rule.n() : 1, after, calendar);
    case Repeat::Kind::weekly:
        return weekly(start, rule.days(), after, calendar);
    }
    return std::nullopt;
}

} // namespace Plain

// Text for the failure message of the random run: the number of the kind, then n for an interval
// rule, then any weekdays, so weekly {2, 4} ends in " 2 4".
QByteArray describe(const Repeat& rule)
{
    QByteArray text = QByteArray::number(int(rule.kind()));
    if (rule.kind() == Repeat::Kind::everyDays)
        text += " n=" + QByteArray::number(qint64(rule.n()));
    for (int day : rule.days())
        text += ' ' + QByteArray::number(day);
    return text;
}

} // namespace

class TestRecurrence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void occurrences_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<Instant>("start");
        QTest::addColumn<Repeat>("rule");
        QTest::addColumn<Instant>("after");
        QTest::addColumn<Occurrence>("expected");

        const Calendar ams = Support::calendar("Europe/Amsterdam");
        const Calendar sp = Support::calendar("America/Sao_Paulo");
        const Calendar lh = Support::calendar("Australia/Lord_Howe");
        const Calendar kt = Support::calendar("Asia/Kathmandu");
        // The values must be streamed in the order of the addColumn calls above. The zone goes in
        // by name because occurrences() builds its own calendar from it, so it has to be the zone
        // that the row's instants were made in.
        const auto row = [](const char* name, const char* zone, Instant start, Repeat rule,
                            Instant after, Occurrence expected) {
            QTest::newRow(name) << QString::fromLatin1(zone) << start << rule << after << expected;
        };
        const Instant start = wall(ams, 2025, 3, 1, 9);

        // Before the start, the start itself, whatever the rule.
        row("before start, once", "Europe/Amsterdam", start, Repeat::never(), start - 1, start);
        row("before start, weekly elsewhere", "Europe/Amsterdam", start, Repeat::weekly({2, 4}),
            start - 1, start);
        row("at start, once", "Europe/Amsterdam", start, Repeat::never(), start, std::nullopt);
        // An occurrence must lie strictly after the instant asked about; being exactly on one
        // gives the next.
        row("at start, daily", "Europe/Amsterdam", start, Repeat::daily(), start,
            wall(ams, 2025, 3, 2, 9));
        row("daily, at an occurrence", "Europe/Amsterdam", start, Repeat::daily(),
            wall(ams, 2025, 3, 10, 9), wall(ams, 2025, 3, 11, 9));
        row("daily, just before one", "Europe/Amsterdam", start, Repeat::daily(),
            wall(ams, 2025, 3, 10, 8, 59), wall(ams, 2025, 3, 10, 9));

        // Across both changes the wall time stays.
        row("daily over spring forward", "Europe/Amsterdam", start, Repeat::daily(),
            wall(ams, 2025, 3, 30, 8), wall(ams, 2025, 3, 30, 9));
        row("daily over fall back", "Europe/Amsterdam", start, Repeat::daily(),
            wall(ams, 2025, 10, 26, 8), wall(ams, 2025, 10, 26, 9));
        // From 30 September the third days are 3 and 6 October. The clock moves by half an hour on
        // the 5th, yet 8:00 stays 8:00.
        row("every 3 days over Lord Howe's half hour", "Australia/Lord_Howe",
            wall(lh, 2025, 9, 30, 8), Repeat::everyDays(3), wall(lh, 2025, 10, 5, 8),
            wall(lh, 2025, 10, 6, 8));
        // On 6 April the half hour from 1:30 to 2:00 comes twice in this zone, so 1:45 is
        // ambiguous.
        row("every 2 days into the repeated half hour", "Australia/Lord_Howe",
            wall(lh, 2025, 4, 2, 1, 45), Repeat::everyDays(2), wall(lh, 2025, 4, 4, 12),
            wall(lh, 2025, 4, 6, 1, 45));
        // 02:30 weekly on the spring-forward Sunday is 03:00; the week after, 02:30 again.
        row("weekly in the gap", "Europe/Amsterdam", wall(ams, 2025, 3, 23, 2, 30),
            Repeat::weekly({1}), wall(ams, 2025, 3, 23, 2, 30), wall(ams, 2025, 3, 30, 3));
        // Asked from the shifted 03:00, the search must return to the start's 02:30.
        row("weekly after the gap", "Europe/Amsterdam", wall(ams, 2025, 3, 23, 2, 30),
            Repeat::weekly({1}), wall(ams, 2025, 3, 30, 3), wall(ams, 2025, 4, 6, 2, 30));
        // 02:30 on the fall-back Sunday happens twice: the first of the two.
        row("weekly in the repeated hour", "Europe/Amsterdam", wall(ams, 2025, 10, 19, 2, 30),
            Repeat::weekly({}), wall(ams, 2025, 10, 20), wall(ams, 2025, 10, 26, 2, 30));
        // Sao Paulo once sprang forward at midnight: the day began at 01:00.
        row("daily at midnight in the gap", "America/Sao_Paulo", wall(sp, 2018, 10, 30),
            Repeat::daily(), wall(sp, 2018, 11, 3, 12), wall(sp, 2018, 11, 4, 1));

        // Day of month clamped, never shifted.
        const Instant jan31 = wall(kt, 2025, 1, 31, 8, 15);
        row("monthly from 31 January", "Asia/Kathmandu", jan31, Repeat::monthly(), jan31,
            wall(kt, 2025, 2, 28, 8, 15));
        row("monthly, then 31 March", "Asia/Kathmandu", jan31, Repeat::monthly(),
            wall(kt, 2025, 2, 28, 8, 15), wall(kt, 2025, 3, 31, 8, 15));
        row("monthly, then 30 April", "Asia/Kathmandu", jan31, Repeat::monthly(),
            wall(kt, 2025, 3, 31, 8, 15), wall(kt, 2025, 4, 30, 8, 15));
        const Instant leapDay = wall(kt, 2024, 2, 29, 7);
        row("yearly from 29 February", "Asia/Kathmandu", leapDay, Repeat::yearly(), leapDay,
            wall(kt, 2025, 2, 28, 7));
        row("yearly, common year", "Asia/Kathmandu", leapDay, Repeat::yearly(),
            wall(kt, 2026, 2, 28, 7), wall(kt, 2027, 2, 28, 7));
        // Four years counted from 29 February 2024 reach a leap year, so the day is the 29th
        // again, although the three occurrences between were clamped to the 28th.
        row("yearly, leap year again", "Asia/Kathmandu", leapDay, Repeat::yearly(),
            wall(kt, 2027, 2, 28, 7), wall(kt, 2028, 2, 29, 7));

        // Every n days; zero and negative counts are daily.
        const Instant may1 = wall(ams, 2025, 5, 1, 8);
        row("every 3 days", "Europe/Amsterdam", may1, Repeat::everyDays(3), may1,
            wall(ams, 2025, 5, 4, 8));
        row("every 3 days, just before", "Europe/Amsterdam", may1, Repeat::everyDays(3),
            wall(ams, 2025, 5, 4, 7, 59), wall(ams, 2025, 5, 4, 8));
        row("every 0 days", "Europe/Amsterdam", may1, Repeat::everyDays(0), may1,
            wall(ams, 2025, 5, 2, 8));
        row("every -5 days", "Europe/Amsterdam", may1, Repeat::everyDays(-5),
            wall(ams, 2025, 5, 9, 10), wall(ams, 2025, 5, 10, 8));
        // k × n passes the 64-bit range: no failure, no occurrence.
        row("every 2^62 days", "Europe/Amsterdam", may1, Repeat::everyDays(std::int64_t(1) << 62),
            may1, std::nullopt);
        // With k = 1 the product still fits in 64 bits, so this row also depends on how
        // Calendar::adding treats a count of days this large.
        row("every int64 max days", "Europe/Amsterdam", may1,
            Repeat::everyDays(std::numeric_limits<std::int64_t>::max()), may1, std::nullopt);

        // Weekly: Monday and Wednesday, asked on a Wednesday after the time.
        const Instant monday = wall(ams, 2025, 3, 3, 9);
        // The walk begins on Wednesday the 5th, whose 9:00 is already past at 10:00, and the next
        // matching day is Monday the 10th.
        row("weekly Monday and Wednesday", "Europe/Amsterdam", monday, Repeat::weekly({2, 4}),
            wall(ams, 2025, 3, 5, 10), wall(ams, 2025, 3, 10, 9));
        row("weekly, empty set: start's weekday", "Europe/Amsterdam", monday, Repeat::weekly({}),
            wall(ams, 2025, 3, 3, 10), wall(ams, 2025, 3, 10, 9));
        row("weekly {0, 8}", "Europe/Amsterdam", monday, Repeat::weekly({0, 8}), monday,
            std::nullopt);
        row("weekly {0, 3, 8}: Tuesday only", "Europe/Amsterdam", monday, Repeat::weekly({0, 3, 8}),
            monday, wall(ams, 2025, 3, 4, 9));

        // The doubling limit: the largest count tried is 524,288.
        const Calendar utc = Support::calendar("Etc/UTC");
        const Instant old = wall(utc, 500, 1, 1, 12);
        const Instant lastTried = *utc.adding(Unit::day, 524288, old);
        // The 1,500 years are about 547,900 days, more than the 524,288 that the doubling reaches,
        // so there is no answer although the date itself exists.
        row("daily 1,500 years on", "Etc/UTC", old, Repeat::daily(), wall(utc, 2000, 1, 1),
            std::nullopt);
        row("daily, the last count tried", "Etc/UTC", old, Repeat::daily(), lastTried - 1,
            lastTried);
        row("daily, past the last count", "Etc/UTC", old, Repeat::daily(), lastTried, std::nullopt);
    }

    void occurrences()
    {
        QFETCH(QString, zone);
        QFETCH(Instant, start);
        QFETCH(Repeat, rule);
        QFETCH(Instant, after);
        QFETCH(Occurrence, expected);
        const Calendar calendar = Support::calendar(zone.toUtf8().constData());
        QCOMPARE(Recurrence::next(start, rule, after, calendar), expected);
        QCOMPARE(Plain::next(start, rule, after, calendar), expected);
    }

    void messageAsksWithItsStartAndRule()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        PlannedMessage message = PlannedMessage::made(wall(ams, 2025, 3, 1, 9));
        message.rule = Repeat::monthly();
        // Neither the pause nor the last sending may influence next(): the answer is 1 April
        // although the message was last sent on 1 June.
        message.paused = true;
        message.lastSent = wall(ams, 2025, 6, 1, 9);
        QCOMPARE(message.next(message.start, ams), wall(ams, 2025, 4, 1, 9));
    }

    // The fast search must give exactly what the plain search gives, for every rule, over
    // zones with half-hour, two-hour, midnight and whole-day changes, starts from 1850 to 2100
    // (some in changing hours and with fractions of a second) and instants from just after the
    // start to 1,600 years on.
    void fastEqualsPlain()
    {
        const char* zones[] = {"Europe/Amsterdam",   "America/Sao_Paulo", "Australia/Lord_Howe",
                               "Asia/Kathmandu",     "Pacific/Apia",      "America/Havana",
                               "Europe/Dublin",      "Antarctica/Troll",  "America/St_Johns",
                               "Pacific/Kiritimati", "Asia/Tehran",       "America/Nuuk",
                               "Africa/Casablanca",  "America/Sitka",     "Etc/UTC"};
        const std::set<int> weekSets[] = {{},     {1},      {2, 4}, {1, 7}, {1, 2, 3, 4, 5, 6, 7},
                                          {0, 8}, {0, 6, 9}};
        const std::int64_t everyN[] = {-5, 0, 1, 2, 3, 7, 60, 400, 1'000'000, 1LL << 40};
        // The fixed seed gives the same sequence of random numbers on each run.
        QRandomGenerator random(20250301);
        const auto pick = [&random](auto& list) -> auto&
        {
            return list[random.bounded(int(std::size(list)))];
        };

        for (int i = 0; i < 30000; ++i) {
            const Calendar calendar = Support::calendar(pick(zones));
            const bool changingHour = random.bounded(4) == 0;
            // Years run from 1850 to 2099. The remainder is taken before 1 is added, so days run
            // from 1 to 28 and exist in every month.
            Instant start = wall(calendar, 1850 + random.bounded(250), 1 + random.bounded(12),
                                 1 + random.bounded(31) % 28, changingHour ? 2 : random.bounded(24),
                                 random.bounded(60), random.bounded(60));
            if (random.bounded(3) == 0)
                start = start + random.bounded(1000) / 1000.0;

            Repeat rule;
            switch (random.bounded(5)) {
            case 0:
                rule = Repeat::daily();
                break;
            case 1:
                rule = Repeat::monthly();
                break;
            case 2:
                rule = Repeat::yearly();
                break;
            case 3:
                rule = Repeat::everyDays(pick(everyN));
                break;
            default:
                rule = Repeat::weekly(pick(weekSets));
                break;
            }

            // Mostly within a few years of the start, sometimes centuries on; at times exactly
            // on an occurrence.
            const double spans[] = {86400.0 * 3, 86400.0 * 400, 86400.0 * 365 * 120,
                                    86400.0 * 365 * 1600};
            // bounded(1.0) is below 1, so the instant lies between the start and the chosen span.
            // The longest span is 584,000 days, which takes some daily cases past the last count
            // tried and compares giving up as well.
            Instant after = start + random.bounded(1.0) * pick(spans);
            // Random instants would hardly ever fall exactly on an occurrence, which is where a
            // mix-up of "after" and "at or after" shows. Without an occurrence the instant stays
            // as it was.
            if (random.bounded(5) == 0) {
                if (const auto on = Plain::next(start, rule, after, calendar))
                    after = *on;
            }

            const auto expected = Plain::next(start, rule, after, calendar);
            const auto actual = Recurrence::next(start, rule, after, calendar);
            // QCOMPARE leaves the function when it fails and prints just the two results, so the
            // zone, rule and instants needed to repeat the case are written out first.
            if (actual != expected) {
                qWarning("zone %s start %.3f rule %s after %.3f", calendar.zoneName().c_str(),
                         start.sinceReference, describe(rule).constData(), after.sinceReference);
                QCOMPARE(actual, expected);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRecurrence)
#include "test_recurrence.moc"
