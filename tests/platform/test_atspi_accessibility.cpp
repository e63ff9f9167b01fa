// The AT-SPI element interface against a real GTK application on a real accessibility bus.
// Runs inside tests/platform/a11y-session, which provides the X server and the buses.
#include "ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"

#include <atspi/atspi.h>
#include <csignal>
#include <functional>
#include <optional>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The attribute handed to elements() to get a node's children: find() descends through it, and the
// tests read child lists with it.
const QString chats = u"AXChildren"_s;

// Depth-first pre-order search, as the automation walks.
ElementRef find(Accessibility& accessibility, const ElementRef& root,
                const std::function<bool(const ElementRef&)>& wanted)
{
    // A null root ends the search at once, so a failed applicationElement() can be passed straight
    // in and comes out as null.
    if (!root)
        return nullptr;
    // The node itself is tested before its children, so a matching container wins over a match
    // nested inside it.
    if (wanted(root))
        return root;
    // elements() gives no value when the children cannot be read. That counts as having none here,
    // so one unreadable subtree is passed over and the search goes on with its siblings.
    for (const ElementRef& child :
         accessibility.elements(root, chats).value_or(QList<ElementRef>{})) {
        // The first hit unwinds the recursion, and the remaining siblings are not asked. With
        // several matches the result is the first in tree order.
        if (ElementRef found = find(accessibility, child, wanted))
            return found;
    }
    return nullptr;
}

// The comparison is between an optional and a string, so an element whose identifier cannot be
// read does not match, even for an empty id. The result is null when nothing matches, which the
// tests also use to show that an element is not there yet.
ElementRef findId(Accessibility& accessibility, const ElementRef& root, const QString& id)
{
    return find(accessibility, root, [&](const ElementRef& element) {
        return accessibility.text(element, u"AXIdentifier"_s) == id;
    });
}

// Posts text the way the automation types: pieces of at most 16 UTF-16 units that never split a
// surrogate pair, key-down then key-up, and Shift+Return between lines.
bool typeText(Accessibility& accessibility, qint32 pid, const QString& text)
{
    // Becomes false as soon as one key-down is refused and stays false. The results of the key-ups
    // are not counted.
    bool delivered = true;
    // split() keeps empty parts: "a\n\nb" gives "a", "" and "b", so the empty line types nothing
    // but still gets its Return.
    const QStringList lines = text.split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString& units = lines[line];
        for (qsizetype at = 0; at < units.size();) {
            // The last piece is whatever remains: 33 units go out as 16, 16 and 1.
            qsizetype length = std::min<qsizetype>(16, units.size() - at);
            // With 20 units and a high surrogate at index 15, the first piece shrinks to 15 units
            // and the next starts at 15 with the pair whole. The first condition exempts the last
            // piece: a lone high surrogate at the very end would otherwise shrink to length 0 and
            // the loop would not advance.
            if (at + length < units.size() && units[at + length - 1].isHighSurrogate())
                --length;
            const QString piece = units.mid(at, length);
            // post() stands left of the && so that it still runs after an earlier failure; the
            // other way round, one refused key would silently drop the rest of the text.
            delivered = accessibility.post(pid, KeyEvent{0, true, piece, false}) && delivered;
            accessibility.post(pid, KeyEvent{0, false, piece, false});
            at += length;
        }
        // Returns go between lines and not after the last one, so the field's value can be
        // compared with the text unchanged.
        if (line + 1 < lines.size()) {
            delivered = accessibility.post(pid, KeyEvent{36, true, {}, true}) && delivered;
            accessibility.post(pid, KeyEvent{36, false, {}, true});
        }
    }
    return delivered;
}

// Calls a method of logind on the system bus, which in this test is the private bus from
// initTestCase(). Blocks until the reply and is true for a normal reply, even an empty one; an
// error reply, such as the one for a service that is not there, gives false.
bool call(const QString& path, const QString& interface, const QString& method,
          const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(u"org.freedesktop.login1"_s, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message).type() == QDBusMessage::ReplyMessage;
}

// Sets the hint on one session of the mock. The id becomes the last part of an object path, so it
// must be valid there: "ours" gives /org/freedesktop/login1/session/ours.
bool lock(const QString& session, bool locked)
{
    return call(u"/org/freedesktop/login1/session/"_s + session,
                u"org.freedesktop.login1.Session"_s, u"SetLockedHint"_s, {locked});
}

} // namespace

// The slots run in the order they are declared and share one m_accessibility.
// trustIsTheBusSwitch() expects trust to be off before it requests it, so no slot that requests
// trust may be put ahead of it. Tests that need a client start their own ChatFixture and look its
// elements up afresh.
class TestAtspiAccessibility : public QObject {
    Q_OBJECT

    AtspiAccessibility m_accessibility;
    // A bus in the system bus's place, for a mock of logind.
    QProcess m_systemBus;
    // Started in the middle of screenLockIsTheSessionsLockedHint(), after the check that needs
    // logind to be absent, and left running until cleanupTestCase().
    QProcess m_logind;

    // A text attribute, with "<absent>" (which no real value is) for an absent one.
    QString read(const ElementRef& element, const QString& attribute)
    {
        // The marker keeps an absent attribute apart from an empty one, which a plain
        // value_or(QString()) would blur, and it shows up readably in a failed comparison.
        return m_accessibility.text(element, attribute).value_or(u"<absent>"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ChatFixture::registerLinkHandler());
        // --nofork keeps the daemon a direct child, so terminate() reaches it later.
        // --print-address=1 writes the bus address to standard output, where it is read below.
        m_systemBus.start(u"dbus-daemon"_s,
                          {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_systemBus.waitForReadyRead());
        // Has to happen before the first use of QDBusConnection::systemBus(), which connects to
        // the address it finds then and keeps that connection. readLine() includes the line break,
        // hence trimmed().
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_systemBus.readLine().trimmed());
    }

    void cleanupTestCase()
    {
        // The mock goes before the bus it is connected to. Terminating a process that was not
        // started does nothing, so this also works after an early failure.
        for (QProcess* process : {&m_logind, &m_systemBus}) {
            process->terminate();
            process->waitForFinished();
        }
    }

    // Asked without waiting too (as the tick asks), the answer comes from the event loop.
    void trustIsTheBusSwitch()
    {
        QObject context;
        std::optional<bool> answer;
        const auto ask = [&] {
            // Forgets the previous answer, so the second question cannot pass on the reply to the
            // first.
            answer.reset();
            m_accessibility.askTrusted(&context, [&answer](bool trusted) { answer = trusted; });
        };
        QVERIFY(!m_accessibility.isTrusted());
        ask();
        // Checks just that some answer came, running the event loop meanwhile; its value is
        // checked on the next line.
        QTRY_VERIFY(answer);
        QVERIFY(!*answer);
        m_accessibility.requestTrust();
        // The switch must read as on immediately after the request, without the event loop running
        // in between.
        QVERIFY(m_accessibility.isTrusted());
        ask();
        QTRY_VERIFY(answer);
        QVERIFY(*answer);
    }

    void screenLockIsTheSessionsLockedHint()
    {
        QVERIFY(!m_accessibility.screenLocked()); // no logind at all
        m_logind.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child inherits DBUS_SYSTEM_BUS_ADDRESS from this process, so --system takes it to
        // the private bus and not the machine's.
        m_logind.start(u"/usr/bin/python3"_s,
                       {u"-m"_s, u"dbusmock"_s, u"--system"_s, u"--template"_s, u"logind"_s});
        // The process starts well before the mock owns its name; calls made earlier would fail.
        QTRY_VERIFY(QDBusConnection::systemBus().interface()->isServiceRegistered(
            u"org.freedesktop.login1"_s));
        const QString mock = u"org.freedesktop.DBus.Mock"_s;
        const QString manager = u"/org/freedesktop/login1"_s;
        // Both sessions belong to the same user and seat and are active, so neither can be told
        // from the other by those. The quint32 gives the argument the unsigned D-Bus type of a
        // user id.
        for (const QString& session : {u"other"_s, u"ours"_s})
            QVERIFY(call(manager, mock, u"AddSession"_s,
                         {session, u"seat0"_s, quint32(getuid()), u"tester"_s, true}));
        // With just "other" locked, each answer below shows which session was asked.
        QVERIFY(lock(u"other"_s, true));

        // Without a session for this process, the one the login named; else none.
        qunsetenv("XDG_SESSION_ID");
        // One of the user's sessions is locked, yet the answer is no: without a session to go by,
        // the screen counts as unlocked.
        QVERIFY(!m_accessibility.screenLocked());
        qputenv("XDG_SESSION_ID", "other");
        QVERIFY(m_accessibility.screenLocked());

        // This process's own session comes first.
        QVERIFY(call(manager, mock, u"AddMethod"_s,
                     {u"org.freedesktop.login1.Manager"_s, u"GetSessionByPID"_s, u"u"_s, u"o"_s,
                      u"ret = '/org/freedesktop/login1/session/ours'"_s}));
        // The mock now names "ours" for whatever process id it is asked about. XDG_SESSION_ID
        // still says "other", which is locked, so a false here proves that the variable was passed
        // over.
        QVERIFY(!m_accessibility.screenLocked());
        QVERIFY(lock(u"ours"_s, true));
        QVERIFY(m_accessibility.screenLocked());
        // The environment belongs to the whole process and would carry over into the slots that
        // follow.
        qunsetenv("XDG_SESSION_ID");
    }

    // Two clients run side by side under different ids, so comparing process ids shows which one
    // was found and not merely that one was.
    void findsTheApplicationByItsId()
    {
        ChatFixture whatsapp({});
        ChatFixture other({}, u"org.example.OtherChat"_s);
        QVERIFY(whatsapp.start(m_accessibility));
        QVERIFY(other.start(m_accessibility));

        auto running = m_accessibility.runningApplication(u"net.whatsapp.WhatsApp"_s);
        QVERIFY(running);
        QCOMPARE(running->pid, whatsapp.pid());
        // This id begins with the one that is running, so it would be found if ids were compared
        // by prefix.
        QCOMPARE(m_accessibility.runningApplication(u"net.whatsapp.WhatsAppSMB"_s), std::nullopt);

        // A client published under another id is found once the app is pointed at it.
        qputenv("QVN_WHATSAPP_ID", "com.example.Nothing, org.example.OtherChat");
        // The first id in the list has no running client, so the second one decides. The client
        // under the usual id is still running but is not returned: the list replaces that id and
        // does not add to it.
        running = m_accessibility.runningApplication(u"net.whatsapp.WhatsApp"_s);
        // Unset before the checks, because a failing QVERIFY returns from the slot and would leave
        // the variable set for the others.
        qunsetenv("QVN_WHATSAPP_ID");
        QVERIFY(running);
        QCOMPARE(running->pid, other.pid());

        whatsapp.stop();
        QCOMPARE(m_accessibility.runningApplication(u"net.whatsapp.WhatsApp"_s), std::nullopt);
        QCOMPARE(m_accessibility.applicationElement(whatsapp.pid(), 1.5), nullptr);
    }

    void readsTheTree()
    {
        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--open"_s, u"Family"_s, u"--draft"_s,
                             u"Family=Grüße 👋"_s});
        QVERIFY(fixture.start(m_accessibility));
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 1.5);
        QVERIFY(app);

        const ElementRef composer = findId(m_accessibility, app, u"ChatBar_ComposerTextView"_s);
        QVERIFY(composer);
        QCOMPARE(read(composer, u"AXValue"_s), u"Grüße 👋"_s);
        QCOMPARE(read(composer, u"AXRole"_s), u"text"_s);
        // A leaf gives an empty list, not an absent one; absence is kept for children that could
        // not be read.
        QCOMPARE(m_accessibility.elements(composer, chats), QList<ElementRef>{});

        const ElementRef header = findId(m_accessibility, app, u"NavigationBar_HeaderViewButton"_s);
        QCOMPARE(read(header, u"AXRole"_s), u"AXButton"_s);
        // The header's name ends in a left-to-right mark (U+200E) that the chat's row lacks. That
        // is why the exact comparison with "Family" below finds the row and skips the header.
        QCOMPARE(read(header, u"AXDescription"_s), u"Family\u200E"_s);
        // Buttons have no text content; unknown attributes are absent.
        QCOMPARE(m_accessibility.text(header, u"AXValue"_s), std::nullopt);
        QCOMPARE(m_accessibility.text(header, u"AXTitle"_s), std::nullopt);
        // Reading from a null element is allowed and gives no value, so read() can be applied
        // directly to a search that found nothing.
        QCOMPARE(m_accessibility.text(nullptr, u"AXRole"_s), std::nullopt);

        const ElementRef row = find(m_accessibility, app, [&](const ElementRef& element) {
            return m_accessibility.text(element, u"AXDescription"_s) == u"Family"_s;
        });
        QCOMPARE(read(row, u"AXHelp"_s), u"Press to open chat"_s);
        // The identifier is there but empty; were it absent, read() would return its marker and
        // this would fail.
        QCOMPARE(read(row, u"AXIdentifier"_s), QString());

        const ElementRef bar = findId(m_accessibility, app, u"WDSNavigationBar"_s);
        const auto items = m_accessibility.elements(bar, chats);
        QVERIFY(items);
        QCOMPARE(items->size(), 3);
        // Tree order is kept, so positions are usable: pressesAndFocuses() relies on it to reach
        // the nameless button at index 1.
        QCOMPARE(read(items->at(2), u"AXIdentifier"_s), u"NavigationBar_NewChatButton"_s);
    }

    void pressesAndFocuses()
    {
        ChatFixture fixture(
            {u"--chat"_s, u"Family"_s, u"--chat"_s, u"Work"_s, u"--open"_s, u"Family"_s});
        QVERIFY(fixture.start(m_accessibility));
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 1.5);
        const ElementRef work = find(m_accessibility, app, [&](const ElementRef& element) {
            return m_accessibility.text(element, u"AXDescription"_s) == u"Work"_s;
        });
        QVERIFY(work);
        m_accessibility.perform(work, u"AXPress"_s);
        // Looked up after the press and read once, without retrying: the newly opened chat has to
        // show by the time perform() and this search are done.
        const ElementRef header = findId(m_accessibility, app, u"NavigationBar_HeaderViewButton"_s);
        QCOMPARE(read(header, u"AXDescription"_s), u"Work\u200E"_s);

        // The nameless navigation button brings the search field; focusing it sends keys there.
        QCOMPARE(findId(m_accessibility, app, u"TokenizedSearchBar_TextView"_s), nullptr);
        // The search field was just shown to be missing, so finding it after the press means that
        // the press brought it.
        const ElementRef bar = findId(m_accessibility, app, u"WDSNavigationBar"_s);
        m_accessibility.perform(m_accessibility.elements(bar, chats)->at(1), u"AXPress"_s);
        const ElementRef search = findId(m_accessibility, app, u"TokenizedSearchBar_TextView"_s);
        QVERIFY(search);
        // typeText() names a process and no element, so the focus set here decides where the text
        // lands.
        m_accessibility.setBoolean(search, u"AXFocused"_s, true);
        QVERIFY(typeText(m_accessibility, fixture.pid(), u"Fam"_s));
        QCOMPARE(read(search, u"AXValue"_s), u"Fam"_s);
        QVERIFY(findId(m_accessibility, app, u"ChatListSearchView_ChatResult"_s));
    }

    void typesIntoTheFocusedElement_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("editable text") << QStringList{};
        // Inserted text does not arrive: the keys go through XTest after focusing its window.
        QTest::newRow("keyboard only") << QStringList{u"--key-composer"_s};
    }

    void typesIntoTheFocusedElement()
    {
        QFETCH(QStringList, options);
        ChatFixture fixture(QStringList{u"--chat"_s, u"Büro"_s, u"--open"_s, u"Büro"_s} + options);
        QVERIFY(fixture.start(m_accessibility));
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 1.5);
        const ElementRef composer = findId(m_accessibility, app, u"ChatBar_ComposerTextView"_s);
        QVERIFY(composer);

        // The first line has 33 units and goes out as "Grüße aus Köln, ", "één 👋 und ça va" and
        // "?". The four lines, one of them empty, take three Returns between them.
        const QString text = u"Grüße aus Köln, één 👋 und ça va?\nZweite Zeile\n\nEnde"_s;
        m_accessibility.setBoolean(composer, u"AXFocused"_s, true);
        QVERIFY(typeText(m_accessibility, fixture.pid(), text));
        // Polled, because keys sent through the X server reach the application some time after
        // post() has returned.
        QTRY_COMPARE(read(composer, u"AXValue"_s), text);

        // Nothing of the events the typing raised waits unread on the bus.
        QCOMPARE(dbus_connection_get_dispatch_status(atspi_get_a11y_bus()), DBUS_DISPATCH_COMPLETE);
    }

    // libatspi's bus is never served by the event loop (in the app, the GUI thread's), and the
    // events applications send while a screen reader listens never pile up unread.
    void eventsStayOffTheEventLoopAndDoNotPileUp()
    {
        // Plays the screen reader. It is started ahead of the fixture, so the application comes up
        // with a listener already launched.
        QProcess listener;
        listener.start(QStringLiteral(QV_ATSPI_LISTENER));
        QVERIFY(listener.waitForStarted());
        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--chat"_s, u"Work"_s});
        QVERIFY(fixture.start(m_accessibility));
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 1.5);
        const ElementRef work = find(m_accessibility, app, [&](const ElementRef& element) {
            return m_accessibility.text(element, u"AXDescription"_s) == u"Work"_s;
        });
        DBusConnection* bus = atspi_get_a11y_bus();
        // Takes what has arrived on the bus and returns how many messages there were.
        // dbus_connection_read_write() waits up to 50 ms and moves data from the socket into the
        // queue; without it, pop would see just what had been read earlier. A popped message
        // belongs to the caller, hence the unref.
        const auto unread = [bus] {
            dbus_connection_read_write(bus, 50);
            int count = 0;
            while (DBusMessage* message = dbus_connection_pop_message(bus)) {
                dbus_message_unref(message);
                ++count;
            }
            return count;
        };

        // Subscribed for the test, events arrive and wait for a reader however long the loop
        // runs: nothing in it takes them.
        const char* rule = "type='signal',interface='org.a11y.atspi.Event.Object'";
        // Without an error argument the call does not wait for the bus to confirm, so the first
        // presses may come before the subscription. The loop below therefore presses again until
        // something is seen.
        dbus_bus_add_match(bus, rule, nullptr);
        int seen = 0;
        QVERIFY(QTest::qWaitFor([&] {
            m_accessibility.perform(work, u"AXPress"_s);
            // Runs the event loop between the press and the count. If the loop served this
            // connection, it would take the events here and unread() would find none.
            QTest::qWait(100);
            seen += unread();
            return seen > 0;
        }));
        // The rule text must equal the one added. The unread() that follows clears what had
        // already arrived, so the count below starts from an empty queue.
        dbus_bus_remove_match(bus, rule, nullptr);
        unread();

        // As the app leaves it, nothing arrives.
        for (int press = 0; press < 5; ++press) {
            m_accessibility.perform(work, u"AXPress"_s);
            QTest::qWait(100);
            // Checked after each press rather than summed up, so a failure appears at the first
            // press that leaves something behind.
            QCOMPARE(unread(), 0);
        }
        listener.terminate();
        listener.waitForFinished();
    }

    void keysWithoutAWindowAreNotDelivered()
    {
        // The test process has no window of its own, which makes its process id a real one with
        // nowhere to send a key.
        QVERIFY(!m_accessibility.post(qint32(getpid()), KeyEvent{0, true, u"a"_s, false}));
    }

    void slowRequestsReadAsAbsent()
    {
        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--open"_s, u"Family"_s});
        QVERIFY(fixture.start(m_accessibility));
        // The 0.3 given for the application also governs the elements found beneath it, which the
        // timing below depends on.
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 0.3);
        const ElementRef header = findId(m_accessibility, app, u"NavigationBar_HeaderViewButton"_s);
        QVERIFY(header);

        ::kill(fixture.pid(), SIGSTOP);
        // A process stopped by SIGSTOP keeps its bus connection open but does not answer, so the
        // request can end only by its timeout. The header was found earlier, while the client
        // could still reply.
        QElapsedTimer waited;
        waited.start();
        const auto description = m_accessibility.text(header, u"AXDescription"_s);
        // Taken before the client is resumed, and no check stands in between: one that failed
        // would return from the slot and leave the client stopped.
        const qint64 elapsed = waited.elapsed();
        ::kill(fixture.pid(), SIGCONT);
        QCOMPARE(description, std::nullopt);
        // The element's own timeout, not libatspi's default grace of 15 s.
        QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
        // The same element works again once the client runs, so a timeout does not spoil it.
        // Polled, because the client needs a moment to catch up.
        QTRY_COMPARE(read(header, u"AXDescription"_s), u"Family\u200E"_s);
    }

    void opensLinksInTheRegisteredHandler()
    {
        ChatFixture fixture({});
        QVERIFY(fixture.start(m_accessibility));
        m_accessibility.openWithoutActivating(
            QUrl(u"whatsapp://send?phone=31612345678&text=Hallo%20Gr%C3%BC%C3%9Fe%0Azwei"_s), 5);
        const ElementRef app = m_accessibility.applicationElement(fixture.pid(), 1.5);
        // The search is inside the retried expression, so each try walks the tree again; until the
        // composer exists, read() gets null and yields its marker. The link's %C3%BC and %C3%9F
        // arrive as ü and ß, and %0A as a line break.
        QTRY_COMPARE(
            read(findId(m_accessibility, app, u"ChatBar_ComposerTextView"_s), u"AXValue"_s),
            u"Hallo Grüße\nzwei"_s);
        const ElementRef header = findId(m_accessibility, app, u"NavigationBar_HeaderViewButton"_s);
        QCOMPARE(read(header, u"AXDescription"_s), u"+31612345678\u200E"_s);
    }
};

// Creates a QCoreApplication, which is enough for the timers, processes and D-Bus used here.
QTEST_GUILESS_MAIN(TestAtspiAccessibility)
#include "test_atspi_accessibility.moc"
