// The WhatsApp Web dialect of the send procedure, on the real clock, through the AT-SPI
// implementation, against the look-alike page in a real browser (QV_BROWSER: chromium or
// firefox) on a real accessibility bus. Each documented failure is reached on the engine.
// Runs inside tests/platform/a11y-session; takes real seconds.
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "scheduler/PreCheck.h"
#include "WebFixture.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/web/WhatsAppWebSender.h"
#include "XLayout.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Sent = QList<std::pair<QString, QString>>;

const QString phone = u"31612345678"_s;
const QString person = u"Jörg Weiß"_s;
const QString meeting = u"Meeting at 10 – Ça va? 🎂\nBis Samstag"_s;
const QString agenda = u"Agenda"_s;
const QString birthday = u"Alles Gute, Jörg! 🎂 Über 40 & still 100% ✓"_s;
const QString sameText = u"Ça va? Até já, garçon"_s;

WebFixture::Browser browser()
{
    return qEnvironmentVariable("QV_BROWSER") == u"firefox"_s ? WebFixture::Browser::firefox
                                                              : WebFixture::Browser::chromium;
}

// The page's switches: a group, a person with a number, look-alike names, and `extra`.
QJsonObject page(const QJsonObject& extra = {}, const QStringList& moreChats = {})
{
    QJsonArray chats{QJsonObject{{u"name"_s, u"Family"_s}},
                     QJsonObject{{u"name"_s, u"Family Trip"_s}},
                     QJsonObject{{u"name"_s, u"Büro Team 🎂"_s}},
                     QJsonObject{{u"name"_s, person}, {u"phone"_s, phone}}};
    for (const QString& name : moreChats)
        chats.append(QJsonObject{{u"name"_s, name}});
    QJsonObject config = extra;
    config.insert(u"chats"_s, chats);
    return config;
}

} // namespace

class TestWebSender : public QObject {
    Q_OBJECT

    AtspiAccessibility m_accessibility;

    QString outcome(WhatsAppWebSender& sender, const QString& text,
                    const std::optional<QString>& number, const std::optional<QString>& chat)
    {
        const std::optional<SendError> error = sender.send(text, number, chat);
        return error ? error->description() : u"sent"_s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_accessibility.requestTrust();
        QVERIFY(m_accessibility.isTrusted());
        qInfo() << "browser:" << WebFixture::name(browser());
    }

    void sendsToAGroupAndToAPerson_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::newRow("English") << QJsonObject{};
        QTest::newRow("Portuguese, Send a div with role button")
            << QJsonObject{{u"language"_s, u"pt"_s}, {u"divButton"_s, true}};
        QTest::newRow("Indonesian") << QJsonObject{{u"language"_s, u"id"_s}};
        // As the real page draws its rows.
        QTest::newRow("outgoing class in dropped divs") << QJsonObject{{u"plainDivs"_s, true}};
        QTest::newRow("emoji drawn as images") << QJsonObject{{u"emojiImages"_s, true}};
        QTest::newRow("tick a labelled span around a titled icon")
            << QJsonObject{{u"svgTick"_s, true}, {u"language"_s, u"pt"_s}};
        QTest::newRow("chat list a grid whose cells take the click")
            << QJsonObject{{u"gridRows"_s, true}};
        QTest::newRow("header starting with an avatar without text")
            << QJsonObject{{u"realHeader"_s, true}, {u"emojiImages"_s, true}};
        QTest::newRow("address rewritten after the send link")
            << QJsonObject{{u"rewriteAddress"_s, true}};
        QTest::newRow("the same texts sent before, new rows slow to show") << QJsonObject{
            {u"history"_s, QJsonArray{meeting, agenda, birthday}}, {u"renderDelay"_s, 1500}};
    }

    void sendsToAGroupAndToAPerson()
    {
        QFETCH(QJsonObject, switches);
        // The list draws the first two chats until searched.
        switches.insert(u"shownChats"_s, 2);
        WebFixture fixture(browser(), page(switches));
        QVERIFY(fixture.start(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());

        // Shown in the list among look-alikes; typed as keys, some outside the keymap.
        QCOMPARE(outcome(sender, meeting, std::nullopt, u"Family"_s), u"sent"_s);
        // Found through the search. The name holds an emoji.
        QCOMPARE(outcome(sender, agenda, std::nullopt, u"Büro Team 🎂"_s), u"sent"_s);
        // The send link's draft, read back before Send; the header names the person.
        QCOMPARE(outcome(sender, birthday, phone, person), u"sent"_s);
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.sent(),
            (Sent{{u"Family"_s, meeting}, {u"Büro Team 🎂"_s, agenda}, {person, birthday}}), 10000);
    }

    // On a German layout "@" and "€" are AltGr+Q and AltGr+E, the braces AltGr on the digit row;
    // the rest of the text's symbols are on no key. The layout is as it was afterwards.
    void typesBehindAltGrOnAGermanLayout()
    {
        QVERIFY(XLayout::set(u"de"_s));
        const QByteArray layout = XLayout::keymap();
        WebFixture fixture(browser(), page());
        QVERIFY(fixture.start(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        const QString text = u"max@example.de: 12 € {a} [b] \\ | ~ # ä ö ü ß é è ç à ù 👋"_s;
        const QString result = outcome(sender, text, std::nullopt, u"Family"_s);
        const QByteArray after = XLayout::keymap();
        XLayout::set(u"us"_s);
        QCOMPARE(result, u"sent"_s);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.sent(), (Sent{{u"Family"_s, text}}), 10000);
        QCOMPARE(after, layout);
    }

    void failsClearly_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("moreChats");
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<QString>("expected");

        const QString to = u"Family"_s;
        QTest::newRow("QR code screen") << QJsonObject{{u"qr"_s, true}} << u"/"_s << QStringList{}
                                        << false << to << SendError::notLoggedIn().description();
        QTest::newRow("use here") << QJsonObject{{u"useHere"_s, true}} << u"/"_s << QStringList{}
                                  << false << to << SendError::openElsewhere().description();
        QTest::newRow("invalid number")
            << QJsonObject{{u"invalidNumber"_s, true}} << u"/"_s << QStringList{} << true << to
            << SendError::invalidNumber(phone).description();
        const QString pending = SendError::stillPending().description();
        for (const bool byNumber : {false, true}) {
            const char* const route = byNumber ? "the link" : "the search";
            QTest::addRow("pending stuck, %s", route) << QJsonObject{{u"stuck"_s, true}} << u"/"_s
                                                      << QStringList{} << byNumber << to << pending;
            // The icon inside calls itself something else; only the span's label counts.
            QTest::addRow("pending on a labelled span around a titled icon, %s", route)
                << QJsonObject{{u"stuck"_s, true}, {u"svgTick"_s, true}} << u"/"_s << QStringList{}
                << byNumber << to << pending;
            // Yesterday's row with the same text, already sent, is no confirmation.
            QTest::addRow("an identical older row, the new one pending and slow, %s", route)
                << QJsonObject{{u"stuck"_s, true},
                               {u"history"_s, QJsonArray{sameText}},
                               {u"renderDelay"_s, 1500}}
                << u"/"_s << QStringList{} << byNumber << to << pending;
        }
        QTest::newRow("mismatch refused")
            << QJsonObject{{u"typingDrops"_s, u"ç"_s}} << u"/"_s << QStringList{} << false << to
            << SendError::textMismatch().description();
        QTest::newRow("no such chat")
            << QJsonObject{} << u"/"_s << QStringList{} << false << u"Famil"_s
            << SendError::chatNotFound(u"Famil"_s).description();
        QTest::newRow("two chats of that name")
            << QJsonObject{} << u"/"_s << QStringList{u"Family"_s} << false << to
            << SendError::severalChats(to).description();
        QTest::newRow("the link opened another chat")
            << QJsonObject{{u"linkOpens"_s, to}, {u"rewriteAddress"_s, true}} << u"/"_s
            << QStringList{} << true << to << SendError::wrongChat(to).description();
        QTest::newRow("unsent text in the open chat")
            << QJsonObject{} << u"/send?phone=%1&text=half"_s.arg(phone) << QStringList{} << true
            << to << SendError::composerBusy().description();
    }

    void failsClearly()
    {
        QFETCH(QJsonObject, switches);
        QFETCH(QString, path);
        QFETCH(QStringList, moreChats);
        QFETCH(bool, byNumber);
        QFETCH(QString, chat);
        QFETCH(QString, expected);
        WebFixture fixture(browser(), page(switches, moreChats));
        QVERIFY(fixture.start(m_accessibility, path));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        const QString text = sameText;
        QCOMPARE(outcome(sender, text, byNumber ? std::optional(phone) : std::nullopt,
                         byNumber ? std::nullopt : std::optional(chat)),
                 expected);
        QTest::qWait(1000);
        QCOMPARE(fixture.sent(), Sent{});
    }

    // Minutes ahead, the page that will send is asked, not only the WhatsApp application.
    void preCheckAsksThePage_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::addColumn<QString>("problem"); // empty: nothing is missing
        QTest::newRow("logged in") << QJsonObject{} << QString();
        QTest::newRow("QR code screen")
            << QJsonObject{{u"qr"_s, true}} << SendError::notLoggedIn().description();
    }

    void preCheckAsksThePage()
    {
        QFETCH(QJsonObject, switches);
        QFETCH(QString, problem);
        WebFixture fixture(browser(), page(switches));
        QVERIFY(fixture.start(m_accessibility));
        qputenv("QVN_WHATSAPP_WEB", fixture.address().toUtf8());
        const std::optional<QString> found = PreCheck::problem(
            m_accessibility, SystemClock::shared(), WhatsAppSender::whatsAppBundle, false);
        qunsetenv("QVN_WHATSAPP_WEB");
        QCOMPARE(found.value_or(QString()), problem);
    }

    void twoShowingPagesAreRefused()
    {
        WebFixture fixture(browser(), page());
        QVERIFY(fixture.start(m_accessibility));
        QVERIFY(fixture.openWindow(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        QCOMPARE(outcome(sender, u"Hi"_s, std::nullopt, u"Family"_s),
                 SendError::twoPages().description());
    }

    // WhatsApp Web serves one tab at a time, and reports disagree on which tab gives way to the
    // send link's new one. Either way each send goes out from the link's tab, and the tab it
    // replaced is closed: after several sends one tab is left.
    void oneTabAtATime_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::newRow("the older tab gives way") << QJsonObject{{u"oneTab"_s, u"old"_s}};
        QTest::newRow("the newer tab gives way")
            << QJsonObject{{u"oneTab"_s, u"new"_s}, {u"rewriteAddress"_s, true}};
    }

    void oneTabAtATime()
    {
        QFETCH(QJsonObject, switches);
        WebFixture fixture(browser(), page(switches));
        QVERIFY(fixture.start(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        Sent expected;
        for (int send = 1; send <= 3; ++send) {
            const QString text = u"Hallo Jörg, Nummer %1"_s.arg(send);
            QCOMPARE(outcome(sender, text, phone, person), u"sent"_s);
            QCOMPARE(fixture.pageTabs(m_accessibility), 1);
            // What the sender reports: the one tab replaced, closed.
            QVERIFY(sender.lastCleanup() == (WebTabs::Cleanup{1, 1}));
            expected.append({person, text});
        }
        // The tab left is the one in use: a group is sent to from it.
        QCOMPARE(outcome(sender, agenda, std::nullopt, u"Family"_s), u"sent"_s);
        expected.append({u"Family"_s, agenda});
        QTRY_COMPARE_WITH_TIMEOUT(fixture.sent(), expected, 10000);
    }

    // A tab the user opened that was told WhatsApp is open elsewhere is theirs to take over: the
    // app neither presses "Use here" there nor closes a tab.
    void theUsersTabIsNeverTakenOver()
    {
        WebFixture fixture(browser(), page(QJsonObject{{u"oneTab"_s, u"new"_s}}));
        QVERIFY(fixture.start(m_accessibility));
        QVERIFY(fixture.openTab(m_accessibility));
        const auto overlaid = [&] {
            const auto found = WebPage::locate(m_accessibility, fixture.address());
            return std::holds_alternative<WebDocument>(found) &&
                   WebPage(m_accessibility, std::get<WebDocument>(found)).screen() ==
                       WebPage::Screen::useHere;
        };
        QTRY_VERIFY_WITH_TIMEOUT(overlaid(), 10000);
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        const QString elsewhere = SendError::openElsewhere().description();
        QCOMPARE(outcome(sender, agenda, phone, person), elsewhere);
        QCOMPARE(outcome(sender, agenda, std::nullopt, u"Family"_s), elsewhere);
        QTest::qWait(1500);
        QVERIFY(overlaid());
        QCOMPARE(fixture.pageTabs(m_accessibility), 2);
        QCOMPARE(fixture.sent(), Sent{});
    }

    void withoutKeysNothingIsSent()
    {
        WebFixture fixture(browser(), page());
        QVERIFY(fixture.start(m_accessibility));
        // As on Wayland: no X server to synthesise keys through.
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        AtspiAccessibility keyless;
        WhatsAppWebSender sender(fixture.address(), keyless, SystemClock::shared());
        const QString result = outcome(sender, u"Hi"_s, std::nullopt, u"Family"_s);
        qputenv("DISPLAY", display);
        QCOMPARE(result, SendError::noKeys().description());
        QCOMPARE(fixture.sent(), Sent{});
        // A group the list shows is opened without a key: only the message needed them.
        const auto found = WebPage::locate(m_accessibility, fixture.address());
        QVERIFY(std::holds_alternative<WebDocument>(found));
        QCOMPARE(WebPage(m_accessibility, std::get<WebDocument>(found)).header(), u"Family"_s);
    }

    // A message the page left pending is found again later, by its chat and its row, even after
    // the user opened another chat: pending while it waits, sent once the page sent it. An older
    // identical row, long sent, does not answer for it.
    void aLaterLookFindsTheWaitingRow()
    {
        WebFixture fixture(browser(), page({{u"pendingFor"_s, 45000},
                                            {u"svgTick"_s, true},
                                            {u"history"_s, QJsonArray{sameText}}}));
        QVERIFY(fixture.start(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());
        const std::optional<SendError> error = sender.send(sameText, std::nullopt, u"Family"_s);
        QVERIFY2(error && error->kind == SendError::Kind::stillPending,
                 qPrintable(error ? error->description() : u"sent"_s));
        QVERIFY2(WebPage::shows(error->payload, sameText), qPrintable(error->payload));
        QCOMPARE(error->alike, 1);
        const WaitingRow row{std::nullopt, u"Family"_s, error->payload, error->alike};
        QCOMPARE(sender.look(row), WaitingLook::pending);

        // The user opens another chat meanwhile.
        const auto found = WebPage::locate(m_accessibility, fixture.address());
        QVERIFY(std::holds_alternative<WebDocument>(found));
        WebPage shown(m_accessibility, std::get<WebDocument>(found));
        const QList<ElementRef> other = shown.chatRows(u"Family Trip"_s);
        QCOMPARE(other.size(), 1);
        m_accessibility.perform(shown.pressTarget(other.front()), u"AXPress"_s);
        QTRY_COMPARE(shown.header(), u"Family Trip"_s);

        QTRY_COMPARE_WITH_TIMEOUT(fixture.sent().size(), 1, 60000);
        QCOMPARE(sender.look(row), WaitingLook::sent);
        QCOMPARE(shown.header(), u"Family"_s);
        // A row that never was there is not seen, however alike the older rows are.
        QCOMPARE(sender.look({std::nullopt, u"Family"_s, error->payload, 2}), WaitingLook::unseen);
    }

    void noPageIsNotOpen()
    {
        WhatsAppWebSender sender(u"http://127.0.0.1:9"_s, m_accessibility, SystemClock::shared());
        QCOMPARE(outcome(sender, u"Hi"_s, phone, std::nullopt),
                 SendError::webNotOpen().description());
    }
};

QTEST_GUILESS_MAIN(TestWebSender)
#include "test_web_sender.moc"
