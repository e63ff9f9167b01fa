// The look ahead of a WhatsApp send: five minutes before, what the send will need is checked on
// the send worker, and a notice says what is missing, once per occurrence.

#include "scheduler/Planner.h"
#include "scheduler/PreCheck.h"
#include "support/FakeDesktop.h"
#include "support/SimulatedWhatsApp.h"
#include "support/VirtualClock.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const Instant nine = Instant::fromUnix(1741161600); // 5 March 2025, 08:00 UTC

// Builds a message that is ready to go out to one person. It is unpaused here, so no test depends
// on what made() sets. Notices quote the title, so tests with several messages overwrite it on
// some of them to tell them apart.
PlannedMessage birthday(Instant start, Channel channel = Channel::whatsapp)
{
    PlannedMessage message = PlannedMessage::made(start);
    message.title = QStringLiteral("Birthday card");
    message.channel = channel;
    message.text = QStringLiteral("Happy birthday!");
    Recipient anna;
    anna.name = QStringLiteral("Anna");
    anna.address = QStringLiteral("+31 6 1234 5678");
    message.recipients = {anna};
    message.paused = false;
    return message;
}

using Knobs = Support::SimulatedWhatsApp::Knobs;

// On Wayland the desktop's consent to type is held unless said otherwise.
Knobs knobs(bool trusted, bool running, bool locked, bool wayland = false,
            TypingConsent typing = TypingConsent::allowed)
{
    Knobs knobs;
    knobs.trusted = trusted;
    knobs.running = running;
    knobs.locked = locked;
    knobs.keysToActiveWindow = wayland;
    // Without Wayland the typing argument is dropped and notNeeded goes in, whatever the caller
    // passed. A row for X11 can therefore not fail over consent.
    knobs.typing = wayland ? typing : TypingConsent::notNeeded;
    return knobs;
}

// Expected for notYet and refused alike: the notice makes no difference between the two.
const QString typingNotYet = QStringLiteral(
    "Typing for group messages is not allowed yet: choose Allow Typing for Group Messages in the "
    "WhatsApp menu.");

} // namespace

class TestPreCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saysWhatIsMissingOnce_data()
    {
        QTest::addColumn<Knobs>("state");
        QTest::addColumn<QString>("problem"); // empty: nothing is missing
        // Turns the recipient of the messages built by the lambda in the test into a group. The
        // same Wayland state gives a notice for a group and none for a person, because keys are
        // needed for groups.
        QTest::addColumn<bool>("toGroup");
        QTest::newRow("all there") << knobs(true, true, false) << QString() << false;
        QTest::newRow("a person on Wayland needs no keys")
            << knobs(true, true, false, true) << QString() << false;
        QTest::newRow("a group on X11") << knobs(true, true, false) << QString() << true;
        QTest::newRow("a group on Wayland")
            << knobs(true, true, false, true)
            << QStringLiteral("On Wayland the WhatsApp Web window must be in front for a group "
                              "message.")
            << true;
        // Differs from the row before in the consent alone. The missing consent takes the place of
        // the remark about the window in front, since a notice names one problem.
        QTest::newRow("a group on Wayland, typing not allowed yet")
            << knobs(true, true, false, true, TypingConsent::notYet) << typingNotYet << true;
        QTest::newRow("a group on Wayland, typing refused")
            << knobs(true, true, false, true, TypingConsent::refused) << typingNotYet << true;
        QTest::newRow("a person on Wayland, typing not allowed yet")
            << knobs(true, true, false, true, TypingConsent::notYet) << QString() << false;
        QTest::newRow("WhatsApp closed")
            << knobs(true, false, false) << QStringLiteral("WhatsApp is not open on this computer.")
            << false;
        QTest::newRow("screen locked")
            << knobs(true, true, true)
            << QStringLiteral(
                   "The screen is locked. Sending needs the computer awake and unlocked.")
            << true;
        // Permission, application and unlocked screen are all missing here, and the permission
        // alone is named. A change in the order of the checks shows up in this row.
        QTest::newRow("permission off, named first")
            << knobs(false, false, true)
            << QStringLiteral("Accessibility permission is off. Turn on assistive technologies in "
                              "your desktop's Accessibility settings.")
            << true;
    }

    void saysWhatIsMissingOnce()
    {
        QFETCH(Knobs, state);
        QFETCH(QString, problem);
        QFETCH(bool, toGroup);
        QTemporaryDir folder;
        Support::VirtualClock clock{nine};
        Support::SimulatedWhatsApp whatsApp(clock);
        whatsApp.knobs = state;
        Support::FakeDesktop desktop;
        // Declared after the clock, the simulated application and the desktop, and so destroyed
        // before them: the platform carries plain pointers to all three, and the worker may use
        // them until the planner is gone.
        Planner planner(Platform{&clock, &whatsApp, nullptr, &desktop}, folder.path());
        const auto made = [toGroup](Instant start, Channel channel = Channel::whatsapp) {
            PlannedMessage message = birthday(start, channel);
            message.recipients.front().isGroup = toGroup;
            return message;
        };
        // 45 s ahead at the first tick, which rounds up to one minute, and due at the fourth, at
        // nine + 45. Its log entry is what the wait below looks for.
        PlannedMessage due = made(nine + 45);
        due.title = QStringLiteral("Due");
        // Still 346 - 45 = 301 s ahead at the last tick, one second outside the five minutes, so
        // none of the four ticks may announce it.
        PlannedMessage tooFar = birthday(nine + 301 + 45);
        tooFar.title = QStringLiteral("Too far");
        PlannedMessage paused = birthday(nine + 120);
        paused.paused = true;
        // The first message is 300 s ahead at the first tick and 255 s at the last. Any of the
        // four could announce it, and each would say 5 minutes, so a single notice shows that the
        // occurrence was remembered. The Telegram message is 200 s ahead, but no link failure is
        // set on this desktop, which leaves nothing to say about it.
        planner.store().setMessages(
            {made(nine + 300), due, tooFar, paused, made(nine + 200, Channel::telegram)});

        // Four ticks, the last of which sends "Due": its outcome comes back through the same
        // worker, after every check made before it.
        for (int tick = 0; tick < 4; ++tick) {
            clock.set(nine + 15 * tick);
            planner.tick();
        }
        QTRY_VERIFY(!planner.store().log().isEmpty());
        // The wait ends as soon as the log has an entry. Whatever is still queued for this thread
        // runs now, so a surplus notice would be in the list before it is compared.
        QCoreApplication::processEvents();

        QStringList expected;
        if (!problem.isEmpty()) {
            expected = {
                QStringLiteral("notify: Birthday card | In 5 minutes: \u201CBirthday card"
                               "\u201D over WhatsApp. ") +
                    problem,
                QStringLiteral("notify: Due | In 1 minute: \u201CDue\u201D over WhatsApp. ") +
                    problem};
        }
        QCOMPARE(desktop.calls.filter(QStringLiteral("notify: ")), expected);
    }

    // A hand-over whose link no app on this computer opens is named five minutes ahead, once,
    // with no accessibility layer needed; one whose link opens, or that has no link, is not.
    void handOverWithoutAnAppIsNamedAhead()
    {
        QTemporaryDir folder;
        Support::VirtualClock clock{nine};
        Support::FakeDesktop desktop;
        desktop.linkFailure = LinkFailure::noApp;
        Planner planner(Platform{&clock, nullptr, nullptr, &desktop}, folder.path());
        // 280 s ahead at the first tick and 265 s at the second. Both lie inside the window and
        // round up to 5 minutes, so a repeated notice would appear as a second, equal line.
        PlannedMessage sms = birthday(nine + 280, Channel::messages);
        sms.title = QStringLiteral("Text Anna");
        PlannedMessage other = birthday(nine + 200, Channel::other);
        // 400 s and 385 s ahead at the first two ticks, which is too early. At the third, at nine
        // + 120, it is 280 s ahead and gets checked.
        PlannedMessage later = birthday(nine + 400, Channel::telegram);
        later.title = QStringLiteral("Later");
        planner.store().setMessages({sms, other, later});

        planner.tick();
        clock.set(nine + 15);
        planner.tick();
        QCOMPARE(desktop.calls.filter(QStringLiteral("notify: ")),
                 QStringList{QStringLiteral(
                     "notify: Text Anna | In 5 minutes: \u201CText Anna\u201D over SMS. No app on "
                     "this computer opens SMS links: at the time, the text will be on the "
                     "clipboard only, for you to paste.")});

        // "Later" comes within five minutes after an app appeared: nothing to say.
        desktop.linkFailure.reset();
        clock.set(nine + 120);
        planner.tick();
        QCOMPARE(desktop.calls.filter(QStringLiteral("notify: ")).size(), 1);
    }

    void minutesRoundUp()
    {
        const PlannedMessage message = birthday(nine);
        // One second over four minutes already counts as five: 241 / 60 is 4.02, rounded up. In
        // the same way 30 s becomes 1 minute and not 0.
        QCOMPARE(PreCheck::notice(message, 241, QStringLiteral("X")),
                 QStringLiteral("In 5 minutes: \u201CBirthday card\u201D over WhatsApp. X"));
        QCOMPARE(PreCheck::notice(message, 30, QStringLiteral("X")),
                 QStringLiteral("In 1 minute: \u201CBirthday card\u201D over WhatsApp. X"));
    }
};

QTEST_GUILESS_MAIN(TestPreCheck)
#include "test_precheck.moc"
