// Group messages typed as XTest keys on the keyboard layouts people use, through the real send
// procedure into the GTK chat fixture's keyboard-only composer: characters behind AltGr and
// characters on no key arrive as asked, and the layout's keymap is as it was afterwards.
// Runs inside tests/platform/a11y-session (its own X server, so the layouts touch nothing else).
#include "ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "XLayout.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Sent = QList<std::pair<QString, QString>>;

const QString symbols = u"@ € { } [ ] \\ | ~ # ä ö ü ß é è ç à ù"_s;

} // namespace

class TestAtspiXKeyboard : public QObject {
    Q_OBJECT

    AtspiAccessibility m_accessibility;
    WhatsAppSender m_sender{WhatsAppSender::whatsAppBundle, m_accessibility, SystemClock::shared()};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ChatFixture::registerLinkHandler());
        m_accessibility.requestTrust();
        QVERIFY(m_accessibility.isTrusted());
    }

    void cleanupTestCase() { XLayout::set(u"us"_s); }

    void typesEveryLevelOfTheLayout_data()
    {
        QTest::addColumn<QString>("layouts");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("spareCodes");
        QTest::addColumn<QString>("text");
        const QString mixed = u"Mail an max@example.de: 12 € {a} [b] \\ | ~ #1\n"_s + symbols +
                              u" 👋 Grüße, ça va? Äpfel"_s;
        QTest::newRow("us") << u"us"_s << 0 << -1 << mixed;
        // "@" and "€" are AltGr+Q and AltGr+E: the plain level types "q" and "e".
        QTest::newRow("de") << u"de"_s << 0 << -1 << mixed;
        // "@" is AltGr+à, "#" AltGr+3, the brackets AltGr on the digit row.
        QTest::newRow("fr") << u"fr"_s << 0 << -1 << mixed;
        // The keys type in the active group: US's Shift+2 ("@") is '"' there.
        QTest::newRow("us and de, de active") << u"us,de"_s << 1 << -1 << mixed;
        // More different symbols to lend than spare codes: each is used again once its last
        // character has arrived.
        QTest::newRow("de, two spare codes") << u"de"_s << 0 << 2 << mixed + u" @€{}[]\\|~ßàéè"_s;
    }

    void typesEveryLevelOfTheLayout()
    {
        QFETCH(QString, layouts);
        QFETCH(int, group);
        QFETCH(int, spareCodes);
        QFETCH(QString, text);
        QVERIFY(XLayout::set(layouts, group));
        if (spareCodes >= 0)
            XLayout::leaveSpareCodes(spareCodes);
        const QByteArray before = XLayout::keymap();
        QVERIFY(!before.isEmpty());

        ChatFixture fixture({u"--chat"_s, u"Family"_s, u"--key-composer"_s});
        QVERIFY(fixture.start(m_accessibility));
        const std::optional<SendError> error = m_sender.send(text, std::nullopt, u"Family"_s);
        QCOMPARE(error ? error->description() : u"sent"_s, u"sent"_s);
        QCOMPARE(fixture.sent(), (Sent{{u"Family"_s, text}}));
        QCOMPARE(XLayout::keymap(), before);
    }
};

QTEST_GUILESS_MAIN(TestAtspiXKeyboard)
#include "test_atspi_x_keyboard.moc"
