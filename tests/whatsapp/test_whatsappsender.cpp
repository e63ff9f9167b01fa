/*
 * Runs whole sends against the simulated WhatsApp and checks the outcome, the actions taken, the
 * waits between them and what is left on screen. A send goes one of two ways: by number, through a
 * link that fills the box, or by chat name, through the chat list or a search, after which the
 * text is typed. Both end by pressing Send and looking for an empty box, and then clear a search
 * that is still open. The failure tables change the simulation through a Setup before the send.
 * Time is virtual, so the expected waits are exact.
 */
#include "support/SimulatedWhatsApp.h"
#include "support/VirtualClock.h"
#include "whatsapp/native/WhatsAppSender.h"

#include <QTest>

using Support::SimulatedWhatsApp;
using Setup = std::function<void(SimulatedWhatsApp&)>;
// Lets a test table hold a Setup in a column. The macro has to stand at global scope, outside the
// namespace below.
Q_DECLARE_METATYPE(Setup)

namespace {

// This is the number and not the name; the chat itself is called "Anna".
const QString anna = u"31611111111"_qs;
const QString bookClub = u"Book club"_qs;

// Anna is reached by number, Family is in the chat list, Book club only by searching. Anna's chat
// is open with an empty box.
struct World {
    // The simulation and the sender must be given the same clock: slow answers advance it, and the
    // sender measures its deadlines on it.
    Support::VirtualClock clock{Instant{1000}};
    SimulatedWhatsApp whatsApp{clock};
    WhatsAppSender sender{WhatsAppSender::whatsAppBundle, whatsApp, clock};

    World()
    {
        // Only the unlisted chats, those with false, force a search. "Neighbourhood watch group"
        // has 25 characters, more than the 16 typed in one stroke, so it is a name that can arrive
        // partly; "Book club" fits in one stroke.
        whatsApp.chats = {{u"Anna"_qs, anna},
                          {u"Family"_qs},
                          {bookClub, {}, {}, false},
                          {u"Neighbourhood watch group"_qs, {}, {}, false}};
        whatsApp.open(u"Anna"_qs);
    }

    // "sent", or the log note of the failure.
    QString toPhone(const QString& text, const QString& phone = anna)
    {
        return outcome(sender.send(text, phone, std::nullopt));
    }

    QString toChat(const QString& text, const QString& name)
    {
        return outcome(sender.send(text, std::nullopt, name));
    }

    static QString outcome(const std::optional<SendError>& error)
    {
        // An empty optional means success, so tests compare a single string whether the send
        // worked or not.
        return error ? error->description() : u"sent"_qs;
    }

    // What was done to WhatsApp, reads left out.
    QStringList actions() const
    {
        QStringList result = whatsApp.events();
        // Reads are frequent and depend on how the tree is walked; without them the expected lists
        // hold only what changes something in WhatsApp.
        result.removeIf([](const QString& event) { return event.startsWith(u"read "); });
        return result;
    }

    QString waits() const
    {
        QStringList result;
        // The list covers the whole send: fixed pauses, polls and the waits around each key.
        for (double seconds : clock.sleeps())
            result << QString::number(qRound(seconds * 1000));
        return result.join(u' ');
    }
};

QString repeated(const QString& wait, int times)
{
    // The result has no space at either end, so callers that add further waits put in the
    // separator themselves.
    QStringList result;
    for (int i = 0; i < times; ++i)
        result << wait;
    return result.join(u' ');
}

// Both routes report a missing target this way; on the number route the name is the number itself.
QString notFound(const QString& name)
{
    return u"No chat called \"%1\" was found."_qs.arg(name);
}

const QString notConfirmed = u"WhatsApp did not confirm the message as sent."_qs;
const QString sent = u"sent"_qs;

} // namespace

// QTest runs each private slot as a test, and a slot ending in `_data` first fills the table for
// the slot it is named after, which then runs once per row.
class TestWhatsAppSender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorTexts()
    {
        // The tests below recognise an error by its description alone, so these texts are pinned
        // here in full.
        QCOMPARE(SendError::chatNotFound(u"Anna"_qs).description(),
                 u"No chat called \"Anna\" was found."_qs);
        QCOMPARE(SendError::wrongChat(u"Bob"_qs).description(),
                 u"WhatsApp opened a different chat (Bob), so nothing was typed."_qs);
        QCOMPARE(SendError::unsupported(u"Why."_qs).description(), u"Why."_qs);
        QCOMPARE(SendError::noPermission().description(),
                 u"Accessibility permission is off. Turn on assistive technologies in your "
                 "desktop's Accessibility settings."_qs);
        QCOMPARE(SendError::notRunning().description(),
                 u"WhatsApp is not open on this computer."_qs);
        QCOMPARE(SendError::composerBusy().description(),
                 u"The message box already held other text, so it was left alone."_qs);
        QCOMPARE(SendError::notConfirmed().description(), notConfirmed);
        QCOMPARE(SendError::screenLocked().description(),
                 u"Not sent: the screen was locked. Sending needs the computer awake and "
                 "unlocked."_qs);
        QCOMPARE(SendError::noAnswer().description(),
                 u"WhatsApp did not answer in time (is its window open?). Nothing was sent."_qs);
    }

    // The first check that fails decides, before anything is done to WhatsApp.
    void preconditions_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");
        // A null text stands for an absent number or chat name.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("chatName");
        QTest::addColumn<QString>("outcome");
        const QString hi = u"Hi"_qs;
        const QString noTarget = u"This message has no number and no chat name."_qs;
        const QString busy = SendError::composerBusy().description();
        // All three conditions fail at once and permission is reported. The next row fails two and
        // reports the lock, which fixes the order: permission, lock, running.
        QTest::newRow("permission first") << Setup([](SimulatedWhatsApp& w) {
            w.knobs.trusted = false;
            w.knobs.locked = true;
            w.knobs.running = false;
        }) << hi << anna << QString() << SendError::noPermission().description();
        QTest::newRow("screen locked") << Setup([](SimulatedWhatsApp& w) {
            w.knobs.locked = true;
            w.knobs.running = false;
        }) << hi << anna << QString() << SendError::screenLocked().description();
        QTest::newRow("not running")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.running = false; }) << hi << anna
            << QString() << SendError::notRunning().description();
        // Anna's chat is the open one, so her draft blocks a send to Family too: the first look is
        // at whatever box is showing.
        const Setup unsent = [](SimulatedWhatsApp& w) { w.chat(u"Anna"_qs).draft = u"draft"_qs; };
        QTest::newRow("box busy, number") << unsent << hi << anna << QString() << busy;
        QTest::newRow("box busy, chat") << unsent << hi << QString() << u"Family"_qs << busy;
        // The target is missing as well, so this row puts the check of the box before the check of
        // the target.
        QTest::newRow("box busy, no target") << unsent << hi << QString() << QString() << busy;
        const Setup nothing = [](SimulatedWhatsApp&) {};
        QTest::newRow("no target") << nothing << hi << QString() << QString() << noTarget;
        // `u""_qs` is empty but not null, so it reaches `send` as a number that is present and
        // blank, unlike QString().
        QTest::newRow("empty number") << nothing << hi << u""_qs << QString() << noTarget;
        QTest::newRow("empty chat name") << nothing << hi << QString() << u""_qs << noTarget;
        QTest::newRow("empty both") << nothing << hi << u""_qs << u""_qs << noTarget;
        // The name beside a number only recognises the chat: never a search for it.
        QTest::newRow("empty number beside a name")
            << nothing << hi << u""_qs << u"Anna"_qs << noTarget;
        QTest::newRow("no text") << nothing << QString() << anna << QString()
                                 << u"This message has no text."_qs;
    }

    void preconditions()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        QFETCH(QString, phone);
        QFETCH(QString, chatName);
        QFETCH(QString, outcome);
        World world;
        setup(world.whatsApp);
        const QString draft = world.whatsApp.box();
        // QString tells null from empty, and only null becomes nullopt. Testing isEmpty() here
        // would turn the rows with empty strings into copies of the "no target" row.
        const auto given = [](const QString& s) {
            return s.isNull() ? std::nullopt : std::optional(s);
        };
        QCOMPARE(World::outcome(world.sender.send(text, given(phone), given(chatName))), outcome);
        // Together these show that the refusal came before any key, press or pause.
        QCOMPARE(world.actions(), QStringList());
        QCOMPARE(world.waits(), QString());
        QCOMPARE(world.whatsApp.box(), draft);
    }

    // The link opens the chat with the text in its box; the header is never looked at. A search
    // the user left open is cleared after Send.
    void byNumber()
    {
        World world;
        // Starting in another chat shows that the link does the switching, and Anna's odd header
        // below would fail a send by name.
        world.whatsApp.open(u"Family"_qs);
        world.whatsApp.search(u"fam"_qs);
        world.whatsApp.chat(u"Anna"_qs).header = u"Someone else"_qs;
        const QString text = u"Hi Anna, 50% off!\nSee you \U0001F600"_qs;

        QCOMPARE(world.toPhone(text), sent);
        QCOMPARE(world.whatsApp.sent(), (QList<SimulatedWhatsApp::Sent>{{u"Anna"_qs, text}}));
        QCOMPARE(world.whatsApp.links().size(), 1);
        // The text has to be fully percent-encoded: the line feed becomes %0A, the percent sign
        // %25, and the emoji its four UTF-8 bytes.
        QCOMPARE(world.whatsApp.links().first().toEncoded(),
                 QByteArray("whatsapp://send?phone=31611111111&text="
                            "Hi%20Anna%2C%2050%25%20off%21%0ASee%20you%20%F0%9F%98%80"));
        QCOMPARE(world.whatsApp.messagingTimeout(), 1.5);
        QCOMPARE(
            world.actions(),
            (QStringList{u"open "_qs + world.whatsApp.links().first().toString(QUrl::FullyEncoded),
                         u"press Send"_qs, u"press Clear search"_qs}));
        // One poll of 250 finds the text in the box, 800 passes after Send, and 600 follows
        // clearing the search.
        QCOMPARE(world.waits(), u"250 800 600"_qs);
        QCOMPARE(world.whatsApp.openChat(), u"Anna"_qs);
        QCOMPARE(world.whatsApp.box(), QString());
        QVERIFY(!world.whatsApp.searchShowing());
    }

    // Nothing is cleared whatever goes wrong on this route.
    void byNumberFails_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("waits");
        QTest::addColumn<QString>("box");
        // Forty polls of 250 ms are ten seconds, after which the number counts as not found.
        const QString forty = repeated(u"250"_qs, 40);
        const Setup nothing = [](SimulatedWhatsApp&) {};
        QTest::newRow("unknown number")
            << nothing << u"999"_qs << notFound(u"999"_qs) << forty << QString();
        // "Hello " is 6 of the 12 characters. Send is pressed only once the box holds the whole
        // text, so a partial one runs out the polls and stays where it is.
        QTest::newRow("text arrives partly")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.boxTyping.partial = true; }) << anna
            << notFound(anna) << forty << u"Hello "_qs;
        // The text is complete here, but without a button to press the chat still counts as not
        // ready.
        QTest::newRow("no send button")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.sendButton = false; }) << anna
            << notFound(anna) << forty << u"Hello there!"_qs;
        // The link has already filled the box by the time the answers prove too slow, so the text
        // stays in it although nothing was sent.
        QTest::newRow("slow answers")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.answerSeconds = 0.5; }) << anna
            << SendError::noAnswer().description() << u"250"_qs << u"Hello there!"_qs;
        // Send was pressed in this row only, which is why its waits match a successful send,
        // including the 600 for clearing the search.
        QTest::newRow("box does not empty")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.sendEmptiesBox = false; }) << anna
            << notConfirmed << u"250 800 600"_qs << u"Hello there!"_qs;
    }

    void byNumberFails()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, phone);
        QFETCH(QString, outcome);
        QFETCH(QString, waits);
        QFETCH(QString, box);
        World world;
        world.whatsApp.search(u"an"_qs);
        setup(world.whatsApp);
        QCOMPARE(world.toPhone(u"Hello there!"_qs, phone), outcome);
        QCOMPARE(world.waits(), waits);
        QCOMPARE(world.whatsApp.box(), box);
        QCOMPARE(world.whatsApp.sent(), QList<SimulatedWhatsApp::Sent>());
        // The search left open above survives each failure before Send; it is gone only where Send
        // was pressed, the `notConfirmed` row.
        QCOMPARE(world.whatsApp.searchShowing(), outcome != notConfirmed);
    }

    // The next send starts afresh: a slow answer in one does not fail the next.
    void timedOutResetBySend()
    {
        World world;
        world.whatsApp.knobs.answerSeconds = 0.5;
        QCOMPARE(world.toPhone(u"One"_qs), SendError::noAnswer().description());
        QVERIFY(world.sender.timedOut);
        world.whatsApp.knobs.answerSeconds = 0;
        // The link of the failed send left "One" in the box. Without this line the second send
        // would stop at the check for other text.
        world.whatsApp.chat(u"Anna"_qs).draft.clear();
        QCOMPARE(world.toPhone(u"Two"_qs), sent);
        QVERIFY(!world.sender.timedOut);
    }

    // A chat in the list opens at once; its lines are typed with Shift+Return between them.
    void byListedChat()
    {
        World world;
        const QString text = u"Line one\nLine two\n"_qs;
        QCOMPARE(world.toChat(text, u"Family"_qs), sent);
        QCOMPARE(world.whatsApp.sent(), (QList<SimulatedWhatsApp::Sent>{{u"Family"_qs, text}}));
        // The final line feed is typed as well, so the last key before Send is another
        // Shift+Return.
        QCOMPARE(world.actions(), (QStringList{u"press Family"_qs, u"press Compose message"_qs,
                                               u"focus Compose message"_qs, u"key Line one"_qs,
                                               u"key shift+return"_qs, u"key Line two"_qs,
                                               u"key shift+return"_qs, u"press Send"_qs}));
        // 900 after opening the chat, 500 after pressing the box, 25 twice per line and 40 twice
        // per line feed, then 800 before the text is checked and 800 after Send. No search was
        // open, so there is no 600.
        QCOMPARE(world.waits(), u"900 500 25 25 40 40 25 25 40 40 800 800"_qs);
        QCOMPARE(world.whatsApp.box(), QString());
    }

    // A chat not in the list is searched for: the old query is cleared, the search field
    // revealed, the name typed, the result pressed, and the search cleared after Send.
    void bySearch()
    {
        World world;
        world.whatsApp.search(u"old"_qs);
        QCOMPARE(world.toChat(u"Hi club"_qs, bookClub), sent);
        QCOMPARE(world.whatsApp.sent(),
                 (QList<SimulatedWhatsApp::Sent>{{bookClub, u"Hi club"_qs}}));
        QCOMPARE(world.actions(),
                 (QStringList{u"press Clear search"_qs, u"press AXButton"_qs, u"press Search"_qs,
                              u"focus Search"_qs, u"key Book club"_qs, u"press Book club"_qs,
                              u"press Compose message"_qs, u"focus Compose message"_qs,
                              u"key Hi club"_qs, u"press Send"_qs, u"press Clear search"_qs}));
        // In order: 600 for clearing the old query, 700 and 400 for getting to the field, 25 twice
        // for the name, 900 and one poll of 250 for the result, and 900 for the chat. The rest is
        // as for a listed chat, plus 600 for clearing the search.
        QCOMPARE(world.waits(), u"600 700 400 25 25 900 250 900 500 25 25 800 800 600"_qs);
        QCOMPARE(world.whatsApp.openChat(), bookClub);
        QVERIFY(!world.whatsApp.searchShowing());
    }

    // Identifiers and the header carry LEFT-TO-RIGHT MARKs, and WhatsApp spells the name with a
    // combining accent where the message has the precomposed letter.
    void marksAndEquivalentSpellings()
    {
        World world;
        // The chat is not listed, so the name has to match in the search result and again in the
        // header, which also carries marks at both ends.
        world.whatsApp.chats << SimulatedWhatsApp::Chat{
            u"Cafe\u0301 crew"_qs, {}, {}, false, u"\u200ECafe\u0301 crew\u200E"_qs};
        world.whatsApp.knobs.marksInIdentifiers = true;
        QCOMPARE(world.toChat(u"Coffee?"_qs, u"Caf\u00E9 crew"_qs), sent);
        QCOMPARE(world.whatsApp.sent().size(), 1);
        QVERIFY(!world.whatsApp.searchShowing());
    }

    // Typing into an empty box is tried three times, each after pressing the box.
    void typingRetried()
    {
        World world;
        // The first two rounds of typing are lost and the third arrives, which is the last one
        // allowed; the table below loses three and fails.
        world.whatsApp.knobs.boxTyping.lostRounds = 2;
        QCOMPARE(world.toChat(u"Hi"_qs, u"Family"_qs), sent);
        QCOMPARE(world.actions().count(u"press Compose message"_qs), 3);
        // After the 900 for the chat, each round is 500 25 25 800, three times over; the last 800
        // is the wait after Send.
        QCOMPARE(world.waits(), u"900 500 25 25 800 500 25 25 800 500 25 25 800 800"_qs);
        QCOMPARE(world.whatsApp.sent(), (QList<SimulatedWhatsApp::Sent>{{u"Family"_qs, u"Hi"_qs}}));
    }

    // Every failure of the chat route, and what it leaves showing: the search (Book club's
    // query) and the box of the chat that is open.
    void byChatFails_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("box");
        // 31 characters, typed as chunks of 16 and 15. The test body sends the same literal, so
        // the two must be changed together.
        const QString text = u"A message longer than one chunk"_qs;
        const QString watch = u"Neighbourhood watch group"_qs;
        const Setup nothing = [](SimulatedWhatsApp&) {};
        QTest::newRow("wrong chat")
            << Setup([](SimulatedWhatsApp& w) { w.chat(bookClub).header = u"Book club 2"_qs; })
            << bookClub << SendError::wrongChat(u"Book club 2"_qs).description() << QString()
            << QString();
        // An empty header is not taken as a match: unless the chat can be confirmed by name,
        // nothing is typed.
        QTest::newRow("no header")
            << Setup([](SimulatedWhatsApp& w) { w.chat(bookClub).header = u""_qs; }) << bookClub
            << SendError::wrongChat(QString()).description() << QString() << QString();
        // With no box to type into, the chat counts as not found, and the search stays open with
        // its query.
        QTest::newRow("chat without box")
            << Setup([](SimulatedWhatsApp& w) { w.chat(bookClub).writable = false; }) << bookClub
            << notFound(bookClub) << bookClub << QString();
        // The box is checked a second time once the chat is open. The first check saw Anna's empty
        // box and could not know of this draft.
        QTest::newRow("text already in the chat")
            << Setup([](SimulatedWhatsApp& w) { w.chat(bookClub).draft = u"mine"_qs; }) << bookClub
            << SendError::composerBusy().description() << QString() << u"mine"_qs;
        QTest::newRow("no such chat")
            << nothing << u"Chess"_qs << notFound(u"Chess"_qs) << QString() << QString();
        QTest::newRow("search finds nothing")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchFinds = false; }) << bookClub
            << notFound(bookClub) << QString() << QString();
        QTest::newRow("search field never appears")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchButton = false; }) << bookClub
            << notFound(bookClub) << QString() << QString();
        // The name needs two strokes here, so part of it can go missing; the search must not
        // settle for a result of the shortened query.
        QTest::newRow("name arrives partly")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchTyping.partial = true; }) << watch
            << notFound(watch) << QString() << QString();
        QTest::newRow("name never arrives")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchTyping.lostRounds = 4; }) << bookClub
            << notFound(bookClub) << QString() << QString();
        // The same delay gives "no answer" on the number route, but here it shows up as a chat
        // that was not found.
        QTest::newRow("slow answers")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.answerSeconds = 0.5; }) << bookClub
            << notFound(bookClub) << QString() << QString();
        // The first chunk stays in the box. Only an empty box is typed into again, since another
        // round would add the text behind what is already there.
        QTest::newRow("text arrives partly")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.boxTyping.partial = true; }) << bookClub
            << notConfirmed << bookClub << text.left(16);
        // Three lost rounds use up the tries. Send was not reached, so the query is still showing.
        QTest::newRow("text never arrives")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.boxTyping.lostRounds = 3; }) << bookClub
            << notConfirmed << bookClub << QString();
        QTest::newRow("text changes before Send") << Setup([](SimulatedWhatsApp& w) {
            // Right after the read that saw the typed text whole, someone adds to it.
            w.onEvent = [&w, typed = false](const QString& event) mutable {
                if (event == u"focus Compose message")
                    typed = true;
                else if (typed && event == u"read Compose message")
                    w.chat(bookClub).draft += u'!', typed = false;
            };
        }) << bookClub << notConfirmed << bookClub << text + u'!';
        // The text arrived whole and is left in the box along with the query, as in the other rows
        // that stop between typing and Send.
        QTest::newRow("no send button")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.sendButton = false; }) << bookClub
            << notConfirmed << bookClub << text;
        // Here Send was pressed, so the search is cleared although the message could not be
        // confirmed.
        QTest::newRow("box does not empty")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.sendEmptiesBox = false; }) << bookClub
            << notConfirmed << QString() << text;
    }

    void byChatFails()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QFETCH(QString, query);
        QFETCH(QString, box);
        World world;
        setup(world.whatsApp);
        QCOMPARE(world.toChat(u"A message longer than one chunk"_qs, name), outcome);
        QCOMPARE(world.whatsApp.searchQuery(), query);
        QCOMPARE(world.whatsApp.box(), box);
        QCOMPARE(world.whatsApp.sent(), QList<SimulatedWhatsApp::Sent>());
        // Once Send has been pressed, the only failure that may be reported is `notConfirmed`; the
        // others would wrongly suggest that nothing can have gone out.
        QVERIFY(!world.actions().contains(u"press Send"_qs) || outcome == notConfirmed);
    }

    // The waits of the searches that fail, in order.
    void searchWaits_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("waits");
        // 700 for the field to appear, 400 once it is focused, 25 twice for the name and 900
        // before looking at what arrived.
        const QString attempt = u"700 400 25 25 900"_qs;
        QTest::newRow("four attempts")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchTyping.lostRounds = 4; })
            << repeated(attempt, 4) + u" 600"_qs;
        // Without a field each attempt ends after its 700, and with no search to clear there is no
        // closing 600.
        QTest::newRow("no field") << Setup([](SimulatedWhatsApp& w) {
            w.knobs.searchButton = false;
        }) << repeated(u"700"_qs, 4);
        // The name arrived, so it is not typed again: the one attempt is followed by eight polls
        // for a result, two seconds in all, and then the search is cleared.
        QTest::newRow("eight polls")
            << Setup([](SimulatedWhatsApp& w) { w.knobs.searchFinds = false; })
            << attempt + u" "_qs + repeated(u"250"_qs, 8) + u" 600"_qs;
    }

    void searchWaits()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, waits);
        World world;
        setup(world.whatsApp);
        QCOMPARE(world.toChat(u"Hi"_qs, bookClub), notFound(bookClub));
        QCOMPARE(world.waits(), waits);
    }

    // A box that cannot be read in time after Send has not been seen empty: the message may well
    // have gone, but it is not reported as sent unseen.
    void unansweredAfterSend()
    {
        World world;
        // Slowing the answers only when Send is pressed keeps everything before it quick, so the
        // one thing that can time out is the look at the box afterwards.
        world.whatsApp.onEvent = [&](const QString& event) {
            if (event == u"press Send")
                world.whatsApp.knobs.answerSeconds = 1.0;
        };
        QCOMPARE(world.toChat(u"Hi"_qs, u"Family"_qs), notConfirmed);
        // The simulation did take the message, which shows that `notConfirmed` does not mean
        // unsent; a caller that simply sends again could deliver it twice.
        QCOMPARE(world.whatsApp.sent().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWhatsAppSender)
#include "test_whatsappsender.moc"
