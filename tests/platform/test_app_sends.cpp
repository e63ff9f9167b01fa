// The whole app against the chat fixture: a plan holding a WhatsApp message due now is sent at
// the first tick, through the real accessibility bus, and the history says "Sent". Takes the
// app's first tick (15 s) in real time. Runs inside tests/platform/a11y-session.
#include "ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppSends : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendsADueMessageAtTheFirstTick()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        QVERIFY(ChatFixture::registerLinkHandler());
        ChatFixture fixture({u"--chat"_s, u"Family"_s});
        QVERIFY(fixture.start(accessibility));

        QTemporaryDir data;
        PlannedMessage birthday = PlannedMessage::made(SystemClock::shared().now());
        birthday.title = u"Jörg's birthday"_s;
        birthday.recipients = {
            Recipient{QUuid::createUuid(), u"Jörg Weiß"_s, u"+31 6 1234 5678"_s, false}};
        birthday.text = u"Alles Gute, {first}! 🎂\nBis bald"_s;
        QVERIFY(Support::writePlan(data.path(), {{birthday}, {}}));

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_s, data.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QV_APP));
        QVERIFY(app.waitForStarted());

        const auto sent = [&] {
            return fixture.sent() == QList<std::pair<QString, QString>>{
                                         {u"+31612345678"_s, u"Alles Gute, Jörg! 🎂\nBis bald"_s}};
        };
        const auto logged = [&] {
            // Decoded in place: a store here would rewrite the file under the app.
            const auto plan = Support::readPlan(data.path());
            const QList<LogEntry> log = plan ? plan->log : QList<LogEntry>{};
            return log.size() == 1 && log.front().ok && log.front().note == u"Sent"_s &&
                   log.front().title == birthday.title;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sent(), 45000);
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 10000);
        app.terminate();
        QVERIFY(app.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestAppSends)
#include "test_app_sends.moc"
