#include "model/Calendar.h"
#include "support/Wall.h"

#include <QTest>

using Support::wall;
using Unit = Calendar::Unit;

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void referenceInstant()
    {
        const Calendar utc = Support::calendar("Etc/UTC");
        QCOMPARE(wall(utc, 2025, 3, 1, 9), Instant{762512400});
        QCOMPARE(utc.weekday(Instant{762512400}), 7); // a Saturday
    }

    void springForwardGapGoesToItsEnd()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        const Instant three = wall(ams, 2025, 3, 30, 3, 0);
        QCOMPARE(ams.instant({2025, 3, 30, 2, 30, 0, 0}), three);
        QCOMPARE(ams.settingTime({2, 30, 0}, wall(ams, 2025, 3, 30, 12)), three);
        QCOMPARE(ams.adding(Unit::day, 1, wall(ams, 2025, 3, 29, 2, 30)), three);
        QCOMPARE(ams.timeOfDay(three), (Calendar::TimeOfDay{3, 0, 0}));
    }

    void fallBackTakesTheFirstOfTwo()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        const Instant first = wall(ams, 2025, 10, 26, 2, 30);
        const Calendar utc = Support::calendar("Etc/UTC");
        QCOMPARE(first, wall(utc, 2025, 10, 26, 0, 30)); // still summer time, UTC+2
        QCOMPARE(ams.adding(Unit::day, 1, wall(ams, 2025, 10, 25, 2, 30)), first);
    }

    void daysKeepWallTimeAcrossChanges()
    {
        const Calendar sp = Support::calendar("America/Sao_Paulo");
        const Calendar lh = Support::calendar("Australia/Lord_Howe");
        const Instant start = wall(lh, 2025, 4, 5, 9);
        QCOMPARE(lh.adding(Unit::day, 2, start), wall(lh, 2025, 4, 7, 9));
        QCOMPARE(lh.adding(Unit::day, 200, start), wall(lh, 2025, 10, 22, 9));
        QCOMPARE(sp.adding(Unit::day, -1, wall(sp, 2025, 1, 1, 0)), wall(sp, 2024, 12, 31, 0));
    }

    void monthsAndYearsClampTheDay_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<QList<int>>("to");
        QTest::newRow("31 Jan + 1 month") << int(Unit::month) << qint64(1) << QList{2025, 1, 31}
                                          << QList{2025, 2, 28};
        QTest::newRow("31 Jan + 1 month, leap") << int(Unit::month) << qint64(1)
                                                << QList{2024, 1, 31} << QList{2024, 2, 29};
        QTest::newRow("31 Jan + 2 months") << int(Unit::month) << qint64(2) << QList{2025, 1, 31}
                                           << QList{2025, 3, 31};
        QTest::newRow("back over a year") << int(Unit::month) << qint64(-13) << QList{2025, 1, 15}
                                          << QList{2023, 12, 15};
        QTest::newRow("29 Feb + 1 year") << int(Unit::year) << qint64(1) << QList{2024, 2, 29}
                                         << QList{2025, 2, 28};
        QTest::newRow("29 Feb + 4 years") << int(Unit::year) << qint64(4) << QList{2024, 2, 29}
                                          << QList{2028, 2, 29};
    }

    void monthsAndYearsClampTheDay()
    {
        QFETCH(int, unit);
        QFETCH(qint64, value);
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        const Calendar kt = Support::calendar("Asia/Kathmandu");
        QCOMPARE(kt.adding(Unit(unit), value, wall(kt, from[0], from[1], from[2], 8, 15, 30)),
                 wall(kt, to[0], to[1], to[2], 8, 15, 30));
    }

    void fractionsSurviveArithmetic()
    {
        const Calendar ams = Support::calendar("Europe/Amsterdam");
        const Instant start = wall(ams, 2025, 1, 1, 9) + 0.25;
        QCOMPARE(ams.adding(Unit::day, 1, start), wall(ams, 2025, 1, 2, 9) + 0.25);
        QCOMPARE(ams.startOfDay(start), wall(ams, 2025, 1, 1));
    }

    void outOfRangeIsNone()
    {
        const Calendar utc = Support::calendar("Etc/UTC");
        QCOMPARE(utc.adding(Unit::year, 524288, Instant{}), std::nullopt);
        QCOMPARE(utc.adding(Unit::day, std::numeric_limits<qint64>::max(), Instant{}),
                 std::nullopt);
        QCOMPARE(utc.startOfDay(Instant{1e300}), std::nullopt);
        QCOMPARE(utc.weekday(Instant{-1e300}), 0);
    }

    void userZoneFollowsTz()
    {
        qputenv("TZ", "Asia/Kathmandu");
        QCOMPARE(Calendar::current().zoneName(), std::string("Asia/Kathmandu"));
        qputenv("TZ", ":Europe/Amsterdam");
        QCOMPARE(Calendar::current().zoneName(), std::string("Europe/Amsterdam"));
        qunsetenv("TZ");
    }

    void weekdayNames()
    {
        const Calendar nl = Support::calendar("Europe/Amsterdam", "en_GB");
        QCOMPARE(nl.shortWeekdaySymbols().size(), 7);
        QCOMPARE(nl.shortWeekdaySymbols().first(), u"Sun"_qs);
        QCOMPARE(nl.veryShortWeekdaySymbols(),
                 (QStringList{u"S"_qs, u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
