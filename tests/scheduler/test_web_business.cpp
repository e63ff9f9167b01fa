// WhatsApp Web does not tell a personal account from a Business one: a WhatsApp Business message
// goes out through it only when the user's setting says the page holds the Business account, and
// nothing is typed otherwise. With the WhatsApp Business application running, nothing changes.

#include "scheduler/PreCheck.h"
#include "scheduler/SendJob.h"
#include "support/SimulatedWhatsApp.h"
#include "support/VirtualClock.h"
#include "whatsapp/native/WhatsAppSender.h"
#include "whatsapp/WebAccount.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const Instant nine = Instant::fromUnix(1741161600);

} // namespace

class TestWebBusiness : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    // The setting lives in the user's configuration folder: a private one here.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // Through the real route: the job's sender reads the setting and picks the dialect.
    void refusedOnTheWebUnlessTheSettingSaysBusiness_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<bool>("nativeRunning");
        QTest::addColumn<bool>("webIsBusiness");
        QTest::addColumn<std::optional<SendError>>("outcome");
        const QString business = WhatsAppSender::businessBundle;
        const QString personal = WhatsAppSender::whatsAppBundle;
        QTest::newRow("business on the web, setting off")
            << business << false << false << std::optional(SendError::businessOnWeb());
        // Allowed: the web route goes on, and finds no page open here.
        QTest::newRow("business on the web, setting on")
            << business << false << true << std::optional(SendError::notRunningAnywhere());
        QTest::newRow("business application running, setting off")
            << business << true << false << std::optional<SendError>();
        QTest::newRow("personal on the web, setting off")
            << personal << false << false << std::optional(SendError::notRunningAnywhere());
    }

    void refusedOnTheWebUnlessTheSettingSaysBusiness()
    {
        QFETCH(QString, bundle);
        QFETCH(bool, nativeRunning);
        QFETCH(bool, webIsBusiness);
        QFETCH(std::optional<SendError>, outcome);
        WebAccount::setBusiness(webIsBusiness);
        Support::VirtualClock clock{nine};
        Support::SimulatedWhatsApp whatsApp(clock, bundle);
        whatsApp.knobs.running = nativeRunning;
        whatsApp.chats = {{.name = u"Anna"_qs, .phone = u"31612345678"_qs}};

        const SendJob::Sender send = SendJob::whatsApp(whatsApp, clock)(bundle);
        QCOMPARE(send(u"Hello"_qs, u"31612345678"_qs, u"Anna"_qs), outcome);
        if (outcome) {
            // Refused or not open: nothing was typed, pressed or opened.
            QCOMPARE(whatsApp.keys().size(), 0);
            QCOMPARE(whatsApp.links().size(), 0);
            QVERIFY(whatsApp.sent().isEmpty());
        } else {
            QCOMPARE(whatsApp.sent().size(), 1);
        }
    }

    // The five-minute check says it ahead of time.
    void thePreCheckSaysItAhead()
    {
        Support::VirtualClock clock{nine};
        Support::SimulatedWhatsApp whatsApp(clock, WhatsAppSender::businessBundle);
        whatsApp.knobs.running = false;
        const QString refusal = SendError::businessOnWeb().description();
        WebAccount::setBusiness(false);
        QCOMPARE(PreCheck::problem(whatsApp, clock, WhatsAppSender::businessBundle, false),
                 std::optional(refusal));
        QVERIFY(PreCheck::problem(whatsApp, clock, WhatsAppSender::whatsAppBundle, false) !=
                std::optional(refusal));
        WebAccount::setBusiness(true);
        QVERIFY(PreCheck::problem(whatsApp, clock, WhatsAppSender::businessBundle, false) !=
                std::optional(refusal));
    }
};

QTEST_GUILESS_MAIN(TestWebBusiness)
#include "test_web_business.moc"
