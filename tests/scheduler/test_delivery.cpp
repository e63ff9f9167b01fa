// How the planner delivers what it found due: WhatsApp jobs one after another without waiting
// for ticks, hand-overs paced one per tick, an occurrence that waited never counted missed for
// that wait, and nothing sent that was not claimed durably or has no text.

#include "platform/PlatformWords.h"
#include "scheduler/Planner.h"
#include "support/PlannerRig.h"
#include "support/SmallDisk.h"
#include "support/Wall.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Support::PlannerRig;
using Support::SmallDisk;

namespace {

const Calendar ams = Support::calendar("Europe/Amsterdam");
// Wednesday 5 March 2025, 09:00 in Amsterdam.
const Instant nine = Support::wall(ams, 2025, 3, 5, 9);

const QString handedOver = u"Handed over: "_qs;
const QString notSaved =
    u"Not sent: the plan could not be saved, so this occurrence could not be claimed."_qs;
const QString noText = u"Not sent: this message has no text."_qs;

PlannedMessage message(const QString& title, Channel channel, Instant start = nine)
{
    PlannedMessage message = PlannedMessage::made(start);
    message.title = title;
    message.channel = channel;
    message.text = u"Happy new year, {first}"_qs;
    Recipient person;
    person.name = title;
    person.address = u"+31612345678"_qs;
    message.recipients = {person};
    return message;
}

QList<PlannedMessage> many(int count, Channel channel)
{
    QList<PlannedMessage> messages;
    for (int i = 0; i < count; ++i)
        messages.append(message(u"Friend %1"_qs.arg(i), channel));
    return messages;
}

} // namespace

class TestDelivery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "Europe/Amsterdam"); }

    // A list imported with one time for everyone: every job goes out at once after the one
    // before, in list order, within the tick that found them.
    void whatsAppJobsDueTogetherGoOneAfterAnother()
    {
        PlannerRig rig(nine, many(12, Channel::whatsapp));
        rig.tickAt(nine);
        QTRY_COMPARE(rig.notes(u"Sent"_qs).size(), 12);
        QVERIFY(!rig.planner->busy());
        QCOMPARE(rig.script.calls().size(), 12);
        QCOMPARE(rig.script.calls().constLast().text, u"Happy new year, Friend"_qs);
        for (const PlannedMessage& sent : rig.messages())
            QCOMPARE(sent.lastSent, nine);
        QCOMPARE(rig.log().constFirst().to, u"Friend 0"_qs);
        QCOMPARE(rig.log().constLast().to, u"Friend 11"_qs);
    }

    // Hand-overs keep their pace, one per tick, so that the user can press Send in each; those
    // that wait longer than the missed limit for their turn still go out, never "missed".
    void handOversWaitTheirTurnAndAreNeverMissed()
    {
        const int count = 70;
        PlannerRig rig(nine, many(count, Channel::telegram), PlannerRig::HandOvers::toDesktop);
        for (int tick = 0; tick < count + 5; ++tick) {
            rig.tickAt(nine + 15.0 * tick);
            QCOMPARE(rig.opened().size(), std::min(tick + 1, count));
        }
        QCOMPARE(rig.notes(handedOver).size(), count);
        QVERIFY(rig.missed().isEmpty());
        // The last went out 17 minutes late, logged when it happened.
        QCOMPARE(rig.log().constLast().at, nine + 15.0 * (count - 1));
        QCOMPARE(rig.log().constLast().title, u"Friend 69"_qs);
        for (const PlannedMessage& sent : rig.messages())
            QCOMPARE(sent.lastSent, nine);
    }

    // A message that fell due while a long WhatsApp job ran waited in the app, not because the
    // computer slept: it goes out after the job, however long that took.
    void dueDuringALongJobGoesOutAfterIt()
    {
        PlannerRig rig(nine, {message(u"Telegram"_qs, Channel::telegram, nine + 60)},
                       PlannerRig::HandOvers::toDesktop);
        rig.planner->setBusy(true);
        for (double at = 0; at <= 1500; at += 15)
            rig.tickAt(nine + at);
        QCOMPARE(rig.messages()[0].lastSent, std::nullopt);
        QVERIFY(rig.log().isEmpty());
        rig.planner->setBusy(false);
        rig.tickAt(nine + 1515);
        QCOMPARE(rig.messages()[0].lastSent, nine + 60);
        QCOMPARE(rig.notes(handedOver).size(), 1);
        QVERIFY(rig.missed().isEmpty());
    }

    // A message changed while it waited goes out as it is now; one paused or deleted does not.
    void whatWaitsIsReadAgainWhenItsTurnComes()
    {
        QList<PlannedMessage> messages = many(4, Channel::telegram);
        PlannerRig rig(nine, messages, PlannerRig::HandOvers::toDesktop);
        rig.tickAt(nine);
        QCOMPARE(rig.opened().size(), 1);
        messages = rig.messages();
        messages[1].text = u"Edited"_qs;
        messages[2].paused = true;
        messages.removeAt(3);
        rig.planner->store().setMessages(messages);
        for (double at = 15; at <= 60; at += 15)
            rig.tickAt(nine + at);
        QCOMPARE(rig.opened().size(), 2);
        QCOMPARE(rig.opened().constLast(), u"open: tg://msg?text=Edited"_qs);
        QCOMPARE(rig.messages()[2].lastSent, std::nullopt);
        QCOMPARE(rig.log().size(), 2);
    }

    // A claim that did not reach the disk would let a restart send the occurrence again: nothing
    // goes out, and the history says why (the banner tells the rest).
    void aClaimThatCannotBeSavedIsNotSent_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<Channel>("channel");
        QTest::newRow("full disk, WhatsApp") << false << Channel::whatsapp;
        QTest::newRow("full disk, hand-over") << false << Channel::email;
        QTest::newRow("read-only disk, WhatsApp") << true << Channel::whatsapp;
    }

    void aClaimThatCannotBeSavedIsNotSent()
    {
        QFETCH(bool, readOnly);
        QFETCH(Channel, channel);
        QTemporaryDir mounts;
        const QString folder = mounts.filePath(u"data"_qs);
        SmallDisk disk(folder,
                       readOnly ? SmallDisk::Access::readOnly : SmallDisk::Access::writable);
        if (!disk.mounted())
            QSKIP(qPrintable(u"Mounting a small tmpfs was refused (%1); a full disk needs root or "
                             u"CAP_SYS_ADMIN."_qs.arg(disk.error())));
        PlannedMessage due = message(u"Lunch"_qs, channel);
        due.recipients[0].address = u"ann@example.org"_qs;
        PlannerRig rig(nine - 60, {due}, PlannerRig::HandOvers::toDesktop, folder);
        if (!readOnly)
            QVERIFY(SmallDisk::fill(QDir(folder).filePath(u"filler"_qs), 0));

        rig.tickAt(nine + 5);
        QVERIFY(rig.planner->store().saveProblem());
        QVERIFY(!rig.planner->busy());
        QCoreApplication::processEvents();
        QVERIFY(rig.script.calls().isEmpty());
        QVERIFY(rig.opened().isEmpty());
        QCOMPARE(rig.notes(u"Not sent"_qs), QStringList{notSaved});
        QCOMPARE(rig.log().constFirst().to, u"Lunch"_qs);
        QVERIFY(!rig.log().constFirst().ok);
        // Told once: the occurrence is settled for this run.
        rig.tickAt(nine + 20);
        QCOMPARE(rig.log().size(), 1);
    }

    // The editor never saves a message without text; one that came in otherwise (an import
    // without a message column, then switched on) is claimed and logged, never sent.
    void aMessageWithoutTextIsNotSent_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("text");
        QTest::newRow("WhatsApp, empty") << Channel::whatsapp << QString();
        QTest::newRow("Telegram, empty") << Channel::telegram << QString();
        QTest::newRow("Telegram, white space") << Channel::telegram << u" \n\t"_qs;
    }

    void aMessageWithoutTextIsNotSent()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, text);
        PlannedMessage empty = message(u"Imported"_qs, channel);
        empty.text = text;
        PlannerRig rig(nine, {empty, message(u"Next"_qs, Channel::telegram)},
                       PlannerRig::HandOvers::toDesktop);
        rig.tickAt(nine);
        QCoreApplication::processEvents();
        QVERIFY(!rig.planner->busy());
        QVERIFY(rig.script.calls().isEmpty());
        QCOMPARE(rig.messages()[0].lastSent, nine);
        QCOMPARE(rig.notes(u"Not sent"_qs), QStringList{noText});
        const auto entry = std::find_if(rig.log().begin(), rig.log().end(),
                                        [](const LogEntry& e) { return e.note == noText; });
        QCOMPARE(entry->title, u"Imported"_qs);
        QVERIFY(!entry->ok);
        // It took no turn from the message after it.
        QCOMPARE(rig.opened(), QStringList{u"open: tg://msg?text=Happy%20new%20year%2C%20Next"_qs});
        rig.tickAt(nine + 15);
        QCOMPARE(rig.notes(u"Not sent"_qs).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDelivery)
#include "test_delivery.moc"
