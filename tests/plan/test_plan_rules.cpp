/*
 * Tests the rules behind the message editor and the message list without any window. The first
 * slots cover when a message is complete, which buttons that enables, and how a repeat rule passes
 * through the editor's choice and back. The later ones cover subtitles, sorting, whether an edit
 * makes a message due at once, the cache of sort keys and the mail link for feature requests.
 * Several slots use Calendar::current(), so the instants they build follow the machine's time
 * zone, and expected values are built from wall times in that same zone.
 */
#include "plan/EditorRules.h"
#include "plan/MessageOrder.h"
#include "plan/RepeatChoice.h"
#include "plan/SortKeyCache.h"
#include "plan/Support.h"
#include "support/Wall.h"

#include <QRandomGenerator>
#include <QTest>
#include <QUrlQuery>

namespace {

Recipient person(const QString& address, bool isGroup = false, const QString& name = {})
{
    Recipient r;
    r.name = name;
    r.address = address;
    r.isGroup = isGroup;
    return r;
}

// A group has a name but an empty address, so a rule that looks for a number or a mail address
// finds nothing in it.
Recipient group(const QString& name)
{
    return person({}, true, name);
}

// Sets only what the readiness rules are tested on; the default text is there so that text is not
// what makes a message incomplete.
PlannedMessage to(Channel channel, QList<Recipient> recipients, const QString& text = u"Hi"_qs)
{
    PlannedMessage m;
    m.channel = channel;
    m.recipients = std::move(recipients);
    m.text = text;
    return m;
}

} // namespace

class TestPlanRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ready_data()
    {
        QTest::addColumn<PlannedMessage>("message");
        QTest::addColumn<bool>("ready");
        const auto wa = Channel::whatsapp;
        // The digits are 1 to 8 once the punctuation is dropped, exactly the minimum; the next row
        // has seven and fails.
        QTest::newRow("8 digits among punctuation") << to(wa, {person(u"+1 234-567 8"_qs)}) << true;
        QTest::newRow("7 digits") << to(wa, {person(u"+1 234-567"_qs)}) << false;
        // The 1 and its combining accent are two code units but one character, so this is seven
        // digits. Counting code units would give eight and wrongly pass.
        QTest::newRow("a digit with a mark counts once")
            << to(wa, {person(u"1\u0301234567"_qs)}) << false;
        // The name only has to be non-empty; it is not trimmed first.
        QTest::newRow("group named by a space") << to(wa, {group(u" "_qs)}) << true;
        QTest::newRow("group without a name") << to(wa, {group({})}) << false;
        QTest::newRow("nobody") << to(wa, {}) << false;
        QTest::newRow("one of two incomplete")
            << to(wa, {person(u"12345678"_qs), person(u"123"_qs)}) << false;
        QTest::newRow("business") << to(Channel::whatsappBusiness, {person(u"12345678"_qs)})
                                  << true;
        // On this channel a recipient marked as a group still needs a number, and a group made
        // here has no address.
        QTest::newRow("sms ignores the group mark")
            << to(Channel::messages, {group(u"Team"_qs)}) << false;
        QTest::newRow("sms number") << to(Channel::messages, {person(u"12345678"_qs)}) << true;
        QTest::newRow("mail: a letter and @") << to(Channel::email, {person(u"a@"_qs)}) << true;
        QTest::newRow("mail without @")
            << to(Channel::email, {person(u"ann.example.org"_qs)}) << false;
        // These two channels do not look at the recipients: an empty list and a group without a
        // name are both ready.
        QTest::newRow("telegram needs nobody") << to(Channel::telegram, {}) << true;
        QTest::newRow("other app needs nobody") << to(Channel::other, {group({})}) << true;
    }

    void ready()
    {
        QFETCH(PlannedMessage, message);
        QFETCH(bool, ready);
        QCOMPARE(EditorRules::ready(message), ready);
    }

    void texts()
    {
        QCOMPARE(EditorRules::readyHint(Channel::email), u"Each address needs an @."_qs);
        QCOMPARE(EditorRules::readyHint(Channel::messages),
                 u"Each person needs a number with country code; each group needs its name."_qs);
        QCOMPARE(EditorRules::deliverySentence(Channel::telegram),
                 u"At the time, Telegram opens with the message ready and you press Send."_qs);
        // The sentence says just "SMS", not the longer display name of the channel, "SMS /
        // iMessage".
        QCOMPARE(EditorRules::deliverySentence(Channel::messages),
                 u"At the time, SMS opens with the message ready and you press Send."_qs);
        QCOMPARE(EditorRules::deliverySentence(Channel::other),
                 u"At the time, the message is copied and you get a notice: paste it into "
                 "Instagram, TikTok, YouTube or any app and post it."_qs);
        QVERIFY(EditorRules::deliverySentence(Channel::whatsappBusiness).isEmpty());
    }

    void buttons_data()
    {
        QTest::addColumn<PlannedMessage>("message");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("send");
        // The recipient is always complete here, so only the text and the busy flag decide these
        // rows.
        const auto ok = [](const QString& text) {
            return to(Channel::whatsapp, {person(u"12345678"_qs)}, text);
        };
        QTest::newRow("ready") << ok(u"Hi"_qs) << false << true << true;
        // Saving needs text other than white space, while sending only needs the text to be
        // non-empty.
        QTest::newRow("white space only") << ok(u" \n\t"_qs) << false << false << true;
        QTest::newRow("empty") << ok({}) << false << false << false;
        // Being busy blocks sending but not saving.
        QTest::newRow("busy") << ok(u"Hi"_qs) << true << true << false;
        QTest::newRow("not ready") << to(Channel::whatsapp, {group({})}) << false << false << false;
    }

    void buttons()
    {
        QFETCH(PlannedMessage, message);
        QFETCH(bool, busy);
        QFETCH(bool, save);
        QFETCH(bool, send);
        QCOMPARE(EditorRules::canSave(message), save);
        QCOMPARE(EditorRules::canSend(message, busy), send);
    }

    void repeatChoice()
    {
        RepeatChoice choice;
        QCOMPARE(choice.rule(), Repeat::never());

        // An empty weekly set is a rule of its own and reads back unchanged.
        choice.load(Repeat::weekly({}));
        QCOMPARE(choice.kind, int(RepeatChoice::everyWeek));
        QCOMPARE(choice.rule(), Repeat::weekly({}));

        // The interval survives a rule that does not carry one.
        choice.load(Repeat::everyDays(5));
        // Loading a rule without an interval leaves the stored 5 alone. Setting kind by hand,
        // without another load, brings it back into use.
        choice.load(Repeat::never());
        QCOMPARE(choice.kind, int(RepeatChoice::once));
        choice.kind = RepeatChoice::everyFewDays;
        QCOMPARE(choice.rule(), Repeat::everyDays(5));

        // Out-of-range and huge intervals are kept as they are, so loading never rewrites.
        for (std::int64_t n : {std::int64_t(1), std::int64_t(90), std::int64_t(1) << 40}) {
            choice.load(Repeat::everyDays(n));
            QCOMPARE(choice.rule(), Repeat::everyDays(n));
        }

        // The chosen weekdays are remembered in the same way while another kind is loaded.
        choice.load(Repeat::weekly({2, 4}));
        choice.load(Repeat::daily());
        choice.kind = RepeatChoice::everyWeek;
        QCOMPARE(choice.rule(), Repeat::weekly({2, 4}));
    }

    void subtitles()
    {
        // The expected text below has the US date order and a 12-hour clock, so the test needs an
        // environment that formats dates like that.
        const Calendar calendar = Calendar::current();
        const Instant start = Support::wall(calendar, 2025, 3, 4, 9, 0);
        PlannedMessage m;
        m.start = start;
        m.rule = Repeat::daily();
        m.paused = true;
        QCOMPARE(MessageOrder::sub(m, start),
                 u"Paused \u00B7 Next: 3/4/2025 9:00 AM \u00B7 Every day"_qs);
        m.paused = false;
        m.rule = Repeat::never();
        // Without a next occurrence the subtitle says "Finished" and leaves out the "Next" part.
        QCOMPARE(MessageOrder::sub(m, std::nullopt), u"Finished \u00B7 Once"_qs);
        QCOMPARE(MessageOrder::title(m), u"Untitled"_qs);
    }

    void order()
    {
        const Calendar calendar = Calendar::current();
        const Instant now = Support::wall(calendar, 2025, 3, 3, 12, 0);
        const auto make = [&](int hour, Repeat rule, int day = 4) {
            PlannedMessage m;
            // The title is hour and day run together, so both messages for 10:00 on the 4th are
            // called "104" and the title cannot decide between them.
            m.title = QString::number(hour) + QString::number(day);
            m.start = Support::wall(calendar, 2025, 3, day, hour, 0);
            m.rule = rule;
            return m;
        };
        // Two finished one-offs, two at the same time, one paused, one daily from the past.
        QList<PlannedMessage> messages{make(8, Repeat::never(), 1), make(10, Repeat::never()),
                                       make(9, Repeat::never()),    make(8, Repeat::never(), 2),
                                       make(10, Repeat::never()),   make(13, Repeat::daily(), 1)};
        // The pause must not move the message: it keeps the place that its next occurrence, 9:00
        // on the 4th, gives it.
        messages[2].paused = true;
        // These are positions in messages, not messages. The daily one comes first with 13:00
        // today, then 9:00 and the two at 10:00 on the 4th, which keep their list order, 1 before
        // 4. The finished ones, 0 and 3, have no next occurrence and come last.
        const std::vector<qsizetype> expected{5, 2, 1, 4, 0, 3};
        QCOMPARE(MessageOrder::sorted(messages, now, calendar), expected);
    }

    // A change makes a message due at once when it puts an unclaimed occurrence in the past of an
    // active message that had none there; 3 March 2025 10:15 is now.
    void makesDue_data()
    {
        const Calendar calendar = Calendar::current();
        const auto at = [&](int day, int hour, int minute) {
            return Support::wall(calendar, 2025, 3, day, hour, minute);
        };
        PlannedMessage ahead;
        ahead.start = at(3, 10, 19);
        PlannedMessage sentLastWeek;
        sentLastWeek.start = Support::wall(calendar, 2025, 2, 24, 10, 10);
        // Its only occurrence so far has been sent, so nothing in the past is unclaimed until the
        // rule changes.
        sentLastWeek.lastSent = sentLastWeek.start;
        QTest::addColumn<PlannedMessage>("before");
        QTest::addColumn<PlannedMessage>("after");
        QTest::addColumn<bool>("due");
        // One variable is reused for the rows. Each row stores its own copy when it is streamed
        // in, so the later assignments do not alter earlier rows.
        PlannedMessage after = ahead;
        after.start = at(3, 10, 11);
        QTest::newRow("start into the past") << ahead << after << true;
        after.start = at(2, 9, 0);
        QTest::newRow("start long past: missed at once") << ahead << after << true;
        after.start = at(3, 10, 30);
        QTest::newRow("start still ahead") << ahead << after << false;
        after = sentLastWeek;
        after.rule = Repeat::weekly({});
        // 24 February was a Monday, so the weekly rule adds 3 March 10:10, five minutes before now
        // and not yet sent.
        QTest::newRow("once sent, now weekly") << sentLastWeek << after << true;
        after.rule = Repeat::monthly();
        // The monthly rule continues on 24 March, which is still ahead.
        QTest::newRow("once sent, now monthly") << sentLastWeek << after << false;
        PlannedMessage paused = ahead;
        paused.paused = true;
        after = paused;
        after.start = at(3, 10, 11);
        // The start moves into the past, but the message is paused both before and after the
        // change.
        QTest::newRow("paused before") << paused << after << false;
        after = ahead;
        after.start = at(3, 10, 11);
        after.paused = true;
        QTest::newRow("paused by the change") << ahead << after << false;
        PlannedMessage due = ahead;
        due.start = at(3, 10, 12);
        after = due;
        after.start = at(3, 10, 11);
        // At 10:12 the message already had an unclaimed occurrence in the past, so moving it to
        // 10:11 makes nothing newly due.
        QTest::newRow("due already") << due << after << false;
    }

    void makesDue()
    {
        QFETCH(PlannedMessage, before);
        QFETCH(PlannedMessage, after);
        QFETCH(bool, due);
        const Calendar calendar = Calendar::current();
        const Instant now = Support::wall(calendar, 2025, 3, 3, 10, 15);
        QCOMPARE(EditorRules::makesDue(before, after, now, calendar), due);
    }

    // The cached keys equal fresh ones through edits, additions, deletions and time passing,
    // and an edit of one message recomputes only that one.
    void cachedKeysEqualFreshOnes()
    {
        const Calendar calendar = Calendar::current();
        QRandomGenerator generator(20250303); // fixed, so a failure can be replayed
        auto* random = &generator;
        Instant now = Support::wall(calendar, 2025, 3, 3, 12, 0);
        const auto randomMessage = [&] {
            PlannedMessage m;
            // Starts lie within 400 days on either side of now, which mixes finished, running and
            // future messages. now is captured by reference, so messages made later spread around
            // the time reached by then.
            m.start = now + random->bounded(86400.0 * 800) - 86400.0 * 400;
            const Repeat rules[] = {Repeat::never(),   Repeat::daily(),  Repeat::weekly({2, 6}),
                                    Repeat::monthly(), Repeat::yearly(), Repeat::everyDays(3)};
            m.rule = rules[random->bounded(6)];
            return m;
        };
        QList<PlannedMessage> messages;
        for (int i = 0; i < 200; ++i)
            messages.append(randomMessage());

        SortKeyCache cache;
        // The reference: each key is worked out from scratch, with no cache, from the list and the
        // time as they are at the moment of the call.
        const auto fresh = [&] {
            std::vector<MessageOrder::Key> keys;
            for (const PlannedMessage& m : messages)
                keys.push_back(MessageOrder::key(m, now, calendar));
            return keys;
        };
        // The first call fills the cache, so the steps below have something to reuse.
        QCOMPARE(cache.keys(messages, now, calendar), fresh());
        for (int step = 0; step < 300; ++step) {
            const int which = random->bounded(int(messages.size()));
            switch (random->bounded(5)) {
            case 0:
                // Only the start is taken from the new message; the edited one keeps its id and
                // its place in the list.
                messages[which].start = randomMessage().start;
                QCOMPARE(cache.keys(messages, now, calendar), fresh());
                // Every step ends with a keys() call and no time has passed since the last one, so
                // at most the edited message is out of date. The count has to be read right after
                // keys(), before another call changes it.
                QVERIFY(cache.computed() <= 1);
                continue;
            case 1:
                messages[which].rule = randomMessage().rule;
                break;
            case 2:
                // Up to three days pass, so some occurrences fall behind now and their keys must
                // be renewed although the messages did not change.
                now = now + random->bounded(86400.0 * 3);
                break;
            case 3:
                // Moves all later messages by one place, as the removal below also does, so a key
                // reused by position alone would end up with the wrong message.
                messages.insert(which, randomMessage());
                break;
            case 4:
                messages.removeAt(which);
                break;
            }
            QCOMPARE(cache.keys(messages, now, calendar), fresh());
        }
        // Time going back cannot reuse anything.
        now = now - 86400.0 * 30;
        // A key worked out for the later time can skip occurrences: a daily message's next one
        // would now be about 30 days too late.
        QCOMPARE(cache.keys(messages, now, calendar), fresh());
    }

    void featureRequest_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("tail");
        QTest::newRow("versioned") << u"1.2.3"_qs << u"(Quillon Vanta 1.2.3, Linux)"_qs;
        // An empty version leaves the space before the comma in place; the link is still built.
        QTest::newRow("no version") << QString() << u"(Quillon Vanta , Linux)"_qs;
    }

    void featureRequest()
    {
        QFETCH(QString, version);
        QFETCH(QString, tail);
        const QUrl url = Support::featureRequestURL(u"help@example.org"_qs, version);
        QCOMPARE(url.scheme(), u"mailto"_qs);
        QCOMPARE(url.path(), u"help@example.org"_qs);
        const QUrlQuery query(url);
        // The values are compared decoded and in order, subject before body. The four line feeds
        // leave room to write between the opening line and the closing version line.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{
                     {u"subject"_qs, u"Quillon Vanta: a feature I would like"_qs},
                     {u"body"_qs, u"What I would like Quillon Vanta to do:\n\n\n\n"_qs + tail}}));
        // Line feeds and spaces travel encoded.
        QVERIFY(url.toString(QUrl::FullyEncoded).contains(u"%0A%0A%0A%0A"_qs));
    }
};

QTEST_GUILESS_MAIN(TestPlanRules)
#include "test_plan_rules.moc"
