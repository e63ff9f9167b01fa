// The real send procedure on the real clock, through the AT-SPI implementation, against the GTK
// chat fixture on a real accessibility bus. These take real seconds: the procedure's pauses.
// Runs inside tests/platform/a11y-session.
#include "ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "whatsapp/native/WhatsAppSender.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Sent = QList<std::pair<QString, QString>>;

// Digits without a plus sign, as send() is given them; the fixture reports the chat with "+" in
// front.
const QString phone = u"31612345678"_s;

} // namespace

// The slots share one sender and depend on their order: the first needs accessibility to be off
// and then turns it on for the rest.
class TestAtspiSender : public QObject {
    Q_OBJECT

    AtspiAccessibility m_accessibility;
    // Declared after m_accessibility, because its initializer uses that member.
    WhatsAppSender m_sender{WhatsAppSender::whatsAppBundle, m_accessibility, SystemClock::shared()};

    // Turns the result into text, so a failed comparison prints the reason. Callers give either a
    // number or a chat name and leave the other empty.
    QString outcome(const QString& text, const std::optional<QString>& number,
                    const std::optional<QString>& chat)
    {
        const std::optional<SendError> error = m_sender.send(text, number, chat);
        return error ? error->description() : u"sent"_s;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(ChatFixture::registerLinkHandler()); }

    void nothingIsTriedWhileAccessibilityIsOff()
    {
        // No client is running either, so this also shows that the permission is checked first.
        QCOMPARE(outcome(u"Hi"_s, phone, std::nullopt), SendError::noPermission().description());
        m_accessibility.requestTrust();
        QVERIFY(m_accessibility.isTrusted());
    }

    void sendsByNumberAndByChatName()
    {
        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--hidden-chat"_s, u"Büro Team"_s});
        QVERIFY(fixture.start(m_accessibility));
        const QString birthday = u"Alles Gute, Jörg! 🎂\nBis Samstag – Ça va?"_s;
        QCOMPARE(outcome(birthday, phone, std::nullopt), u"sent"_s);
        // Not in the chat list: found through the search field.
        QCOMPARE(outcome(u"Meeting at 10"_s, std::nullopt, u"Büro Team"_s), u"sent"_s);
        // The exact list also rules out a message sent twice or split at its line break.
        QCOMPARE(fixture.sent(),
                 (Sent{{u"+"_s + phone, birthday}, {u"Büro Team"_s, u"Meeting at 10"_s}}));
    }

    void aDifferentChatIsLeftAlone()
    {
        // The row reads "Family" but the chat opens under another title, so the mismatch shows
        // only after opening.
        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--header"_s, u"Family=Family (old)"_s});
        QVERIFY(fixture.start(m_accessibility));
        QCOMPARE(outcome(u"Hi"_s, std::nullopt, u"Family"_s),
                 SendError::wrongChat(u"Family (old)"_s).description());
        QCOMPARE(fixture.sent(), Sent{});
    }

    void unsentTextBlocksTheSend()
    {
        // The draft sits in the open chat while the message is meant for a number, and the send is
        // still refused.
        ChatFixture fixture(
            {u"--chat"_s, u"Family"_s, u"--open"_s, u"Family"_s, u"--draft"_s, u"Family=half"_s});
        QVERIFY(fixture.start(m_accessibility));
        QCOMPARE(outcome(u"Hi"_s, phone, std::nullopt), SendError::composerBusy().description());
        // The draft must not have gone out either.
        QCOMPARE(fixture.sent(), Sent{});
    }

    void aStoppedClientIsNotRunning()
    {
        ChatFixture fixture({});
        QVERIFY(fixture.start(m_accessibility));
        // Stopped after a proper start, so this is a client that was running and has gone.
        fixture.stop();
        QCOMPARE(outcome(u"Hi"_s, phone, std::nullopt), SendError::notRunning().description());
    }
};

QTEST_GUILESS_MAIN(TestAtspiSender)
#include "test_atspi_sender.moc"
