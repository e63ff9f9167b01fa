// Hand-over to another application: the link each channel builds, what reaches the desktop and
// the log, and in which order.

#include "scheduler/HandOver.h"
#include "store/PlanStore.h"
#include "support/FakeDesktop.h"
#include "support/VirtualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const Instant occurrence = Instant::fromUnix(1741176000); // 5 March 2025, 12:00 UTC

Recipient person(const QString& name, const QString& address)
{
    Recipient recipient;
    recipient.name = name;
    recipient.address = address;
    return recipient;
}

// Fills just the fields a hand-over needs and leaves the subject alone, so an e-mail row gets the
// title as its subject unless the row sets one itself. The title has a default because many rows
// only need some known text in the subject or the notification.
PlannedMessage message(Channel channel, QList<Recipient> recipients, const QString& text,
                       const QString& title = QStringLiteral("Team lunch"))
{
    PlannedMessage message = PlannedMessage::made(occurrence);
    message.title = title;
    message.channel = channel;
    message.recipients = std::move(recipients);
    message.text = text;
    return message;
}

// Two recipients, despite the name. The punctuation in the numbers is there to be removed: "+49
// (170) 123-4567" must reach the link as +491701234567. "Anna Maria" comes first because {first}
// is filled from the first recipient and must give "Anna", not the whole name.
const QList<Recipient> anna{
    person(QStringLiteral("Anna Maria"), QStringLiteral("+49 (170) 123-4567")),
    person(QStringLiteral("Ben"), QStringLiteral("+31 6 1234 5678"))};

} // namespace

class TestHandOver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void links_data();
    void links();
    void steps_data();
    void steps();
    void linkNoAppTakesIsAFailure_data();
    void linkNoAppTakesIsAFailure();
    void appendsOneEntryStampedNow();

private:
    // Hands `message` over and returns what the desktop saw, with "log: <to> | <note>" where
    // the store's log changed.
    QStringList handOver(const PlannedMessage& message);

    // The store works in this folder, so the folder has to exist before the store is made and
    // outlive it. init() and cleanup() keep that order.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<PlanStore> m_store;
    // Three seconds after the occurrence, so that a log entry stamped with the occurrence instead
    // of the current time is told apart.
    Support::VirtualClock m_clock{occurrence + 3};
    // One object serves every row of every test, unlike the store. What a row records or sets in
    // it stays until init() clears it.
    Support::FakeDesktop m_desktop;
};

// Qt Test runs this before each test function and again before each data row, so every row starts
// with a new folder, no recorded calls and links that open.
void TestHandOver::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<PlanStore>(m_folder->path());
    m_desktop.calls.clear();
    m_desktop.linkFailure.reset();
}

void TestHandOver::cleanup()
{
    // The store goes before its folder, because resetting the folder deletes the directory the
    // store was given.
    m_store.reset();
    m_folder.reset();
}

QStringList TestHandOver::handOver(const PlannedMessage& message)
{
    // The log line goes into the same list the fake desktop writes to, so one list shows where
    // logging falls between the other steps. Sender and receiver live in one thread, so the lambda
    // runs inside the signal, at the moment of the change. It reads the last entry, which means
    // the entry must already be in the log when logChanged is emitted.
    const auto connection = connect(m_store.get(), &PlanStore::logChanged, this, [this] {
        const LogEntry& entry = m_store->log().constLast();
        m_desktop.calls.append(QStringLiteral("log: ") + entry.to + QStringLiteral(" | ") +
                               entry.note);
    });
    HandOver::run(message, occurrence, m_desktop, m_clock, *m_store);
    // Without this, a second call on the same store would record each log change twice.
    disconnect(connection);
    return m_desktop.calls;
}

void TestHandOver::links_data()
{
    QTest::addColumn<PlannedMessage>("message");
    QTest::addColumn<QString>("link"); // empty: none, the app comes forward
    QTest::addColumn<QString>("to");

    // The comma, spaces, percent sign and exclamation mark all have to be encoded. The percent
    // sign matters most: "50%" must become 50%25, or the receiving app would read it as the start
    // of an escape.
    const QString sale = QStringLiteral("Hi, 50% off!");
    QTest::newRow("messages: every number, cleaned, text after ?body=")
        << message(Channel::messages, anna, sale)
        << QStringLiteral("sms:+491701234567,+31612345678?body=Hi%2C%2050%25%20off%21")
        << QStringLiteral("Anna Maria, Ben");
    // One link carries one text for all numbers, so the placeholder can only follow one person:
    // Ben gets "Hi Anna" too.
    QTest::newRow("messages: placeholders filled for the first recipient")
        << message(Channel::messages, anna, QStringLiteral("Hi {first}"))
        << QStringLiteral("sms:+491701234567,+31612345678?body=Hi%20Anna")
        << QStringLiteral("Anna Maria, Ben");
    // The blank address leaves no empty place between the commas, yet "Nobody" is still named in
    // the log. "06-2222 2222" loses its hyphen and space and gains no country code.
    QTest::newRow("messages: an address without a number adds nothing")
        << message(Channel::messages,
                   {person(QStringLiteral("Ann Lee"), QStringLiteral("+31 6 1111 1111")),
                    person(QStringLiteral("Nobody"), QStringLiteral(" ")),
                    person(QStringLiteral("Bob de Vries"), QStringLiteral("06-2222 2222")),
                    person(QStringLiteral("Cas"), QStringLiteral("+31 6 3333 3333"))},
                   QStringLiteral("Hi"))
        << QStringLiteral("sms:+31611111111,0622222222,+31633333333?body=Hi")
        << QStringLiteral("Ann Lee, Nobody, Bob de Vries, Cas");
    // With nobody to take a name from, {first} becomes empty text: "Hi {first}!" turns into "Hi
    // !", which is Hi%20%21 in the link.
    QTest::newRow("messages: no recipients")
        << message(Channel::messages, {}, QStringLiteral("Hi {first}!"))
        << QStringLiteral("sms:?body=Hi%20%21") << QString();

    // The first address is wrapped in a space, a tab and a no-break space, all of which must be
    // trimmed. The second is empty, and the third person has no name, so the log shows the address
    // in its place.
    const QList<Recipient> team{
        person(QStringLiteral("Anna"), QStringLiteral(" \tanna@example.org\u00a0 ")),
        person(QStringLiteral("Nobody"), QString()),
        person(QString(), QStringLiteral("carl@example.org"))};
    QTest::newRow("e-mail: trimmed, empty left out, title for an empty subject")
        << message(Channel::email, team, QStringLiteral("At 12:30?"))
        << QStringLiteral("mailto:anna@example.org,carl@example.org?subject=Team%20lunch"
                          "&body=At%2012%3A30%3F")
        << QStringLiteral("Anna, Nobody, carl@example.org");
    PlannedMessage withSubject = message(Channel::email, team, QStringLiteral("Hi"));
    withSubject.subject = QStringLiteral("Fri & Sat");
    QTest::newRow("e-mail: subject over title")
        << withSubject
        << QStringLiteral("mailto:anna@example.org,carl@example.org?subject=Fri%20%26%20Sat"
                          "&body=Hi")
        << QStringLiteral("Anna, Nobody, carl@example.org");
    // The body mixes LF, CR LF and a lone CR. Each of the three breaks gives exactly one %0D%0A,
    // so a CR LF that is already there must not be doubled.
    QTest::newRow("e-mail: every line break of the body as CR LF")
        << message(Channel::email, {person(QStringLiteral("C"), QStringLiteral("c@x.org"))},
                   QStringLiteral("a\nb\r\nc\rd"))
        << QStringLiteral("mailto:c@x.org?subject=Team%20lunch&body=a%0D%0Ab%0D%0Ac%0D%0Ad")
        << QStringLiteral("C");
    QTest::newRow("e-mail: no recipients")
        << message(Channel::email, {}, QStringLiteral("Hi"))
        << QStringLiteral("mailto:?subject=Team%20lunch&body=Hi") << QString();
    // The question mark and equals sign in the address are escaped, so the first bare question
    // mark in the link is the one before subject. The bcc text stays part of the address and does
    // not become a field of its own.
    QTest::newRow("e-mail: an address cannot add a header")
        << message(
               Channel::email,
               {person(QStringLiteral("X"), QStringLiteral("a@b.example?bcc=someone@c.example"))},
               QStringLiteral("Hi"))
        << QStringLiteral("mailto:a@b.example%3Fbcc%3Dsomeone@c.example?subject=Team%20lunch"
                          "&body=Hi")
        << QStringLiteral("X");
    // A comma inside an address has to become %2C because bare commas separate the addresses. The
    // at sign stays bare, and so do the marks in the second address. Letters outside ASCII are
    // written as UTF-8 escapes, so ë gives %C3%AB.
    QTest::newRow("e-mail: reserved characters inside, plain ones kept")
        << message(Channel::email,
                   {person(QStringLiteral("X"), QStringLiteral("x,y&z;w=v#f/g[h]%i@example.org")),
                    person(QStringLiteral("Y"),
                           QStringLiteral("first.last+news_1~!$'()*:@example.org")),
                    person(QStringLiteral("Z"), QStringLiteral("zoë <z@exämple.org>"))},
                   QStringLiteral("Hi"))
        << QStringLiteral("mailto:x%2Cy%26z%3Bw%3Dv%23f%2Fg%5Bh%5D%25i@example.org,"
                          "first.last+news_1~!$'()*:@example.org,"
                          "zo%C3%AB%20%3Cz@ex%C3%A4mple.org%3E?subject=Team%20lunch&body=Hi")
        << QStringLiteral("X, Y, Z");

    // Telegram gets the text alone, and the log names the app instead of the people: "Telegram",
    // not "Anna Maria, Ben".
    QTest::newRow("telegram: no recipient in the link")
        << message(Channel::telegram, anna, sale)
        << QStringLiteral("tg://msg?text=Hi%2C%2050%25%20off%21") << QStringLiteral("Telegram");
    QTest::newRow("other: no link") << message(Channel::other, anna, sale) << QString()
                                    << QStringLiteral("Another app (you tap to post)");

    // Letters, marks and numbers of every script survive the text encoding; the link's parse
    // then writes the non-ASCII ones as UTF-8, so the link still opens.
    const QList<std::pair<const char*, QString>> encodings{
        {"é", QStringLiteral("Caf%C3%A9")},
        {"Cyrillic", QStringLiteral("%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82")},
        {"spaces", QStringLiteral("a%20%20b")},
        {"line break", QStringLiteral("a%0Ab%0D%0Ac")},
        {"& ? # +", QStringLiteral("%26%3F%23%2B")},
        {"emoji", QStringLiteral("%F0%9F%8E%89")},
        {"combining mark, Arabic-Indic digit", QStringLiteral("e%CC%81%D9%A3")},
    };
    // Paired with the encodings above by position, so a new text needs its encoding at the same
    // index. The line break row differs from e-mail on purpose: here LF and CR LF each stay as
    // they were, giving a%0Ab%0D%0Ac.
    const QStringList texts{QStringLiteral("Café"),         QStringLiteral("Привет"),
                            QStringLiteral("a  b"),         QStringLiteral("a\nb\r\nc"),
                            QStringLiteral("&?#+"),         QStringLiteral("🎉"),
                            QStringLiteral("e\u0301\u0663")};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QTest::newRow(encodings[i].first)
            << message(Channel::telegram, {}, texts[i])
            << QStringLiteral("tg://msg?text=") + encodings[i].second << QStringLiteral("Telegram");
    }
}

void TestHandOver::links()
{
    QFETCH(PlannedMessage, message);
    QFETCH(QString, link);
    QFETCH(QString, to);

    const QStringList calls = handOver(message);

    // Index 0 is the copy to the clipboard and index 1 the link or the app coming forward. value()
    // gives an empty string when the list is too short, so a missing step shows up as a failed
    // comparison and not as an access out of range.
    QCOMPARE(calls.value(1),
             link.isEmpty() ? QStringLiteral("front") : QStringLiteral("open: ") + link);
    QCOMPARE(m_store->log().constLast().to, to);
}

// Each row lists the complete run in order: copy, open or bring forward, log, notify. The text is
// copied first, so it is on the clipboard by the time the other app appears.
void TestHandOver::steps_data()
{
    QTest::addColumn<PlannedMessage>("message");
    QTest::addColumn<QStringList>("calls");

    const QString text = QStringLiteral("Hi {first}");
    QTest::newRow("messages")
        << message(Channel::messages, anna, text)
        << QStringList{QStringLiteral("copy: Hi Anna"),
                       QStringLiteral("open: sms:+491701234567,+31612345678?body=Hi%20Anna"),
                       QStringLiteral("log: Anna Maria, Ben | Handed over: the message is ready in "
                                      "SMS. You press Send."),
                       QStringLiteral("notify: Team lunch | Ready to send in SMS. Press Send.")};
    QTest::newRow("telegram")
        << message(Channel::telegram, anna, text)
        << QStringList{
               QStringLiteral("copy: Hi Anna"), QStringLiteral("open: tg://msg?text=Hi%20Anna"),
               QStringLiteral("log: Telegram | Handed over: the message is ready in Telegram. You "
                              "press Send."),
               QStringLiteral("notify: Team lunch | Ready to send in Telegram. Press Send.")};
    // An empty title still leaves a subject field in the link, with nothing after the equals sign.
    // The notification cannot do without a heading and falls back to the application's name.
    QTest::newRow("e-mail, empty title")
        << message(Channel::email, {person(QStringLiteral("Carl"), QStringLiteral("c@x.org"))},
                   text, QString())
        << QStringList{
               QStringLiteral("copy: Hi Carl"),
               QStringLiteral("open: mailto:c@x.org?subject=&body=Hi%20Carl"),
               QStringLiteral("log: Carl | Handed over: the message is ready in your e-mail app. "
                              "You press Send."),
               QStringLiteral(
                   "notify: Quillon Vanta | Ready to send in your e-mail app. Press Send.")};
    // There is no link to carry the text, so the clipboard is the only way it reaches the app.
    // That is why both the log and the notification mention the copy.
    QTest::newRow("other app")
        << message(Channel::other, anna, text)
        << QStringList{
               QStringLiteral("copy: Hi Anna"), QStringLiteral("front"),
               QStringLiteral("log: Another app (you tap to post) | Handed over: the "
                              "message is ready in the app you post in (the text is "
                              "copied, paste it there). You press Send."),
               QStringLiteral("notify: Team lunch | Ready to send in your app (text copied). Press "
                              "Send.")};
}

void TestHandOver::steps()
{
    QFETCH(PlannedMessage, message);
    QFETCH(QStringList, calls);
    // Compares whole lists, so an extra, repeated or misplaced step fails as well as a missing
    // one.
    QCOMPARE(handOver(message), calls);
}

// Each way a link can fail has its own wording. Where the scheme helps the user it is named, as in
// "sms: links", so these reasons fit the Messages channel used in the test.
void TestHandOver::linkNoAppTakesIsAFailure_data()
{
    QTest::addColumn<LinkFailure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no app for the scheme")
        << LinkFailure::noApp << QStringLiteral("no app on this computer opens sms: links");
    QTest::newRow("too long") << LinkFailure::tooLong
                              << QStringLiteral("the message is too long to open in another app");
    QTest::newRow("opener not started")
        << LinkFailure::notOpened << QStringLiteral("the sms: link could not be opened");
}

void TestHandOver::linkNoAppTakesIsAFailure()
{
    QFETCH(LinkFailure, failure);
    QFETCH(QString, reason);
    // Makes the fake desktop refuse the link. The attempt is still recorded, so "open:" appears in
    // the expected calls below.
    m_desktop.linkFailure = failure;

    const QString note = QStringLiteral("Not handed over: ") + reason +
                         QStringLiteral(". The text is on the clipboard.");
    // A refused link does not cut the run short: the text was copied before the attempt, and the
    // log and the notification then carry the same note, so the user learns that the text can be
    // pasted.
    QCOMPARE(handOver(message(Channel::messages, anna, QStringLiteral("Hi {first}"))),
             (QStringList{QStringLiteral("copy: Hi Anna"),
                          QStringLiteral("open: sms:+491701234567,+31612345678?body=Hi%20Anna"),
                          QStringLiteral("log: Anna Maria, Ben | ") + note,
                          QStringLiteral("notify: Team lunch | ") + note}));
    QVERIFY(!m_store->log().constLast().ok);
}

void TestHandOver::appendsOneEntryStampedNow()
{
    LogEntry earlier;
    earlier.title = QStringLiteral("Earlier");
    // Seeded before the spy is attached, so the change this makes is not counted and the count of
    // 1 below belongs to the hand-over alone.
    m_store->setLog({earlier});
    QSignalSpy changes(m_store.get(), &PlanStore::logChanged);
    const PlannedMessage sent = message(Channel::telegram, anna, QStringLiteral("Hi"));

    // Called directly, since handOver() would add a listener of its own and the spy is enough
    // here.
    HandOver::run(sent, occurrence, m_desktop, m_clock, *m_store);

    QCOMPARE(changes.count(), 1);
    const QList<LogEntry>& log = m_store->log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.constFirst().id, earlier.id);
    const LogEntry& entry = log.constLast();
    // The new entry needs an id of its own, neither null nor that of the entry already there.
    QVERIFY(!entry.id.isNull() && entry.id != earlier.id);
    QCOMPARE(entry.at, m_clock.now()); // the time of the hand-over, not of the occurrence
    QCOMPARE(entry.title, sent.title);
    QCOMPARE(entry.channel, Channel::telegram);
    QVERIFY(entry.ok);
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "test_handover.moc"
