#include "model/Calendar.h"
#include "model/DisplayText.h"
#include "platform/Accessibility.h"
#include "platform/PlatformWords.h"
#include "scheduler/Planner.h"
#include "support/PlannerRig.h"
#include "support/Wall.h"

#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using Support::wall;

namespace {

const Calendar ams = Support::calendar("Europe/Amsterdam");
// Wednesday 5 March 2025, 09:00 in Amsterdam.
const Instant nine = wall(ams, 2025, 3, 5, 9);

PlannedMessage message(const QString& title, Instant start, Repeat rule = Repeat::never())
{
    PlannedMessage message = PlannedMessage::made(start);
    message.title = title;
    message.rule = rule;
    message.text = u"Hello {first}"_qs;
    Recipient anna;
    anna.name = u"Anna Jansen"_qs;
    anna.address = u"+31612345678"_qs;
    message.recipients = {anna};
    return message;
}

// The shared rig, at nine.
struct Rig : Support::PlannerRig {
    explicit Rig(QList<PlannedMessage> messages = {}, HandOvers handOvers = HandOvers::none)
        : PlannerRig(nine, std::move(messages), handOvers)
    {}
};

QString missedNote(const char* when)
{
    return u"Missed: this computer was asleep or the app was closed at "_qs +
           QString::fromLatin1(when) + u". Not sent. Use Send now if it is still wanted."_qs;
}

} // namespace

class TestPlanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "Europe/Amsterdam"); }

    void firstTickComesFromTheTimerNeverAtOnce()
    {
        Rig rig({message(u"due"_qs, nine)});
        QSignalSpy ticks(rig.planner.get(), &Planner::allowedChanged);
        QCoreApplication::processEvents();
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(rig.messages()[0].lastSent, std::nullopt);

        auto* timer = rig.planner->findChild<QTimer*>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 15000);
        // A coarse timer may fire up to 5% early.
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        // A firing reaches the planner through the event queue, not within the firing.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(ticks.count(), 0);
        QTRY_COMPARE(ticks.count(), 1);
        QCOMPARE(rig.messages()[0].lastSent, nine);
    }

    void firingAfterThePlannerIsGoneDoesNothing()
    {
        Rig rig({message(u"due"_qs, nine)});
        auto* timer = rig.planner->findChild<QTimer*>();
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        rig.planner.reset();
        QCoreApplication::processEvents();
    }

    void dueOrMissedByAge_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("missed");
        QTest::newRow("not yet") << -0.5 << false << false;
        QTest::newRow("exactly now") << 0.0 << true << false;
        QTest::newRow("900 s late") << 900.0 << true << false;
        QTest::newRow("900.5 s late") << 900.5 << true << true;
        QTest::newRow("a day late") << 86400.0 << true << true;
    }

    void dueOrMissedByAge()
    {
        QFETCH(double, age);
        QFETCH(bool, claimed);
        QFETCH(bool, missed);
        PlannedMessage once = message(u"Birthday"_qs, nine);
        once.channel = Channel::telegram;
        Recipient first, second;
        first.address = u"+31 6 1"_qs;
        second.address = u"+31 6 2"_qs;
        once.recipients = {first, second};
        Rig rig({once});
        rig.tickAt(nine + age);

        QCOMPARE(rig.messages()[0].lastSent, claimed ? std::optional(nine) : std::nullopt);
        // The claim is in the file before anything else happens.
        QCOMPARE(PlanStore(rig.folder()).messages()[0].lastSent, rig.messages()[0].lastSent);
        QCOMPARE(rig.log().size(), missed ? 1 : 0);
        if (!missed)
            return;
        const LogEntry& entry = rig.log()[0];
        QCOMPARE(entry.at, nine + age);
        QCOMPARE(entry.title, u"Birthday"_qs);
        QCOMPARE(entry.to, u"+31 6 1, +31 6 2"_qs);
        QCOMPARE(entry.channel, Channel::telegram);
        QCOMPARE(entry.ok, false);
        QCOMPARE(entry.note, missedNote("3/5/2025 9:00 AM"));
    }

    // After three days closed only the latest daily occurrence counts, sent or missed.
    void catchUpYieldsOneOutcome_data()
    {
        QTest::addColumn<double>("late");
        QTest::addColumn<bool>("missed");
        QTest::newRow("5 min late") << 300.0 << false;
        QTest::newRow("20 min late") << 1200.0 << true;
    }

    void catchUpYieldsOneOutcome()
    {
        QFETCH(double, late);
        QFETCH(bool, missed);
        PlannedMessage daily = message(u"Daily"_qs, nine, Repeat::daily());
        daily.lastSent = nine;
        Rig rig({daily});
        const Instant third = wall(ams, 2025, 3, 8, 9);
        rig.tickAt(third + late);
        QCOMPARE(rig.messages()[0].lastSent, third);
        QCOMPARE(rig.log().size(), missed ? 1 : 0);
        if (missed)
            QCOMPARE(rig.log()[0].note, missedNote("3/8/2025 9:00 AM"));
        rig.tickAt(third + late + 15);
        QCOMPARE(rig.messages()[0].lastSent, third);
        QCOMPARE(rig.log().size(), missed ? 1 : 0);
    }

    // Whatever comes between them in the list, the occurrences found missed at one wake are
    // claimed and logged in the first tick, in one assignment: one notice tells of them all,
    // and the ticks after add nothing.
    void theMissedOfOneWakeAreLoggedTogether()
    {
        QList<PlannedMessage> messages;
        for (int i = 0; i < 6; ++i) {
            PlannedMessage missed = message(u"missed %1"_qs.arg(i), nine - 1000 - i);
            PlannedMessage due = message(u"due %1"_qs.arg(i), nine);
            missed.channel = due.channel = Channel::telegram;
            messages << missed << due;
        }
        Rig rig(messages, Rig::HandOvers::toDesktop);
        QSignalSpy logged(&rig.planner->store(), &PlanStore::logChanged);
        rig.tickAt(nine);
        QCOMPARE(rig.missed().size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(rig.messages()[2 * i].lastSent, nine - 1000 - i);
        // The missed entries in one assignment, then the one hand-over of the tick.
        QCOMPARE(logged.count(), 2);
        for (double at = 15; at <= 120; at += 15)
            rig.tickAt(nine + at);
        QCOMPARE(rig.missed().size(), 6);
    }

    void busyHoldsTheSendButNotTrustOrKeepAwake()
    {
        Rig rig({message(u"due"_qs, nine)});
        rig.accessibility.trusted = true;
        QSignalSpy busy(rig.planner.get(), &Planner::busyChanged);
        rig.planner->setBusy(true);
        QCOMPARE(busy.count(), 1);
        QSignalSpy allowed(rig.planner.get(), &Planner::allowedChanged);
        rig.tickAt(nine + 10);
        QCOMPARE(rig.messages()[0].lastSent, std::nullopt);
        QVERIFY(rig.log().isEmpty());
        QCOMPARE(allowed.count(), 1);
        QVERIFY(rig.planner->allowed());
        QCOMPARE(rig.keepAwake.held(), 1);
        // A send to several people outlasts the look-back: the machine stays awake for it.
        rig.tickAt(nine + 65);
        QCOMPARE(rig.keepAwake.held(), 1);
        QCOMPARE(rig.messages()[0].lastSent, std::nullopt);

        rig.planner->setBusy(false);
        rig.tickAt(nine + 80);
        QCOMPARE(rig.messages()[0].lastSent, nine);
        QVERIFY(rig.missed().isEmpty());
        // It waited, and its job runs now: the machine stays awake until that is done.
        QCOMPARE(rig.keepAwake.held(), 1);
        QTRY_VERIFY(!rig.planner->busy());
        rig.tickAt(nine + 95);
        QCOMPARE(rig.keepAwake.held(), 0);
        QCOMPARE(rig.keepAwake.begun(), 1);
    }

    // A claim over a day ahead of now was made while the clock ran ahead: the message counts
    // from now, says so once, and goes out at its next occurrence instead of staying silent.
    void aClaimFarAheadIsAClockErrorAndCountsFromNow_data()
    {
        QTest::addColumn<double>("ahead");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("ten days ahead") << 10 * 86400.0 << true;
        QTest::newRow("just over a day") << 86401.0 << true;
        QTest::newRow("a day exactly: kept") << 86400.0 << false;
    }

    void aClaimFarAheadIsAClockErrorAndCountsFromNow()
    {
        QFETCH(double, ahead);
        QFETCH(bool, recovered);
        PlannedMessage daily = message(u"daily"_qs, nine - 30 * 86400, Repeat::daily());
        daily.lastSent = nine + 60 + ahead;
        Rig rig({daily});

        rig.tickAt(nine + 60);
        QCOMPARE(rig.messages()[0].lastSent, nine + 60 + (recovered ? 0 : ahead));
        QCOMPARE(rig.log().size(), recovered ? 1 : 0);
        if (!recovered)
            return;
        QVERIFY(!rig.log()[0].ok);
        QVERIFY(rig.log()[0].note.startsWith(u"The computer's clock had been set ahead"_qs));
        QVERIFY(rig.log()[0].note.endsWith(u"It is planned again from now."_qs));
        rig.tickAt(nine + 75);
        QCOMPARE(rig.log().size(), 1);
        // The next day's occurrence is claimed and goes out as usual.
        rig.tickAt(nine + 86400 + 5);
        QCOMPARE(rig.messages()[0].lastSent, nine + 86400);
    }

    // A one-off that went out while the clock ran ahead is finished: when the real clock
    // reaches its time it does not go out again, and no note says it is planned again.
    void aOneOffSentWhileTheClockRanAheadIsFinished()
    {
        PlannedMessage once = message(u"once"_qs, nine + 10 * 86400);
        once.lastSent = once.start;
        Rig rig({once});
        rig.tickAt(nine);
        QCOMPARE(rig.messages()[0].lastSent, once.start);
        rig.tickAt(once.start + 5);
        QCOMPARE(rig.messages()[0].lastSent, once.start);
        QVERIFY(!rig.planner->busy());
        QCoreApplication::processEvents();
        QVERIFY(rig.log().isEmpty());
        QVERIFY(rig.script.calls().isEmpty());
    }

    void pausedMessagesAreNeverTouched()
    {
        PlannedMessage once = message(u"once"_qs, nine - 5000);
        PlannedMessage daily = message(u"daily"_qs, nine - 100 * 86400, Repeat::daily());
        daily.lastSent = nine - 50 * 86400;
        once.paused = daily.paused = true;
        const QList<PlannedMessage> paused{once, daily};
        Rig rig(paused);
        for (double at : {0.0, 15.0, 86400.0})
            rig.tickAt(nine + at);
        QCOMPARE(rig.messages(), paused);
        QVERIFY(rig.log().isEmpty());
        QCOMPARE(rig.keepAwake.begun(), 0);
    }

    void aOneOffIsNeverDueAgain()
    {
        Rig rig({message(u"once"_qs, nine)});
        for (double at : {0.0, 15.0, 1000.0, 400 * 86400.0})
            rig.tickAt(nine + at);
        QCOMPARE(rig.messages().size(), 1);
        QCOMPARE(rig.messages()[0].lastSent, nine);
        QVERIFY(!rig.messages()[0].paused);
        QVERIFY(rig.log().isEmpty());
    }

    void allowedIsAssignedEveryTick()
    {
        Rig rig;
        QVERIFY(!rig.planner->allowed());
        QSignalSpy allowed(rig.planner.get(), &Planner::allowedChanged);
        rig.accessibility.trusted = true;
        rig.tickAt(nine);
        QVERIFY(rig.planner->allowed());
        rig.tickAt(nine + 15);
        QCOMPARE(allowed.count(), 2);
        rig.accessibility.trusted = false;
        rig.tickAt(nine + 30);
        QVERIFY(!rig.planner->allowed());

        // No accessibility interface given: not trusted.
        QTemporaryDir folder;
        Planner bare(Platform{&rig.clock, nullptr, nullptr, nullptr}, folder.path());
        bare.tick();
        QVERIFY(!bare.allowed());
    }

    // A desktop slow to say whether the app is trusted (a hung bus) never holds up the tick on
    // the GUI thread: the question is asked without waiting, one at a time, and its answer
    // counts when it comes.
    void theTickNeverWaitsForTrust()
    {
        Rig rig;
        rig.accessibility.answerLater = true;
        rig.accessibility.blockingAsks = 0;
        QSignalSpy allowed(rig.planner.get(), &Planner::allowedChanged);
        rig.tickAt(nine);
        rig.tickAt(nine + 15);
        QCOMPARE(rig.accessibility.blockingAsks.load(), 0);
        QCOMPARE(rig.accessibility.pending.size(), size_t(1));
        QCOMPARE(allowed.count(), 0);

        rig.accessibility.pending.front()(true);
        rig.accessibility.pending.clear();
        QCOMPARE(allowed.count(), 1);
        QVERIFY(rig.planner->allowed());
        rig.tickAt(nine + 30);
        QCOMPARE(rig.accessibility.pending.size(), size_t(1));
        rig.accessibility.pending.clear();
        QCOMPARE(rig.accessibility.blockingAsks.load(), 0);
    }

    void names_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << QStringList() << QString();
        QTest::newRow("named") << QStringList{u"Anna"_qs, u"Bob Lee"_qs}
                               << QStringList{u"+1"_qs, u"+2"_qs} << u"Anna, Bob Lee"_qs;
        QTest::newRow("address for an empty name")
            << QStringList{QString(), u"Bob"_qs, QString()}
            << QStringList{u"+31 6 1"_qs, u"+2"_qs, u"c@example.org"_qs}
            << u"+31 6 1, Bob, c@example.org"_qs;
    }

    void names()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, addresses);
        QFETCH(QString, expected);
        PlannedMessage m = message(u"t"_qs, nine);
        m.recipients.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            Recipient recipient;
            recipient.name = names[i];
            recipient.address = addresses[i];
            m.recipients.append(recipient);
        }
        QCOMPARE(DisplayText::names(m), expected);
    }

    // The window runs from 60 s back to less than 300 s ahead of each tick.
    void keepAwakeWindow_data()
    {
        QTest::addColumn<double>("occurrence");
        QTest::addColumn<bool>("held");
        QTest::newRow("in 4:59") << 299.0 << true;
        QTest::newRow("in 5:00") << 300.0 << false;
        QTest::newRow("30 s ago") << -30.0 << true;
        QTest::newRow("60 s ago") << -60.0 << false;
        QTest::newRow("61 s ago") << -61.0 << false;
    }

    void keepAwakeWindow()
    {
        QFETCH(double, occurrence);
        QFETCH(bool, held);
        Rig rig({message(u"daily"_qs, nine - 86400 + occurrence, Repeat::daily())});
        rig.tickAt(nine);
        QCOMPARE(rig.keepAwake.held(), held ? 1 : 0);
        QCOMPARE(rig.keepAwake.begun(), held ? 1 : 0);
    }

    void keepAwakeHeldOnceWhileCloseAndEndedAfter()
    {
        PlannedMessage paused = message(u"paused"_qs, nine + 100);
        paused.paused = true;
        Rig rig({paused, message(u"old one-off"_qs, nine - 3600), message(u"first"_qs, nine + 200),
                 message(u"second"_qs, nine + 250)});
        rig.tickAt(nine - 110);
        QCOMPARE(rig.keepAwake.begun(), 0);
        rig.tickAt(nine - 95);
        QCOMPARE(rig.keepAwake.held(), 1);
        QCOMPARE(rig.keepAwake.reason(), u"A planned message is due"_qs);
        for (double at = nine.sinceReference - 80; at < nine.sinceReference + 300; at += 15) {
            rig.tickAt(Instant{at});
            QCOMPARE(rig.keepAwake.held(), 1);
        }
        // 61 s after the last close occurrence, once the sends are back.
        QTRY_VERIFY(!rig.planner->busy());
        rig.tickAt(nine + 311);
        QCOMPARE(rig.keepAwake.held(), 0);
        QCOMPARE(rig.keepAwake.begun(), 1);
    }

    void dfReadsTheZoneEachTime()
    {
        const Instant eight = wall(Support::calendar("Etc/UTC"), 2025, 3, 5, 8);
        QCOMPARE(DisplayText::df(eight), u"3/5/2025 9:00 AM"_qs);
        qputenv("TZ", "Asia/Kathmandu");
        QCOMPARE(DisplayText::df(eight), u"3/5/2025 1:45 PM"_qs);
        qputenv("TZ", "Europe/Amsterdam");
    }
};

QTEST_GUILESS_MAIN(TestPlanner)
#include "test_planner.moc"
