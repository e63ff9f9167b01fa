// A message left waiting in WhatsApp is followed to its final outcome: looked at again on later
// ticks, a few minutes apart, for an hour at most; "Sent" once its tick says so, else an entry
// that says truthfully that it still waits or that its fate is not known. Never "Not sent".

#include "plan/Attention.h"
#include "plan/HistoryOutcome.h"
#include "scheduler/Planner.h"
#include "support/PlannerRig.h"
#include "support/Wall.h"

#include <functional>
#include <mutex>
#include <QTest>

using Support::PlannerRig;

namespace {

const Calendar ams = Support::calendar("Europe/Amsterdam");
const Instant nine = Support::wall(ams, 2025, 3, 5, 9);
const QString shown = u"Happy birthday, Anna 09:00"_qs;

PlannedMessage birthday()
{
    PlannedMessage message = PlannedMessage::made(nine);
    message.title = u"Birthday card"_qs;
    message.text = u"Happy birthday, {first}"_qs;
    Recipient anna;
    anna.name = u"Anna"_qs;
    anna.address = u"+31612345678"_qs;
    message.recipients = {anna};
    return message;
}

// What WhatsApp Web shows at each look, by the seconds since nine; every look recorded.
struct ScriptedLook {
    std::function<WaitingLook(double elapsed)> answer;
    Support::VirtualClock* clock = nullptr;
    std::mutex mutex;
    QList<double> looks;
    QList<WaitingRow> rows;

    WaitingCheck::Look look()
    {
        return [this](const WaitingRow& row) {
            const double elapsed = clock->now() - nine;
            const std::lock_guard lock(mutex);
            looks.append(elapsed);
            rows.append(row);
            return answer(elapsed);
        };
    }
    qsizetype count()
    {
        const std::lock_guard lock(mutex);
        return looks.size();
    }
};

// Ticks every 15 seconds from `from` to `to` (seconds after nine), letting each look come back.
void tickThrough(PlannerRig& rig, double from, double to)
{
    for (double at = from; at <= to; at += Planner::tickSeconds) {
        rig.tickAt(nine + at);
        QTRY_VERIFY(!rig.planner->looking());
    }
}

// Sends the birthday card, which WhatsApp leaves pending, and returns its waiting entry.
LogEntry sendPending(PlannerRig& rig)
{
    rig.script.failAt(0, SendError::stillPending(shown, 1));
    rig.tickAt(nine);
    [&] { QTRY_COMPARE(rig.log().size(), 1); }();
    return rig.log().constFirst();
}

} // namespace

class TestWaiting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "Europe/Amsterdam"); }

    void followsToTheFinalOutcome_data()
    {
        QTest::addColumn<double>("sentAfter"); // seconds after nine; negative: never
        QTest::addColumn<WaitingLook>("otherwise");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("settledAt");
        QTest::newRow("sent after seven minutes")
            << 420.0 << WaitingLook::pending
            << u"Sent: WhatsApp confirmed it once it was online (it had waited since "_qs << true
            << 555.0;
        QTest::newRow("still pending after the hour")
            << -1.0 << WaitingLook::pending
            << u"Still waiting in WhatsApp after an hour: look in WhatsApp before sending it "
               u"again."_qs
            << false << 3600.0;
        QTest::newRow("never seen again")
            << -1.0 << WaitingLook::unseen
            << u"Not known whether it went out: WhatsApp Web did not show the message again "
               u"within the hour. Look in WhatsApp before sending it again."_qs
            << false << 3600.0;
        QTest::newRow("the chat gone for a while, then sent")
            << 1500.0 << WaitingLook::unseen << u"Sent: "_qs << true << 1635.0;
    }

    void followsToTheFinalOutcome()
    {
        QFETCH(double, sentAfter);
        QFETCH(WaitingLook, otherwise);
        QFETCH(QString, note);
        QFETCH(bool, ok);
        QFETCH(double, settledAt);
        PlannerRig rig(nine, {birthday()});
        rig.accessibility.trusted = true;
        ScriptedLook script;
        script.clock = &rig.clock;
        script.answer = [&](double elapsed) {
            return sentAfter >= 0 && elapsed >= sentAfter ? WaitingLook::sent : otherwise;
        };
        rig.planner->setLook(script.look());
        Attention attention(rig.planner->store());

        const LogEntry waiting = sendPending(rig);
        QVERIFY(waiting.waiting);
        QCOMPARE(waiting.row, (WaitingRow{u"31612345678"_qs, u"Anna"_qs, shown, 1}));

        tickThrough(rig, 15, 2 * 3600);
        QCOMPARE(rig.log().size(), 2);
        const LogEntry& final = rig.log().constLast();
        QVERIFY2(final.note.startsWith(note), qPrintable(final.note));
        QCOMPARE(final.ok, ok);
        QCOMPARE(final.settles, waiting.id);
        QCOMPARE(final.at, nine + settledAt);
        QCOMPARE(HistoryOutcomes::of(final), ok ? HistoryOutcome::sent : HistoryOutcome::waiting);
        // Neither outcome invites a second send.
        QVERIFY(!attention.flag(waiting.title));
        // The waiting entry stays as it was; the looks came every three minutes, the last one
        // at the end of the hour at the latest, and stopped.
        QVERIFY(rig.log().constFirst().waiting);
        QCOMPARE(script.looks.constFirst(), 15.0);
        for (qsizetype i = 1; i + 1 < script.looks.size(); ++i)
            QCOMPARE(script.looks[i] - script.looks[i - 1], WaitingCheck::spacingSeconds);
        QCOMPARE(script.looks.constLast(), settledAt);
        QVERIFY(script.looks.size() <= 3600 / WaitingCheck::spacingSeconds + 2);
        for (const WaitingRow& row : std::as_const(script.rows))
            QCOMPARE(row, *waiting.row);
    }

    // A restart within the hour looks again at once, from what the plan file holds.
    void aRestartResumesLooking()
    {
        PlannerRig rig(nine, {birthday()});
        rig.accessibility.trusted = true;
        ScriptedLook script;
        script.clock = &rig.clock;
        script.answer = [](double elapsed) {
            return elapsed < 900 ? WaitingLook::pending : WaitingLook::sent;
        };
        rig.planner->setLook(script.look());
        const LogEntry waiting = sendPending(rig);
        tickThrough(rig, 15, 600);
        const qsizetype before = script.count();
        QVERIFY(before >= 3);

        rig.planner.reset();
        rig.planner = std::make_unique<Planner>(
            Platform{&rig.clock, &rig.accessibility, &rig.keepAwake, nullptr}, rig.folder());
        rig.planner->setSenders(rig.script.maker());
        rig.planner->setLook(script.look());
        QCOMPARE(rig.log().size(), 1);
        QCOMPARE(rig.log().constFirst().row, waiting.row);

        tickThrough(rig, 1200, 1200);
        QCOMPARE(script.count(), before + 1);
        QCOMPARE(rig.log().size(), 2);
        QCOMPARE(rig.log().constLast().settles, waiting.id);
        QVERIFY(rig.log().constLast().ok);
        QCOMPARE(rig.log().constLast().at, nine + 1200);
    }

    // A send in progress keeps the worker: no look is asked for until it is done.
    void noLookDuringASend()
    {
        PlannerRig rig(nine, {birthday()});
        ScriptedLook script;
        script.clock = &rig.clock;
        script.answer = [](double) { return WaitingLook::pending; };
        rig.planner->setLook(script.look());
        sendPending(rig);
        rig.planner->setBusy(true);
        tickThrough(rig, 15, 600);
        QCOMPARE(script.count(), 0);
        rig.planner->setBusy(false);
        tickThrough(rig, 615, 615);
        QCOMPARE(script.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWaiting)
#include "test_waiting.moc"
