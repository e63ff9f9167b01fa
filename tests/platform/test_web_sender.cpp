// The WhatsApp Web dialect of the send procedure, on the real clock, through the AT-SPI
// implementation, against the look-alike page in a real browser (QV_BROWSER: chromium or
// firefox) on a real accessibility bus. Each documented failure is reached on the engine.
// Runs inside tests/platform/a11y-session; takes real seconds.
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "WebFixture.h"
#include "whatsapp/web/WhatsAppWebSender.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Sent = QList<std::pair<QString, QString>>;

const QString phone = u"31612345678"_s;
const QString person = u"Jörg Weiß"_s;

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
                     QJsonObject{{u"name"_s, u"Büro Team"_s}},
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
    }

    void sendsToAGroupAndToAPerson()
    {
        QFETCH(QJsonObject, switches);
        WebFixture fixture(browser(), page(switches));
        QVERIFY(fixture.start(m_accessibility));
        WhatsAppWebSender sender(fixture.address(), m_accessibility, SystemClock::shared());

        // Found through the search among look-alikes; typed as keys, some outside the keymap.
        const QString meeting = u"Meeting at 10 – Ça va? 🎂\nBis Samstag"_s;
        QCOMPARE(outcome(sender, meeting, std::nullopt, u"Family"_s), u"sent"_s);
        // The send link's draft, read back before Send.
        // The search field still holds the last name; it is replaced.
        QCOMPARE(outcome(sender, u"Agenda"_s, std::nullopt, u"Büro Team"_s), u"sent"_s);
        const QString birthday = u"Alles Gute, Jörg! 🎂 Über 40 & still 100% ✓"_s;
        QCOMPARE(outcome(sender, birthday, phone, std::nullopt), u"sent"_s);
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.sent(),
            (Sent{{u"Family"_s, meeting}, {u"Büro Team"_s, u"Agenda"_s}, {person, birthday}}),
            10000);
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
        QTest::newRow("pending stuck") << QJsonObject{{u"stuck"_s, true}} << u"/"_s << QStringList{}
                                       << false << to << SendError::stillPending().description();
        QTest::newRow("mismatch refused")
            << QJsonObject{{u"typingDrops"_s, u"ç"_s}} << u"/"_s << QStringList{} << false << to
            << SendError::textMismatch().description();
        QTest::newRow("no such chat")
            << QJsonObject{} << u"/"_s << QStringList{} << false << u"Famil"_s
            << SendError::chatNotFound(u"Famil"_s).description();
        QTest::newRow("two chats of that name")
            << QJsonObject{} << u"/"_s << QStringList{u"Family"_s} << false << to
            << SendError::severalChats(to).description();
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
        const QString text = u"Ça va? Até já, garçon"_s;
        QCOMPARE(outcome(sender, text, byNumber ? std::optional(phone) : std::nullopt,
                         byNumber ? std::nullopt : std::optional(chat)),
                 expected);
        QTest::qWait(1000);
        QCOMPARE(fixture.sent(), Sent{});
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
