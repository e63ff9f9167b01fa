/*
 * Checks the list of coming times that NextTimes::list makes from a message's start and repeat
 * rule, with a note wherever a time differs from what the rule suggests. A paused message is
 * listed from its start, any other from the current time. The last test covers startOnChosenDay,
 * which offers a replacement for a weekly start that falls outside the chosen days.
 */
#include "model/Calendar.h"
#include "model/NextTimes.h"
#include "model/PlannedMessage.h"
#include "support/Wall.h"

#include <QTest>

// Lets a repeat rule be stored in a test column and fetched again by its type.
Q_DECLARE_METATYPE(Repeat)

namespace {

// Entries as "2026-03-29 03:00 (note)", read in the calendar they were made in.
QStringList lines(const QList<NextTimes::Entry>& entries, const Calendar& calendar)
{
    QStringList out;
    for (const NextTimes::Entry& entry : entries) {
        const auto w = calendar.wallTime(entry.at);
        QString line = QString::asprintf("%04d-%02d-%02d %02d:%02d", w->year, w->month, w->day,
                                         w->hour, w->minute);
        if (!entry.note.isEmpty())
            line += QStringLiteral(" (") + entry.note + u')';
        out.append(line);
    }
    return out;
}

} // namespace

class TestNextTimes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every case is paused, so the list starts at the start; `later` moves the start by that many
    // seconds after the wall time (the second of two readings).
    void notes_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<int>("later");
        QTest::addColumn<Repeat>("rule");
        QTest::addColumn<QStringList>("expected");

        const QString amsterdam = QStringLiteral("Europe/Amsterdam");
        // Only the day of the change is moved to 03:00. The days after return to 02:30, so each
        // time is worked out from the start and not from the time before it.
        QTest::newRow("daily into the spring gap")
            << amsterdam << QList<int>{2026, 3, 27, 2, 30} << 0 << Repeat::daily()
            << QStringList{
                   u"2026-03-27 02:30"_qs, u"2026-03-28 02:30"_qs,
                   u"2026-03-29 03:00 (02:30 does not exist on 29 Mar: clocks go forward)"_qs,
                   u"2026-03-30 02:30"_qs, u"2026-03-31 02:30"_qs};
        QTest::newRow("daily through the autumn fold")
            << amsterdam << QList<int>{2026, 10, 24, 2, 30} << 0 << Repeat::daily()
            << QStringList{u"2026-10-24 02:30"_qs, u"2026-10-25 02:30 (the first of two 02:30s)"_qs,
                           u"2026-10-26 02:30"_qs, u"2026-10-27 02:30"_qs, u"2026-10-28 02:30"_qs};
        // The wall time alone resolves to the first 02:30, and 3600 seconds later the clock shows
        // 02:30 again. The note has to follow the instant, not just the reading.
        QTest::newRow("a start on the second reading")
            << amsterdam << QList<int>{2026, 10, 25, 2, 30} << 3600 << Repeat::never()
            << QStringList{u"2026-10-25 02:30 (the second of two 02:30s)"_qs};
        // Day 1 is Sunday, the day on which the clocks change, so the second occurrence falls in
        // the gap.
        QTest::newRow("weekly across the gap")
            << amsterdam << QList<int>{2026, 3, 22, 2, 15} << 0 << Repeat::weekly({1})
            << QStringList{
                   u"2026-03-22 02:15"_qs,
                   u"2026-03-29 03:00 (02:15 does not exist on 29 Mar: clocks go forward)"_qs,
                   u"2026-04-05 02:15"_qs, u"2026-04-12 02:15"_qs, u"2026-04-19 02:15"_qs};
        // The 31st stays the target: February and April are cut to their last day, yet March and
        // May get the 31st back.
        QTest::newRow("monthly from the 31st")
            << amsterdam << QList<int>{2026, 1, 31, 9, 0} << 0 << Repeat::monthly()
            << QStringList{u"2026-01-31 09:00"_qs, u"2026-02-28 09:00 (February has no 31st)"_qs,
                           u"2026-03-31 09:00"_qs, u"2026-04-30 09:00 (April has no 31st)"_qs,
                           u"2026-05-31 09:00"_qs};
        // Three common years fall on 28 February, and the leap year 2032 returns to the 29th.
        QTest::newRow("yearly from 29 February")
            << QStringLiteral("America/Sao_Paulo") << QList<int>{2028, 2, 29, 0, 0} << 0
            << Repeat::yearly()
            << QStringList{
                   u"2028-02-29 00:00"_qs, u"2029-02-28 00:00 (February 2029 has no 29th)"_qs,
                   u"2030-02-28 00:00 (February 2030 has no 29th)"_qs,
                   u"2031-02-28 00:00 (February 2031 has no 29th)"_qs, u"2032-02-29 00:00"_qs};
        // Days 2 and 5 are Monday and Thursday, while 16 December 2026 is a Wednesday. The start
        // is still listed, with a note, and the chosen days follow from there.
        QTest::newRow("weekly start off the chosen days")
            << amsterdam << QList<int>{2026, 12, 16, 9, 0} << 0 << Repeat::weekly({2, 5})
            << QStringList{u"2026-12-16 09:00 (the start, not a Monday or Thursday)"_qs,
                           u"2026-12-17 09:00"_qs, u"2026-12-21 09:00"_qs, u"2026-12-24 09:00"_qs,
                           u"2026-12-28 09:00"_qs};
    }

    void notes()
    {
        QFETCH(QString, zone);
        QFETCH(QList<int>, start);
        QFETCH(int, later);
        QFETCH(Repeat, rule);
        QFETCH(QStringList, expected);

        const Calendar calendar = Support::calendar(zone.toLatin1().constData(), "en_GB");
        PlannedMessage m;
        // wall() gives the first of two readings, so the extra seconds are the way to reach the
        // second.
        m.start = Support::wall(calendar, start[0], start[1], start[2], start[3], start[4]) +
                  double(later);
        m.rule = rule;
        m.paused = true;
        // The current time is put 1e7 seconds, over a hundred days, after the start. A list that
        // ignored the pause would begin later than expected.
        QCOMPARE(lines(NextTimes::list(m, m.start + 1e7, calendar), calendar), expected);
    }

    // Unpaused, the list runs from now; a start still to come is the first.
    void fromNow()
    {
        const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
        PlannedMessage m;
        m.start = Support::wall(calendar, 2026, 1, 31, 9, 0);
        m.rule = Repeat::monthly();
        // After 15 April the next monthly time is 30 April, cut from the 31st, and then 31 May.
        // The last argument of the call below limits the list to those two.
        const Instant now = Support::wall(calendar, 2026, 4, 15, 12, 0);
        const QList<NextTimes::Entry> entries = NextTimes::list(m, now, calendar, 2);
        QCOMPARE(lines(entries, calendar),
                 (QStringList{u"2026-04-30 09:00 (April has no 31st)"_qs, u"2026-05-31 09:00"_qs}));
        QCOMPARE(entries[0].when, u"Thu, 30 Apr 2026, 09:00"_qs);

        m.rule = Repeat::never();
        // A single time that has already passed leaves nothing to list; moved 60 seconds ahead, it
        // is listed once.
        QVERIFY(NextTimes::list(m, now, calendar).isEmpty());
        m.start = now + 60;
        QCOMPARE(NextTimes::list(m, now, calendar).size(), 1);
    }

    void startOnChosenDay()
    {
        const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
        PlannedMessage m;
        m.start = Support::wall(calendar, 2026, 12, 16, 9, 0, 15);
        m.rule = Repeat::weekly({2, 5});
        // The start is a Wednesday and the rule wants Monday or Thursday, so the next day is
        // offered with the time of day kept, including its 15 seconds.
        QCOMPARE(NextTimes::startOnChosenDay(m, calendar),
                 Support::wall(calendar, 2026, 12, 17, 9, 0, 15));
        // Day 4 is Wednesday, so the start already fits and there is nothing to offer.
        m.rule = Repeat::weekly({4, 6});
        QCOMPARE(NextTimes::startOnChosenDay(m, calendar), std::nullopt);
        // A daily rule has no chosen days to miss.
        m.rule = Repeat::daily();
        QCOMPARE(NextTimes::startOnChosenDay(m, calendar), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestNextTimes)
#include "test_next_times.moc"
