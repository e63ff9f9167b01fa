/*
 * Checks the sender's building blocks one at a time: walking and searching the element tree,
 * comparing text, reading the message box and the header, typing, and finding the running process.
 * Tests that need WhatsApp build a fresh World, in which the simulation and the sender share one
 * virtual clock, so slow answers and waits move time without a real delay. What the sender did is
 * then read back from the simulation's recorded keys and from the clock's list of sleeps.
 */
#include "model/TextMatch.h"
#include "support/SimulatedWhatsApp.h"
#include "support/VirtualClock.h"
#include "whatsapp/native/WhatsAppSender.h"

#include <QTest>

using Support::SimulatedWhatsApp;

namespace {

// The order of the members matters, since they are initialised from top to bottom: the clock has
// to exist before the simulation that is given it, and both before the sender and `app`.
struct World {
    Support::VirtualClock clock{Instant{1000}};
    SimulatedWhatsApp whatsApp{clock};
    WhatsAppSender sender{WhatsAppSender::whatsAppBundle, whatsApp, clock};
    ElementRef app = whatsApp.application();

    World() { whatsApp.chats = {{u"Anna"_qs, u"31611111111"_qs}}; }

    QString description(const ElementRef& element)
    {
        // An element without a description reads as an empty string, so visitors can compare it
        // like any other instead of handling a missing value.
        return whatsApp.text(element, u"AXDescription"_qs).value_or(QString());
    }
};

// Key events as typed strokes: each down must be followed by the same event going up. Shift+Return
// reads "⇧⏎"; a plain Return would read "⏎".
QStringList strokes(const QList<KeyEvent>& keys)
{
    QStringList result;
    // The bound keeps `keys[i + 1]` in range, which leaves the last event of an odd list unread
    // here; the check after the loop reports it.
    for (qsizetype i = 0; i + 1 < keys.size(); i += 2) {
        // The copy differs from the key going down only in `down`, so comparing whole events also
        // demands the same key, text and modifiers on the way up.
        KeyEvent up = keys[i];
        up.down = false;
        if (!keys[i].down || keys[i + 1] != up)
            return {u"unpaired"_qs};
        if (keys[i].virtualKey == 36)
            result << (keys[i].shift ? u"⇧⏎"_qs : u"⏎"_qs);
        else
            result << keys[i].unicode;
    }
    if (keys.size() % 2)
        result << u"unpaired"_qs;
    return result;
}

QString waits(const Support::VirtualClock& clock)
{
    QStringList result;
    for (double seconds : clock.sleeps())
        result << QString::number(qRound(seconds * 1000));
    return result.join(u' ');
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The walk looks at elements down to depth 41 and at nothing below, and still completes.
    void depthLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("found");
        QTest::newRow("40") << 40 << true;
        QTest::newRow("41") << 41 << true;
        QTest::newRow("42") << 42 << false;
    }

    void depthLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, found);
        World world;
        ElementRef parent = world.app;
        // The application is depth 0, so `level` is the depth of the element being added. Only the
        // last one gets the identifier; the 42 row therefore cannot pass or fail on a shallower
        // match.
        for (int level = 1; level <= depth; ++level)
            parent = world.whatsApp.add(parent, {level == depth ? u"Target"_qs : QString(),
                                                 u"AXGroup"_qs, QString(), QString()});
        QCOMPARE(bool(world.sender.find(world.app, u"Target"_qs)), found);
        // The visitor's true means "go on", so a true result shows that nothing stopped the walk.
        // Leaving out what lies below the limit counts neither as a stop nor as a timeout.
        QVERIFY(world.sender.walk(world.app, 0, [](const ElementRef&) { return true; }));
        QVERIFY(!world.sender.timedOut);
    }

    // Parent before children, an earlier sibling's whole subtree before a later sibling.
    void preOrderFirstMatchWins()
    {
        World world;
        SimulatedWhatsApp& w = world.whatsApp;
        const ElementRef parent = w.add(world.app, {u"Twin"_qs, {}, u"parent"_qs, {}});
        const ElementRef child = w.add(parent, {u"Twin"_qs, {}, u"child"_qs, {}});
        const ElementRef earlier = w.add(world.app, {{}, {}, u"earlier"_qs, {}});
        const ElementRef deep = w.add(earlier, {u"Deep"_qs, {}, u"deep"_qs, {}});
        w.add(world.app, {u"Deep"_qs, {}, u"later"_qs, {}});

        QCOMPARE(world.sender.find(world.app, u"Twin"_qs), parent);
        QCOMPARE(world.sender.find(world.app, u"Deep"_qs), deep);
        // The parent shares the identifier and comes first, so only a predicate on the description
        // can reach the child.
        const auto childOnly = [&](const ElementRef& e) {
            return world.description(e) == u"child";
        };
        QCOMPARE(world.sender.find(world.app, childOnly), child);
        QCOMPARE(world.sender.find(world.app, u"Nowhere"_qs), nullptr);

        const QStringList added{u"parent"_qs, u"child"_qs, u"earlier"_qs, u"deep"_qs, u"later"_qs};
        QStringList order;
        // The tree may also hold the simulation's own elements; recording only the descriptions
        // added above keeps the expected order independent of them.
        const auto untilDeep = [&](const ElementRef& e) {
            const QString text = world.description(e);
            if (added.contains(text))
                order << text;
            return text != u"deep";
        };
        QVERIFY(!world.sender.walk(world.app, 0, untilDeep));
        // The visitor returns false at "deep", the fourth of the five, so "later" must not appear
        // and the walk itself returns false without being a timeout.
        QCOMPARE(order, added.mid(0, 4));
        QVERIFY(!world.sender.timedOut);
    }

    // Each element costs two slow answers; the walk gives up once six seconds have passed, and
    // the next walk gets a fresh budget while `timedOut` stays set.
    void deadline()
    {
        World world;
        world.whatsApp.open(u"Anna"_qs);
        world.whatsApp.knobs.answerSeconds = 1.0;
        const Instant start = world.clock.now();
        QCOMPARE(world.sender.find(world.app, u"ChatBar_SendButton"_qs), nullptr);
        QVERIFY(world.sender.timedOut);
        QCOMPARE(world.sender.walkDeadline, start + 6.0);
        const double spent = world.clock.now() - start;
        // At one second an answer, an element takes two seconds. The walk may overshoot its six
        // seconds by the element it is busy with, hence at most 6 + 2 = 8.
        QVERIFY2(spent > 6.0 && spent <= 8.0, qPrintable(QString::number(spent)));

        world.whatsApp.knobs.answerSeconds = 0;
        const Instant second = world.clock.now();
        // Finding the button now shows that the null result above came from the deadline and not
        // from a missing button.
        QVERIFY(world.sender.find(world.app, u"ChatBar_SendButton"_qs));
        QCOMPARE(world.sender.walkDeadline, second + 6.0);
        QVERIFY(world.sender.timedOut);
    }

    // Nested walks keep the budget of the top-level one.
    void nestedWalkKeepsDeadline()
    {
        World world;
        // Depth 0 marks a top-level walk, which sets the deadline; the calls with depth 1 below
        // stand for nested ones and must leave it alone.
        world.sender.walk(world.app, 0, [](const ElementRef&) { return true; });
        const Instant deadline = world.sender.walkDeadline;
        world.clock.advance(5.0);
        world.sender.walk(world.app, 1, [](const ElementRef&) { return true; });
        QCOMPARE(world.sender.walkDeadline, deadline);
        // Now 5 + 2 = 7 seconds have passed against a budget of 6, so the nested walk has to give
        // up.
        world.clock.advance(2.0);
        QVERIFY(!world.sender.walk(world.app, 1, [](const ElementRef&) { return true; }));
        QVERIFY(world.sender.timedOut);
    }

    void marksInIdentifiers()
    {
        World world;
        world.whatsApp.open(u"Anna"_qs);
        world.whatsApp.knobs.marksInIdentifiers = true;
        QVERIFY(world.sender.find(world.app, u"ChatBar_SendButton"_qs));
        // Marks go wherever they stand, inside the text and doubled at its end as well as in
        // front.
        QCOMPARE(TextMatch::normalised(u"\u200EChat\u200EBar_SendButton\u200E\u200E"_qs),
                 u"ChatBar_SendButton"_qs);
    }

    void equivalent_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("precomposed and combining") << u"Caf\u00E9"_qs << u"Cafe\u0301"_qs << true;
        // The dot below and the circumflex do not interact, so canonical ordering gives both
        // spellings the same sequence.
        QTest::newRow("marks in either order")
            << u"a\u0323\u0302"_qs << u"a\u0302\u0323"_qs << true;
        QTest::newRow("angstrom sign") << u"\u212B"_qs << u"\u00C5"_qs << true;
        QTest::newRow("base letter differs") << u"Cafe"_qs << u"Caf\u00E9"_qs << false;
        // The ligature decomposes to "fi" only under compatibility normalisation, which would also
        // merge names that merely look alike.
        QTest::newRow("compatibility is not enough") << u"\uFB01"_qs << u"fi"_qs << false;
        QTest::newRow("case counts") << u"anna"_qs << u"Anna"_qs << false;
        // Removing direction marks is the job of `normalised`; a caller that wants both has to
        // apply both.
        QTest::newRow("marks are not removed here") << u"Anna\u200E"_qs << u"Anna"_qs << false;
    }

    void equivalent()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(TextMatch::equivalent(a, b), equal);
    }

    // An empty box and a missing one read alike; the box's text is read as it stands, the
    // header without its marks.
    void composerAndHeader()
    {
        World world;
        // No chat is open yet, so there is neither a box nor a header to read.
        QCOMPARE(world.sender.composer(world.app), QString());
        QCOMPARE(world.sender.header(world.app), QString());

        world.whatsApp.open(u"Anna"_qs);
        QCOMPARE(world.sender.composer(world.app), QString());
        world.whatsApp.chat(u"Anna"_qs).draft = u"left\u200Eover"_qs;
        world.whatsApp.chat(u"Anna"_qs).header = u"\u200EAnna\u200E"_qs;
        QCOMPARE(world.sender.composer(world.app), u"left\u200Eover"_qs);
        QCOMPARE(world.sender.header(world.app), u"Anna"_qs);

        // The draft is still set, but without a writable box there is nothing to read it from.
        world.whatsApp.chat(u"Anna"_qs).writable = false;
        QCOMPARE(world.sender.composer(world.app), QString());
    }

    void type_data()
    {
        // 26 small and 14 capital letters make 40 UTF-16 units, typed as chunks of 16, 16 and 8.
        // Each chunk gives two waits of 25 ms and each Shift+Return two of 40 ms.
        const QString letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"_qs;
        const QString emoji = u"\U0001F600"_qs;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("strokes");
        QTest::addColumn<QString>("waits");
        QTest::newRow("two lines")
            << u"ab\ncd"_qs << QStringList{u"ab"_qs, u"⇧⏎"_qs, u"cd"_qs} << u"25 25 40 40 25 25"_qs;
        QTest::newRow("40 units") << letters
                                  << QStringList{letters.left(16), letters.mid(16, 16),
                                                 letters.mid(32)}
                                  << u"25 25 25 25 25 25"_qs;
        // 15 letters and an emoji of two units make 17. A cut at 16 would halve the surrogate
        // pair, so the first chunk ends at 15.
        QTest::newRow("pair not split")
            << letters.left(15) + emoji << QStringList{letters.left(15), emoji}
            << u"25 25 25 25"_qs;
        QTest::newRow("pair after a full chunk")
            << letters.left(16) + emoji << QStringList{letters.left(16), emoji}
            << u"25 25 25 25"_qs;
        // Here 14 + 2 is exactly 16, so the pair still fits in the chunk.
        QTest::newRow("pair closes the line")
            << letters.left(14) + emoji << QStringList{letters.left(14) + emoji} << u"25 25"_qs;
        QTest::newRow("trailing line feed")
            << u"hi\n"_qs << QStringList{u"hi"_qs, u"⇧⏎"_qs} << u"25 25 40 40"_qs;
        QTest::newRow("empty lines")
            << u"\n\n"_qs << QStringList{u"⇧⏎"_qs, u"⇧⏎"_qs} << u"40 40 40 40"_qs;
        QTest::newRow("carriage return is typed")
            << u"a\r\nb"_qs << QStringList{u"a\r"_qs, u"⇧⏎"_qs, u"b"_qs} << u"25 25 40 40 25 25"_qs;
        QTest::newRow("empty") << QString() << QStringList() << QString();
    }

    void type()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, strokes);
        QFETCH(QString, waits);
        World world;
        world.sender.type(SimulatedWhatsApp::pid, text);
        // The fetched variables hide the helper functions of the same names, hence the leading
        // `::`.
        QCOMPARE(::strokes(world.whatsApp.keys()), strokes);
        QCOMPARE(::waits(world.clock), waits);
    }

    // Keys typed into the focused box arrive there as the text, line feeds included.
    void typedTextArrives()
    {
        World world;
        world.whatsApp.open(u"Anna"_qs);
        const ElementRef box = world.sender.find(world.app, u"ChatBar_ComposerTextView"_qs);
        // The box needs the focus first, because typing goes to the process and not to an element.
        world.whatsApp.setBoolean(box, u"AXFocused"_qs, true);
        const QString text =
            u"Dear Zoë,\n\nsee you at 8 \U0001F600 — a longer line than sixteen"_qs;
        world.sender.type(SimulatedWhatsApp::pid, text);
        QCOMPARE(world.whatsApp.box(), text);
        // A plain Return for the line feeds could have sent the message early; nothing sent shows
        // they stayed line breaks.
        QVERIFY(world.whatsApp.sent().isEmpty());
    }

    void running()
    {
        World world;
        QCOMPARE(world.sender.running()->pid, SimulatedWhatsApp::pid);
        WhatsAppSender business(WhatsAppSender::businessBundle, world.whatsApp, world.clock);
        QCOMPARE(business.running(), std::nullopt);
        world.whatsApp.knobs.running = false;
        QCOMPARE(world.sender.running(), std::nullopt);
    }
};

// Supplies a main without a GUI application, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestToolkit)
#include "test_toolkit.moc"
