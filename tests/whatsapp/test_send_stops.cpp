// A quit while a send waits: every wait of both dialects wakes on the stop token, a send not yet
// past pressing Send gives up at once, one past it takes one last look. On the virtual clock: once
// the stop is requested no further time passes on it.
#include "support/SimulatedWhatsApp.h"
#include "support/VirtualClock.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/web/WhatsAppWebSender.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Support::SimulatedWhatsApp;

namespace {

const QString quitNote = u"Not sent: the app was quit during this send."_s;

QString outcome(const std::optional<SendError>& error)
{
    return error ? error->description() : u"sent"_s;
}

// A browser that shows WhatsApp Web still loading, for ever.
class LoadingPage final : public Accessibility {
public:
    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    std::optional<RunningApplication> runningApplication(const QString&) override
    {
        return std::nullopt;
    }
    ElementRef applicationElement(qint32, double) override { return nullptr; }
    std::optional<QString> text(const ElementRef&, const QString&) override { return std::nullopt; }
    std::optional<QList<ElementRef>> elements(const ElementRef&, const QString&) override
    {
        return std::nullopt;
    }
    void setBoolean(const ElementRef&, const QString&, bool) override {}
    void perform(const ElementRef&, const QString&) override {}
    bool post(qint32, const KeyEvent&) override { return true; }
    bool screenLocked() override { return false; }
    void openWithoutActivating(const QUrl&, double) override {}
    QList<WebDocument> webDocuments() override
    {
        return {WebDocument{m_document, 77, u"http://127.0.0.1:9/"_s, u"WhatsApp"_s, true}};
    }

private:
    ElementRef m_document = std::make_shared<Element>();
};

} // namespace

class TestSendStops : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nativeSendStops_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stopAtSleep");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("sent");
        // The link's chat never opens: 40 polls of a quarter second each.
        QTest::newRow("polling for the chat")
            << u"31699999999"_s << QString() << u"Hi"_s << 3 << quitNote << 0;
        // The search finds nothing: attempts, then result polls.
        QTest::newRow("searching") << QString() << u"Book club"_s << u"Hi"_s << 1 << quitNote << 0;
        QTest::newRow("waiting for the chat to open")
            << QString() << u"Family"_s << u"Hi"_s << 1 << quitNote << 0;
        // 200 characters are 13 chunks of keys with a pause after each key down and up.
        QTest::newRow("typing") << QString() << u"Family"_s << QString(200, u'x') << 5 << quitNote
                                << 0;
        // Send was pressed: the box is read once, and shows it went out.
        QTest::newRow("after Send")
            << u"31611111111"_s << QString() << u"Hi"_s << 2 << u"sent"_s << 1;
    }

    void nativeSendStops()
    {
        QFETCH(QString, phone);
        QFETCH(QString, chat);
        QFETCH(QString, text);
        QFETCH(int, stopAtSleep);
        QFETCH(QString, outcome);
        QFETCH(int, sent);
        Support::VirtualClock clock{Instant{1000}};
        SimulatedWhatsApp whatsApp{clock};
        whatsApp.chats = {
            {u"Anna"_s, u"31611111111"_s}, {u"Family"_s}, {u"Book club"_s, {}, {}, false}};
        whatsApp.knobs.searchFinds = false;
        WhatsAppSender sender{WhatsAppSender::whatsAppBundle, whatsApp, clock};
        std::stop_source quit;
        sender.setStop(quit.get_token());
        clock.stopAtSleep(stopAtSleep, quit);

        const std::optional<SendError> error =
            sender.send(text, phone.isEmpty() ? std::nullopt : std::optional(phone),
                        chat.isEmpty() ? std::nullopt : std::optional(chat));

        QCOMPARE(::outcome(error), outcome);
        QVERIFY(clock.stoppedAt());
        QCOMPARE(clock.now(), *clock.stoppedAt());
        QCOMPARE(whatsApp.sent().size(), sent);
    }

    void webPageLoadStops()
    {
        Support::VirtualClock clock{Instant{1000}};
        LoadingPage browser;
        WhatsAppWebSender sender{u"http://127.0.0.1:9"_s, browser, clock};
        std::stop_source quit;
        sender.setStop(quit.get_token());
        clock.stopAtSleep(3, quit);

        QCOMPARE(outcome(sender.send(u"Hi"_s, u"31611111111"_s, std::nullopt)), quitNote);
        QCOMPARE(clock.now(), *clock.stoppedAt());
        QCOMPARE(clock.sleeps().size(), 3u);
    }
};

QTEST_GUILESS_MAIN(TestSendStops)
#include "test_send_stops.moc"
