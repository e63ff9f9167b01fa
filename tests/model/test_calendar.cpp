/*
 * Checks how Calendar turns wall times into instants and back, adds calendar units and reads the
 * user's zone and locale, and how PosixTimeZone carries daylight-saving rules beyond the listed
 * data. Expected instants mostly come from Support::wall, which builds them from a wall time in a
 * given calendar, so one calendar can serve as the yardstick for another. A slot whose name ends
 * in _data fills the rows on which QtTest runs the slot of the same name. Tests that call
 * Calendar::current() first change the process environment, so they depend on the order of
 * setting, reading and resetting it.
 */
#include "model/Calendar.h"
#include "model/DateFormat.h"
#include "model/PosixTimeZone.h"
#include "support/Wall.h"

#include <date/tz.h>
#include <map>
#include <QTest>

using Support::wall;
using Unit = Calendar::Unit;

namespace {

// A local time as the date library resolves it from the listed transitions: the end of a gap,
// or the first of two.
std::int64_t listedResolution(const date::time_zone& zone, std::int64_t local)
{
    // Asking with local_seconds rather than an instant makes the library report whether the wall
    // time exists once, twice or not at all. Around a change, first describes the period before it
    // and second the one after.
    const auto info = zone.get_info(date::local_seconds{std::chrono::seconds{local}});
    // In a gap, the second period begins at the change itself, which is the end of the gap.
    // Amsterdam's 02:30 on 30 March 2025 gives 01:00 UTC, read there as 03:00.
    if (info.result == date::local_info::nonexistent)
        return info.second.begin.time_since_epoch().count();
    // Local time is UTC plus the offset, so subtracting gives the instant. When a wall time occurs
    // twice, first holds the larger offset from before the change, and so yields the earlier of
    // the two.
    return local - info.first.offset.count();
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void referenceInstant()
    {
        // Ties Instant to a fixed number, which the tests that compare one wall() result with
        // another cannot do.
        const Calendar utc = Support::calendar("Etc/UTC");
        // The count runs from the start of 2001 in UTC: 8766 days to 2025, 59 more to 1 March and
        // nine hours make 8825 * 86400 + 32400 = 762512400.
        QCOMPARE(wall(utc, 2025, 3, 1, 9), Instant{762512400});
        // Weekdays count from 1 for Sunday to 7 for Saturday.
        QCOMPARE(utc.weekday(Instant{762512400}), 7); // a Saturday
    }

    // Clocks in Amsterdam jump from 02:00 to 03:00 on 30 March 2025, so 02:30 does not exist.
    // Building a time, setting a time on a day and adding a day must all settle on the same
    // instant, 03:00.
    void springForwardGapGoesToItsEnd()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        const Instant three = wall(ams, 2025, 3, 30, 3, 0);
        QCOMPARE(ams.instant({2025, 3, 30, 2, 30, 0, 0}), three);
        // The noon instant only supplies the day; its own time of day is replaced.
        QCOMPARE(ams.settingTime({2, 30, 0}, wall(ams, 2025, 3, 30, 12)), three);
        QCOMPARE(ams.adding(Unit::day, 1, wall(ams, 2025, 3, 29, 2, 30)), three);
        // Reading the instant back gives 03:00, not the 02:30 that was asked for.
        QCOMPARE(ams.timeOfDay(three), (Calendar::TimeOfDay{3, 0, 0}));
    }

    void fallBackTakesTheFirstOfTwo()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        // On this night 02:30 comes at 00:30 UTC with offset +2 and again at 01:30 UTC with offset
        // +1. The first is expected, both when built directly and when reached by adding a day.
        const Instant first = wall(ams, 2025, 10, 26, 2, 30);
        const Calendar utc = Support::calendar("Etc/UTC");
        QCOMPARE(first, wall(utc, 2025, 10, 26, 0, 30)); // still summer time, UTC+2
        QCOMPARE(ams.adding(Unit::day, 1, wall(ams, 2025, 10, 25, 2, 30)), first);
    }

    // A day is a step on the calendar, not 86400 seconds. Adding a fixed number of seconds would
    // shift the time of day whenever the offset changes in between.
    void daysKeepWallTimeAcrossChanges()
    {
        const Calendar sp = Support::calendar("America/Sao_Paulo");
        const Calendar lh = Support::calendar("Australia/Lord_Howe");
        // Lord Howe changes its clocks by half an hour. They go back on 6 April 2025, so the two
        // days to 7 April last 48 and a half hours, and 09:00 must still come out as 09:00.
        const Instant start = wall(lh, 2025, 4, 5, 9);
        QCOMPARE(lh.adding(Unit::day, 2, start), wall(lh, 2025, 4, 7, 9));
        // 200 days pass both the April and the October change, so the offset is back where it
        // started.
        QCOMPARE(lh.adding(Unit::day, 200, start), wall(lh, 2025, 10, 22, 9));
        // A negative count steps back over the turn of the year.
        QCOMPARE(sp.adding(Unit::day, -1, wall(sp, 2025, 1, 1, 0)), wall(sp, 2024, 12, 31, 0));
    }

    // A month or year step keeps the day of the month where the target month has it, and otherwise
    // takes that month's last day.
    void monthsAndYearsClampTheDay_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<QList<int>>("to");
        QTest::newRow("31 Jan + 1 month")
            << int(Unit::month) << qint64(1) << QList{2025, 1, 31} << QList{2025, 2, 28};
        QTest::newRow("31 Jan + 1 month, leap")
            << int(Unit::month) << qint64(1) << QList{2024, 1, 31} << QList{2024, 2, 29};
        // The day is clamped only in the month where the step ends. Going through February one
        // month at a time would give 28 March instead of 31.
        QTest::newRow("31 Jan + 2 months")
            << int(Unit::month) << qint64(2) << QList{2025, 1, 31} << QList{2025, 3, 31};
        // Twelve months back is January 2024, and the thirteenth crosses into December 2023, so
        // the year has to be rounded down for negative counts.
        QTest::newRow("back over a year")
            << int(Unit::month) << qint64(-13) << QList{2025, 1, 15} << QList{2023, 12, 15};
        QTest::newRow("29 Feb + 1 year")
            << int(Unit::year) << qint64(1) << QList{2024, 2, 29} << QList{2025, 2, 28};
        QTest::newRow("29 Feb + 4 years")
            << int(Unit::year) << qint64(4) << QList{2024, 2, 29} << QList{2028, 2, 29};
    }

    void monthsAndYearsClampTheDay()
    {
        QFETCH(int, unit);
        QFETCH(qint64, value);
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        const Calendar kt = Support::calendar("Asia/Kathmandu");
        // The time of day, down to the seconds, must come through unchanged while the date moves.
        QCOMPARE(kt.adding(Unit(unit), value, wall(kt, from[0], from[1], from[2], 8, 15, 30)),
                 wall(kt, to[0], to[1], to[2], 8, 15, 30));
    }

    void fractionsSurviveArithmetic()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        // A quarter of a second is exact in binary, so the fraction adds no rounding error of its
        // own to the comparisons.
        const Instant start = wall(ams, 2025, 1, 1, 9) + 0.25;
        QCOMPARE(ams.adding(Unit::day, 1, start), wall(ams, 2025, 1, 2, 9) + 0.25);
        // The start of the day drops the fraction along with the hours.
        QCOMPARE(ams.startOfDay(start), wall(ams, 2025, 1, 1));
    }

    // Results that cannot be represented come back as no value instead of a wrapped or clamped
    // date. The largest 64-bit count of days also checks that the arithmetic does not overflow on
    // the way.
    void outOfRangeIsNone()
    {
        const Calendar utc = Support::calendar("Etc/UTC");
        QCOMPARE(utc.adding(Unit::year, 524288, Instant{}), std::nullopt);
        QCOMPARE(utc.adding(Unit::day, std::numeric_limits<qint64>::max(), Instant{}),
                 std::nullopt);
        QCOMPARE(utc.startOfDay(Instant{1e300}), std::nullopt);
        // weekday() has no optional result; it answers 0, which lies outside its range of 1 to 7.
        QCOMPARE(utc.weekday(Instant{-1e300}), 0);
    }

    void userZoneFollowsTz()
    {
        qputenv("TZ", "Asia/Kathmandu");
        QCOMPARE(Calendar::current().zoneName(), std::string("Asia/Kathmandu"));
        // POSIX allows a colon before the zone name in TZ; it must not end up in the name.
        qputenv("TZ", ":Europe/Amsterdam");
        QCOMPARE(Calendar::current().zoneName(), std::string("Europe/Amsterdam"));
        qunsetenv("TZ");
    }

    // Dates and weekday names follow the date-format setting as POSIX orders it (LC_ALL, else
    // LC_TIME, else LANG), never the language of messages.
    void userLocaleFollowsTheDateSetting_data()
    {
        // An empty value in these four columns stands for a variable that is not set.
        QTest::addColumn<QByteArray>("all");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QString>("weekday"); // of Wednesday 5 March 2025
        QTest::newRow("LC_TIME over LANG")
            << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8")
            << QByteArray() << u"Mittwoch"_qs;
        QTest::newRow("LC_ALL over LC_TIME")
            << QByteArray("fr_FR.UTF-8") << QByteArray("de_DE") << QByteArray("en_US.UTF-8")
            << QByteArray() << u"mercredi"_qs;
        // Both the encoding and the part after the @ have to go before the name can serve as a
        // locale.
        QTest::newRow("LANG alone, modifier dropped")
            << QByteArray() << QByteArray() << QByteArray("nl_NL.UTF-8@euro") << QByteArray()
            << u"woensdag"_qs;
        QTest::newRow("LC_MESSAGES does not count")
            << QByteArray() << QByteArray() << QByteArray("en_GB.UTF-8")
            << QByteArray("de_DE.UTF-8") << u"Wednesday"_qs;
        // The C locale names no language, and English weekday names are expected for it.
        QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << QByteArray()
                           << u"Wednesday"_qs;
    }

    void userLocaleFollowsTheDateSetting()
    {
        QFETCH(QByteArray, all);
        QFETCH(QByteArray, time);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, messages);
        QFETCH(QString, weekday);
        // The map orders its keys by pointer, not by text. The saved map below takes its keys from
        // this one, so both refer to the same variables.
        const std::map<const char*, QByteArray> variables{
            {"LC_ALL", all}, {"LC_TIME", time}, {"LANG", lang}, {"LC_MESSAGES", messages}};
        std::map<const char*, QByteArray> saved;
        for (const auto& [name, value] : variables) {
            saved[name] = qgetenv(name);
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        // A fixed zone keeps the machine's own setting out of the calendar that is read next.
        qputenv("TZ", "Europe/Amsterdam");
        // This must run while the variables are set. They are put back before any comparison,
        // because a failing QCOMPARE returns from the function at once and would leave them
        // changed for later tests.
        const Calendar calendar = Calendar::current();
        for (const auto& [name, value] : saved) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        qunsetenv("TZ");
        const Instant march5 = wall(calendar, 2025, 3, 5, 12);
        // By now the environment is back to what it was, so the locale has to come from the
        // calendar, which took it when it was made.
        QCOMPARE(DateFormat(u"EEEE"_qs, calendar.localeName()).format(march5, calendar), weekday);
    }

    // The compiled tz files list transitions only up to 2037; their footer rule must carry on
    // from there exactly as the listed years go, in every zone that keeps daylight-saving time.
    // (Years before 2032 may hold one-off changes that the rule does not describe, and zones
    // whose listed data runs past 2037 follow it only after that.)
    void footerRuleMatchesTheListedYears()
    {
        const auto from = date::sys_days{date::year{2032} / 1 / 1};
        int zones = 0;
        for (const date::time_zone& zone : date::get_tzdb().zones) {
            const auto rule = PosixTimeZone::ofZone(zone.name());
            // The period in force in the year 9999 is the last listed one, so its beginning is the
            // last listed change.
            const auto last = zone.get_info(date::sys_days{date::year{9999} / 1 / 1}).begin;
            if (!rule || !rule->observesDaylightSaving() ||
                last >= date::sys_days{date::year{2038} / 1 / 1})
                continue;
            ++zones;
            // This period contains 1 January 2032 and usually began in 2031. Each further step
            // asks for the period that starts where the previous one ended.
            auto info = zone.get_info(from);
            // Stopping before December 2037 leaves out the final listed period, whose end is not a
            // real change.
            for (; info.end < date::sys_days{date::year{2037} / 12 / 1};
                 info = zone.get_info(info.end)) {
                const std::int64_t begin = info.begin.time_since_epoch().count();
                const std::int64_t end = info.end.time_since_epoch().count();
                const PosixTimeZone::Period period{info.offset.count(), begin, end};
                // A period that began before 2032 may start with a change the rule does not
                // describe, so its beginning is not looked up. The day count is multiplied by
                // 86400 to compare it with seconds.
                QVERIFY2(begin < from.time_since_epoch().count() * 86400 ||
                             rule->at(begin) == period,
                         zone.name().data());
                // The end belongs to the next period, so the last second inside is end - 1. Of the
                // wall times resolved next, a spring change in Amsterdam puts the first, 02:30, in
                // the gap, and an autumn change puts the second, also 02:30, in the repeated hour.
                QCOMPARE(rule->at(end - 1), period);
                // Wall times on either side of the change that begins the period and just
                // before the one that ends it, resolved as the listed data resolves them.
                for (const std::int64_t local :
                     {begin + info.offset.count() - 1800, begin + info.offset.count() + 1800,
                      end + info.offset.count() - 1})
                    QCOMPARE(rule->resolve(local), listedResolution(zone, local));
            }
        }
        // Without this the test would pass even if the loop skipped every zone.
        QVERIFY(zones > 50);
    }

    void daylightSavingGoesOnAfter2037_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QList<int>>("local");
        QTest::addColumn<QList<int>>("utc");
        // Summer and winter, both changes, a southern zone, a half-hour change, a zone whose
        // winter is its daylight time, and rules at negative hours.
        QTest::newRow("Amsterdam summer")
            << u"Europe/Amsterdam"_qs << QList{2040, 7, 1, 12, 0} << QList{2040, 7, 1, 10, 0};
        QTest::newRow("Amsterdam winter")
            << u"Europe/Amsterdam"_qs << QList{2041, 1, 1, 12, 0} << QList{2041, 1, 1, 11, 0};
        // The skipped 02:30 becomes 03:00 summer time, which is 01:00 UTC.
        QTest::newRow("Amsterdam gap")
            << u"Europe/Amsterdam"_qs << QList{2040, 3, 25, 2, 30} << QList{2040, 3, 25, 1, 0};
        QTest::newRow("Amsterdam repeat")
            << u"Europe/Amsterdam"_qs << QList{2040, 10, 28, 2, 30} << QList{2040, 10, 28, 0, 30};
        QTest::newRow("Sydney January")
            << u"Australia/Sydney"_qs << QList{2050, 1, 10, 12, 0} << QList{2050, 1, 10, 1, 0};
        QTest::newRow("Lord Howe summer")
            << u"Australia/Lord_Howe"_qs << QList{2045, 1, 10, 12, 0} << QList{2045, 1, 10, 1, 0};
        // The winter offset is ten and a half hours, so noon is 01:30 UTC, against 01:00 in summer
        // at eleven hours.
        QTest::newRow("Lord Howe winter")
            << u"Australia/Lord_Howe"_qs << QList{2045, 7, 10, 12, 0} << QList{2045, 7, 10, 1, 30};
        QTest::newRow("Dublin summer")
            << u"Europe/Dublin"_qs << QList{2045, 7, 1, 12, 0} << QList{2045, 7, 1, 11, 0};
        QTest::newRow("Dublin winter")
            << u"Europe/Dublin"_qs << QList{2045, 1, 1, 12, 0} << QList{2045, 1, 1, 12, 0};
        QTest::newRow("New York gap")
            << u"America/New_York"_qs << QList{2040, 3, 11, 2, 30} << QList{2040, 3, 11, 7, 0};
        // Nuuk springs forward on the last Saturday of March at 23:00 (Sunday at -1:00).
        QTest::newRow("Nuuk gap") << u"America/Nuuk"_qs << QList{2040, 3, 24, 23, 30}
                                  << QList{2040, 3, 25, 1, 0};
        QTest::newRow("Nuuk summer")
            << u"America/Nuuk"_qs << QList{2040, 7, 1, 12, 0} << QList{2040, 7, 1, 13, 0};
    }

    void daylightSavingGoesOnAfter2037()
    {
        QFETCH(QString, zone);
        QFETCH(QList<int>, local);
        QFETCH(QList<int>, utc);
        const Calendar calendar = Support::calendar(zone.toUtf8().constData());
        const Calendar gmt = Support::calendar("Etc/UTC");
        const Instant expected = wall(gmt, utc[0], utc[1], utc[2], utc[3], utc[4]);
        QCOMPARE(wall(calendar, local[0], local[1], local[2], local[3], local[4]), expected);
        // And back: the wall time of the instant, unless it was skipped.
        const auto back = calendar.wallTime(expected);
        // The fields are read through the optional below, so it must hold a value first.
        QVERIFY(back);
        // In these three rows the instant reads back as the end of the gap, such as 03:00 for
        // 02:30, so it cannot equal the wall time that went in.
        if (QTest::currentDataTag() != QByteArray("Amsterdam gap") &&
            QTest::currentDataTag() != QByteArray("New York gap") &&
            QTest::currentDataTag() != QByteArray("Nuuk gap"))
            QCOMPARE(QList({back->year, back->month, back->day, back->hour, back->minute}), local);
    }

    void weekdayNames()
    {
        // The names follow the locale, en_GB, and not the country of the zone.
        const Calendar nl = Support::calendar("Europe/Amsterdam", "en_GB");
        QCOMPARE(nl.shortWeekdaySymbols().size(), 7);
        QCOMPARE(nl.shortWeekdaySymbols().first(), u"Sun"_qs);
        // The list starts on Sunday, in step with weekday() numbering from 1. Single letters
        // repeat, so only the position tells Tuesday from Thursday.
        QCOMPARE(nl.veryShortWeekdaySymbols(),
                 (QStringList{u"S"_qs, u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs}));
    }
};

// Runs the slots with a core application only, so no display is needed. The .moc file has to be
// included after it because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
