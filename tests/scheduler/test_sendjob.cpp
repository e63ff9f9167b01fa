// Sending over WhatsApp on the virtual clock. The job with a scripted sender: who is tried how,
// in which order, with which pauses, and what each attempt leaves in the log. The planner: WhatsApp
// jobs on the worker with `busy` covering them and each recipient written back on the GUI thread as
// soon as it is done, hand-overs at once without `busy`, and the real WhatsApp sender driving the
// application of the message's channel.

#include "platform/PlatformWords.h"
#include "scheduler/Planner.h"
#include "scheduler/SendJob.h"
#include "support/FakeDesktop.h"
#include "support/PlanFiles.h"
#include "support/ScriptedSender.h"
#include "support/SimulatedWhatsApp.h"
#include "support/SleepsUntilStopped.h"

#include <algorithm>
#include <atomic>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using Call = Support::ScriptedSender::Call;

// 5 March 2025, 12:00 UTC.
const Instant occurrence = Instant::fromUnix(1741176000);

Recipient recipient(const QString& name, const QString& address, bool isGroup = false)
{
    Recipient recipient;
    recipient.name = name;
    recipient.address = address;
    recipient.isGroup = isGroup;
    return recipient;
}

// The {first} in the text is filled in when the message is sent, with the first word of the
// recipient's name: "Anna Maria" is greeted as "Anna".
PlannedMessage birthday(QList<Recipient> recipients, Channel channel = Channel::whatsapp)
{
    PlannedMessage message = PlannedMessage::made(occurrence);
    message.title = QStringLiteral("Birthday");
    message.channel = channel;
    message.text = QStringLiteral("Happy birthday {first}!");
    message.recipients = std::move(recipients);
    return message;
}

// The note of a recipient who was skipped because of a stop. The tests at the end also count
// entries by it, to tell skipped recipients from attempted ones.
const QString quitNote = u"Not sent: the app was quit before this recipient."_qs;

const QList<Recipient> three{recipient(QStringLiteral("Anna"), QStringLiteral("+49 170 1234567")),
                             recipient(QStringLiteral("Ben"), QStringLiteral("+31 6 12345678")),
                             recipient(QStringLiteral("Cleo"), QStringLiteral("+44 7700 900123"))};

// Reduces every entry to "recipient: note", so that order, recipients and outcome can be compared
// in one go. An entry with neither gives ": ".
QStringList notes(const QList<LogEntry>& log)
{
    QStringList notes;
    for (const LogEntry& entry : log)
        notes.append(entry.to + QStringLiteral(": ") + entry.note);
    return notes;
}

} // namespace

class TestSendJob : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyRecipientInOrderWithPausesBetween();
    void targets_data();
    void targets();
    void noRecipientsNoEntry();
    void stopsBeforeTheNextRecipient();
    void bundles_data();
    void bundles();
    void pausesAreFreshDrawsOverTheWholeRange();
    void whatsAppRunsOnTheWorkerAndWritesBackEachRecipient();
    void eachRecipientIsInTheFileBeforeTheNextIsTried();
    void noRecipientsStillClearsBusy();
    void handOverHappensAtOnceWithoutBusy();
    void channelDrivesItsOwnApplication_data();
    void channelDrivesItsOwnApplication();
    void quittingDuringASendWritesWhatHappened();
    void quittingAtOnceLogsEveryRecipientOnce();

private:
    std::unique_ptr<Planner> makePlanner(Accessibility& accessibility);

    // Replaced for every test, so no plan file is carried over from one to the next. The planners
    // are local to the test functions and therefore gone before cleanup() removes the folder they
    // write to.
    std::unique_ptr<QTemporaryDir> m_folder;
    Support::VirtualClock m_clock{occurrence};
    Support::FakeDesktop m_desktop;
};

// Qt Test calls this before each test function and each data row. The clock and the desktop live
// as long as the test object, so what they recorded has to be cleared: later tests expect exactly
// two sleeps, or read a desktop call by its index.
void TestSendJob::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_clock.clearSleeps();
    m_desktop.calls.clear();
}

void TestSendJob::cleanup()
{
    m_folder.reset();
}

void TestSendJob::everyRecipientInOrderWithPausesBetween()
{
    Support::VirtualClock clock(occurrence);
    // Every attempt takes 2 s on the virtual clock, which the expected time stamps below count on.
    Support::ScriptedSender sender(clock, 2.0);
    // Attempts are counted from 0, so this one fails for Ben and the next one for Cleo. The job
    // goes on to Cleo after Ben's failure.
    sender.failAt(1, SendError::notRunning());
    sender.failAt(2, SendError::stillPending());
    // The three numbers are written differently to show what reaches the sender: digits only,
    // without plus sign and spaces. The leading 00 of Cleo's number stays, so it arrives as
    // 00447700900123 and is not turned into the +44 form.
    const PlannedMessage message =
        birthday({recipient(QStringLiteral("Anna Maria"), QStringLiteral("+49 170 1234567")),
                  recipient(QStringLiteral("Ben"), QStringLiteral("+31 6 12345678")),
                  recipient(QStringLiteral("Cleo"), QStringLiteral("0044 7700 900123"))});

    const QList<LogEntry> entries =
        SendJob::run(message, occurrence, sender.maker()(SendJob::bundle(message.channel)), clock);

    const QString bundle = QStringLiteral("net.whatsapp.WhatsApp");
    QCOMPARE(sender.calls(),
             (QList<Call>{{bundle, QStringLiteral("Happy birthday Anna!"),
                           QStringLiteral("491701234567"), QStringLiteral("Anna Maria")},
                          {bundle, QStringLiteral("Happy birthday Ben!"),
                           QStringLiteral("31612345678"), QStringLiteral("Ben")},
                          {bundle, QStringLiteral("Happy birthday Cleo!"),
                           QStringLiteral("00447700900123"), QStringLiteral("Cleo")}}));

    const std::vector<double> pauses = clock.sleeps();
    // Three recipients have two gaps between them: there is no pause before the first attempt and
    // none after the last.
    QCOMPARE(pauses.size(), 2u);
    for (double pause : pauses)
        QVERIFY2(pause >= 4.0 && pause <= 9.0, qPrintable(QString::number(pause)));
    QVERIFY(pauses[0] != pauses[1]); // a fresh draw for every gap

    QCOMPARE(entries.size(), 3);
    const QStringList to{QStringLiteral("Anna Maria"), QStringLiteral("Ben"),
                         QStringLiteral("Cleo")};
    const QList<bool> ok{true, false, false};
    // WhatsApp holding a message is neither sent nor a failure.
    const QList<bool> waiting{false, false, true};
    const QStringList notes{QStringLiteral("Sent"), PlatformWords::whatsAppNotOpen(),
                            SendError::stillPending().description()};
    Instant done = occurrence;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // With a first pause of 5 s, Anna's entry is stamped occurrence + 2 and Ben's occurrence +
        // 2 + 5 + 2 = occurrence + 9. The stamp is thus the time of the outcome, not the planned
        // time.
        done = done + (i > 0 ? pauses[i - 1] : 0) + 2.0; // stamped after the attempt
        QCOMPARE(entries[i].to, to[i]);
        QCOMPARE(entries[i].ok, ok[i]);
        QCOMPARE(entries[i].waiting, waiting[i]);
        QCOMPARE(entries[i].note, notes[i]);
        QCOMPARE(entries[i].at, done);
        QCOMPARE(entries[i].title, message.title);
        QCOMPARE(entries[i].channel, Channel::whatsapp);
    }
    QVERIFY(entries[0].id != entries[1].id && entries[1].id != entries[2].id);
}

void TestSendJob::targets_data()
{
    QTest::addColumn<Recipient>("recipient");
    // For the phone, no value and an empty string mean different things: no value is a group,
    // which is found by its name, while an empty string is a person whose address holds no digits.
    QTest::addColumn<std::optional<QString>>("phone");
    // Here it is the other way round: no value is a person without a name, who can still be
    // reached by number, and an empty string is a group without a name. In both cases the log
    // falls back to the address.
    QTest::addColumn<std::optional<QString>>("chatName");
    QTest::addColumn<QString>("to");

    QTest::newRow("person: the number, the name only to recognise the chat")
        << recipient(QStringLiteral("Anna"), QStringLiteral("+49 (170) 123-4567"))
        << std::optional(QStringLiteral("491701234567")) << std::optional(QStringLiteral("Anna"))
        << QStringLiteral("Anna");
    QTest::newRow("group: name only, digits in its address ignored")
        << recipient(QStringLiteral("Family 2025"), QStringLiteral("+49 170 1234567"), true)
        << std::optional<QString>() << std::optional(QStringLiteral("Family 2025"))
        << QStringLiteral("Family 2025");
    QTest::newRow("person without a name: logged under the address")
        << recipient(QString(), QStringLiteral("+31 6 1234"))
        << std::optional(QStringLiteral("3161234")) << std::optional<QString>()
        << QStringLiteral("+31 6 1234");
    QTest::newRow("person without digits: an empty number for the sender to refuse")
        << recipient(QStringLiteral("Dee"), QStringLiteral("dee@example.org"))
        << std::optional(QString()) << std::optional(QStringLiteral("Dee"))
        << QStringLiteral("Dee");
    QTest::newRow("group without a name")
        << recipient(QString(), QStringLiteral("123"), true) << std::optional<QString>()
        << std::optional(QString()) << QStringLiteral("123");
}

void TestSendJob::targets()
{
    QFETCH(Recipient, recipient);
    QFETCH(std::optional<QString>, phone);
    QFETCH(std::optional<QString>, chatName);
    QFETCH(QString, to);
    Support::VirtualClock clock(occurrence);
    Support::ScriptedSender sender(clock);

    // The application name is left empty, since this test looks at the phone and the chat name
    // that the sender gets and not at the application.
    const QList<LogEntry> entries =
        SendJob::run(birthday({recipient}), occurrence, sender.maker()(QString()), clock);

    QCOMPARE(sender.calls().size(), 1);
    QCOMPARE(sender.calls()[0].phone, phone);
    QCOMPARE(sender.calls()[0].chatName, chatName);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].to, to);
}

void TestSendJob::noRecipientsNoEntry()
{
    Support::VirtualClock clock(occurrence);
    Support::ScriptedSender sender(clock);
    QVERIFY(SendJob::run(birthday({}), occurrence, sender.maker()(QString()), clock).isEmpty());
    QVERIFY(sender.calls().isEmpty());
    QVERIFY(clock.sleeps().empty());
}

void TestSendJob::stopsBeforeTheNextRecipient()
{
    Support::VirtualClock clock(occurrence);
    std::stop_source quitting;
    int attempts = 0;
    // Asks for the stop from inside the first attempt, the latest moment that still counts as
    // "during" it. That attempt is completed and logged as sent; the stop takes effect before the
    // pause, which is why no sleep is recorded.
    const SendJob::Sender sender = [&](const QString&, const std::optional<QString>&,
                                       const std::optional<QString>&) {
        ++attempts;
        quitting.request_stop();
        return std::optional<SendError>();
    };
    const PlannedMessage message = birthday({recipient(QStringLiteral("A"), QStringLiteral("1")),
                                             recipient(QStringLiteral("B"), QStringLiteral("2"))});

    const QList<LogEntry> entries =
        SendJob::run(message, occurrence, sender, clock, quitting.get_token());
    QCOMPARE(attempts, 1);
    QVERIFY(clock.sleeps().empty());
    // The one who was skipped is in the history too, as not sent.
    QCOMPARE(notes(entries), (QStringList{u"A: Sent"_qs, u"B: "_qs + quitNote}));
    QVERIFY(!entries[1].ok);
}

void TestSendJob::bundles_data()
{
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<QString>("bundle");
    QTest::newRow("WhatsApp") << Channel::whatsapp << QStringLiteral("net.whatsapp.WhatsApp");
    QTest::newRow("WhatsApp Business")
        << Channel::whatsappBusiness << QStringLiteral("net.whatsapp.WhatsAppSMB");
}

void TestSendJob::bundles()
{
    QFETCH(Channel, channel);
    QFETCH(QString, bundle);
    QCOMPARE(SendJob::bundle(channel), bundle);
}

void TestSendJob::pausesAreFreshDrawsOverTheWholeRange()
{
    // Enough draws to make the limits below dependable. The range is 5 s wide, so a strip of 0.01
    // s at either end gets about 20000 * 0.01 / 5 = 40 of them, and an empty strip is practically
    // ruled out.
    std::vector<double> draws(20000);
    std::generate(draws.begin(), draws.end(), SendJob::pause);
    const auto [low, high] = std::minmax_element(draws.begin(), draws.end());
    QVERIFY2(*low >= 4.0 && *low < 4.01, qPrintable(QString::number(*low)));
    QVERIFY2(*high <= 9.0 && *high > 8.99, qPrintable(QString::number(*high)));
    // 6.5 is the middle of 4 to 9, so about half of the draws should lie below it. For 20000 even
    // draws the share strays by roughly 0.0035, which leaves the allowed 0.02 far outside chance.
    const double below =
        double(std::count_if(draws.begin(), draws.end(), [](double d) { return d < 6.5; }));
    QVERIFY2(std::abs(below / double(draws.size()) - 0.5) < 0.02, "not uniform around 6.5 s");
}

// Builds a planner on the shared clock, desktop and folder. The platform gets the address of the
// accessibility object, so the caller has to declare that object before the planner and let it
// live longer.
std::unique_ptr<Planner> TestSendJob::makePlanner(Accessibility& accessibility)
{
    Platform platform;
    platform.clock = &m_clock;
    platform.accessibility = &accessibility;
    platform.desktop = &m_desktop;
    return std::make_unique<Planner>(platform, m_folder->path());
}

void TestSendJob::whatsAppRunsOnTheWorkerAndWritesBackEachRecipient()
{
    Support::SimulatedWhatsApp app(m_clock);
    const auto planner = makePlanner(app);
    // An entry that is there before the send, to show that the job appends to the log and does not
    // replace it. Its recipient and note are empty, so it appears as ": " in the comparison below.
    LogEntry earlier;
    earlier.title = QStringLiteral("Earlier");
    planner->store().setLog({earlier});

    Support::ScriptedSender script(m_clock, 2.0);
    script.failAt(1, SendError::notRunning());
    // Atomic because the worker writes it while the GUI thread belongs to the test.
    std::atomic<QThread*> worker = nullptr;
    planner->setSenders([&](const QString& bundle) -> SendJob::Sender {
        const SendJob::Sender scripted = script.maker()(bundle);
        // The scripted sender is captured by copy: it is a local of the enclosing function, which
        // has returned by the time the job calls this one.
        return [&, scripted](const QString& text, const std::optional<QString>& phone,
                             const std::optional<QString>& chatName) {
            worker = QThread::currentThread();
            return scripted(text, phone, chatName);
        };
    });
    QSignalSpy busy(planner.get(), &Planner::busyChanged);
    QSignalSpy logged(&planner->store(), &PlanStore::logChanged);
    qsizetype logWhenIdle = -1;
    // Takes the size of the log at the very moment busy goes back. Read after the wait, it could
    // not show whether the entries came before or after that signal. The expected 4 are the
    // earlier entry and one for each of the three recipients.
    connect(planner.get(), &Planner::busyChanged, this, [&] {
        if (!planner->busy())
            logWhenIdle = planner->store().log().size();
    });

    planner->send(birthday(three), occurrence);

    // Nothing of the job reaches the GUI thread before it returns to its event loop.
    QVERIFY(planner->busy());
    QCOMPARE(busy.count(), 1);
    QCOMPARE(logged.count(), 0);

    QTRY_VERIFY(!planner->busy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(logWhenIdle, 4); // all appended before `busy` went back
    QVERIFY(worker != nullptr && worker != QThread::currentThread());
    QCOMPARE(notes(planner->store().log()),
             (QStringList{QStringLiteral(": "), QStringLiteral("Anna: Sent"),
                          QStringLiteral("Ben: ") + PlatformWords::whatsAppNotOpen(),
                          QStringLiteral("Cleo: Sent")}));
    QCOMPARE(m_clock.sleeps().size(), 2u);
}

// A process that ends mid-job (the display lost, a kill) keeps every recipient already done: each
// entry is in the file before the next recipient is tried.
void TestSendJob::eachRecipientIsInTheFileBeforeTheNextIsTried()
{
    Support::SimulatedWhatsApp app(m_clock);
    const auto planner = makePlanner(app);
    std::atomic<int> attempts = 0;
    // Holds the worker inside Ben's attempt, so the file can be read while the job is half done.
    // The acquire gives up after 20 s, so a failed check ends the test instead of leaving the
    // planner waiting for its worker.
    QSemaphore goOn;
    planner->setSenders([&](const QString&) -> SendJob::Sender {
        return [&](const QString&, const std::optional<QString>&, const std::optional<QString>&) {
            // Ben's attempt waits until the test has read the file.
            if (++attempts == 2)
                goOn.tryAcquire(1, 20000);
            return std::optional<SendError>();
        };
    });
    // Reads the plan from the disk and not from the planner's store, as a later start of the app
    // would find it. While there is no readable plan the list is empty, and the wait below tries
    // again.
    const auto inFile = [this] {
        const auto plan = Support::readPlan(m_folder->path());
        return plan ? notes(plan->log) : QStringList{};
    };

    planner->send(birthday(three), occurrence);

    // The wait has to run the event loop: entries are written back on the GUI thread, so with a
    // blocking wait Anna's entry would not get into the file.
    QTRY_COMPARE(inFile(), QStringList{u"Anna: Sent"_qs});
    QCOMPARE(attempts.load(), 2);
    goOn.release();
    QTRY_VERIFY(!planner->busy());
    QCOMPARE(inFile(), (QStringList{u"Anna: Sent"_qs, u"Ben: Sent"_qs, u"Cleo: Sent"_qs}));
}

// Even an empty job takes the way through the worker: busy is set at once and goes back when the
// event loop runs. If it stayed set, the planner would hold back every later send.
void TestSendJob::noRecipientsStillClearsBusy()
{
    Support::SimulatedWhatsApp app(m_clock);
    const auto planner = makePlanner(app);
    Support::ScriptedSender script(m_clock);
    planner->setSenders(script.maker());
    QSignalSpy busy(planner.get(), &Planner::busyChanged);

    planner->send(birthday({}), occurrence);
    QVERIFY(planner->busy());
    QTRY_VERIFY(!planner->busy());

    QCOMPARE(busy.count(), 2);
    QVERIFY(planner->store().log().isEmpty());
    QVERIFY(script.calls().isEmpty());
}

void TestSendJob::handOverHappensAtOnceWithoutBusy()
{
    Support::SimulatedWhatsApp app(m_clock);
    const auto planner = makePlanner(app);
    QSignalSpy busy(planner.get(), &Planner::busyChanged);

    // Three recipients, but a single hand-over and a single log entry, filed under the channel's
    // name. The {first} is filled from the first recipient, so the link greets Anna. All of it is
    // checked without running the event loop, which shows that it happens within send().
    planner->send(birthday(three, Channel::telegram), occurrence);

    QCOMPARE(busy.count(), 0);
    // The link is the second call the desktop records. value() gives an empty string when there
    // are fewer calls, so the comparison fails instead of reading outside the list.
    QCOMPARE(m_desktop.calls.value(1),
             QStringLiteral("open: tg://msg?text=Happy%20birthday%20Anna%21"));
    QCOMPARE(notes(planner->store().log()),
             QStringList{QStringLiteral(
                 "Telegram: Handed over: the message is ready in Telegram. You press Send.")});
}

void TestSendJob::channelDrivesItsOwnApplication_data()
{
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<QString>("note");
    QTest::newRow("WhatsApp Business") << Channel::whatsappBusiness << QStringLiteral("Sent");
    // Neither the application nor WhatsApp Web: the note names both.
    QTest::newRow("WhatsApp") << Channel::whatsapp << SendError::notRunningAnywhere().description();
}

void TestSendJob::channelDrivesItsOwnApplication()
{
    QFETCH(Channel, channel);
    QFETCH(QString, note);
    // Only WhatsApp Business runs; the real sender drives whichever the channel names.
    Support::SimulatedWhatsApp business(m_clock, QStringLiteral("net.whatsapp.WhatsAppSMB"));
    // The chat's number is what remains of Anna's address once everything but the digits is
    // dropped, so the sender can find her.
    business.chats.append(
        {.name = QStringLiteral("Anna"), .phone = QStringLiteral("491701234567")});
    // No senders are set on this planner, in contrast to the other WhatsApp tests, so it uses its
    // own.
    const auto planner = makePlanner(business);

    planner->send(birthday({three[0]}, channel), occurrence);
    QTRY_VERIFY(!planner->busy());

    QCOMPARE(notes(planner->store().log()), QStringList{QStringLiteral("Anna: ") + note});
    const bool sent = note == QStringLiteral("Sent");
    // In the row for plain WhatsApp nothing may go out: WhatsApp Business is running and has the
    // chat, yet it must not be used in place of the application the channel names.
    QCOMPARE(business.sent().size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(business.sent()[0].text, QStringLiteral("Happy birthday Anna!"));
}

// Quitting between two recipients: the one who got the message is logged "Sent", each one left
// gets a failed entry, and all of it is in the file once the planner is gone.
void TestSendJob::quittingDuringASendWritesWhatHappened()
{
    // The job has to be still in its first pause when the planner is destroyed. On the virtual
    // clock that pause could be over before the reset, and Ben would be tried as well.
    Support::SleepsUntilStopped clock(occurrence);
    Support::SimulatedWhatsApp app(m_clock);
    Platform platform;
    platform.clock = &clock;
    platform.accessibility = &app;
    auto planner = std::make_unique<Planner>(platform, m_folder->path());
    std::atomic<int> attempts = 0;
    QSemaphore attempted;
    planner->setSenders([&](const QString&) -> SendJob::Sender {
        return [&](const QString&, const std::optional<QString>&, const std::optional<QString>&) {
            ++attempts;
            attempted.release();
            return std::optional<SendError>();
        };
    });

    planner->send(birthday(three), occurrence);
    // Blocks without running events, so nothing the worker posted has been handled when the
    // planner is destroyed. Anna's entry and those of the two skipped recipients must therefore
    // get into the file during the destruction itself.
    attempted.acquire();
    planner.reset();

    QCOMPARE(attempts.load(), 1);
    const auto plan = Support::readPlan(m_folder->path());
    QVERIFY(plan);
    QCOMPARE(notes(plan->log),
             (QStringList{u"Anna: Sent"_qs, u"Ben: "_qs + quitNote, u"Cleo: "_qs + quitNote}));
}

// Quitting at once, whether or not the worker took the job up yet: every recipient ends with
// exactly one entry, since the occurrence was claimed and will not come again.
void TestSendJob::quittingAtOnceLogsEveryRecipientOnce()
{
    Support::SimulatedWhatsApp app(m_clock);
    auto planner = makePlanner(app);
    Support::ScriptedSender script(m_clock);
    planner->setSenders(script.maker());

    planner->send(birthday(three), occurrence);
    // How far the worker has come by now is left open: between none and three recipients may have
    // been tried. The checks below hold for every such split.
    planner.reset();

    const auto plan = Support::readPlan(m_folder->path());
    QVERIFY(plan);
    QStringList to;
    for (const LogEntry& entry : plan->log)
        to.append(entry.to);
    QCOMPARE(to, (QStringList{u"Anna"_qs, u"Ben"_qs, u"Cleo"_qs}));
    // Those attempted and those skipped add up to everyone.
    const auto skipped =
        std::count_if(plan->log.begin(), plan->log.end(),
                      [](const LogEntry& entry) { return entry.note == quitNote; });
    // With one recipient attempted and two skipped this is 1 + 2 = 3. A recipient who was tried
    // and also logged as skipped would make the sum too large. The calls can be read here because
    // the planner, and its worker with it, has ended.
    QCOMPARE(script.calls().size() + skipped, plan->log.size());
}

QTEST_GUILESS_MAIN(TestSendJob)
#include "test_sendjob.moc"
