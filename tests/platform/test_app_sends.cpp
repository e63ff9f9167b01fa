// The whole app against the chat fixture: a plan holding a WhatsApp message due now is sent at
// the first tick, through the real accessibility bus, and the history says "Sent"; a logout's
// SIGTERM during a send to several people quits in order and leaves an entry for each of them.
// Takes the app's first tick (15 s) in real time. Runs inside tests/platform/a11y-session.
#include "ChatFixture.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"

#include <csignal>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The real app over that data folder, offscreen, its output shown with the test's.
void start(QProcess& app, const QString& dataFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QVN_DATA_DIR"_s, dataFolder);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(QV_APP));
}

} // namespace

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
        start(app, data.path());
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

    // SIGTERM (a logout, systemd stopping the app's scope) while the send waits between two
    // recipients: the app quits as File > Quit does, and the file holds one entry per recipient.
    void aSignalDuringASendLeavesEveryEntry_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aSignalDuringASendLeavesEveryEntry()
    {
        QFETCH(int, signal);
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        QVERIFY(ChatFixture::registerLinkHandler());
        ChatFixture fixture({u"--chat"_s, u"Family"_s});
        QVERIFY(fixture.start(accessibility));

        QTemporaryDir data;
        PlannedMessage party = PlannedMessage::made(SystemClock::shared().now());
        party.title = u"Party"_s;
        for (const QString& number : {u"+31 6 1111 1111"_s, u"+31 6 2222 2222"_s,
                                      u"+31 6 3333 3333"_s, u"+31 6 4444 4444"_s})
            party.recipients.append(Recipient{QUuid::createUuid(), number, number, false});
        party.text = u"Saturday at eight"_s;
        QVERIFY(Support::writePlan(data.path(), {{party}, {}}));

        QProcess app;
        start(app, data.path());
        QVERIFY(app.waitForStarted());

        // The first recipient has the message; the job pauses 4 to 9 seconds before the next.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.sent().isEmpty(), 45000);
        QCOMPARE(::kill(pid_t(app.processId()), signal), 0);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        // Decoded in place: no store over the app's folder.
        const auto plan = Support::readPlan(data.path());
        QVERIFY(plan);
        QCOMPARE(plan->log.size(), 4);
        const qsizetype sent = fixture.sent().size();
        for (qsizetype i = 0; i < plan->log.size(); ++i) {
            const LogEntry& entry = plan->log[i];
            QCOMPARE(entry.to, party.recipients[i].name);
            // Past the first: the quit came between two recipients, or (rarely) during one.
            if (i < sent)
                QCOMPARE(entry.note, u"Sent"_s);
            else
                QVERIFY2(entry.note.startsWith(u"Not sent: the app was quit "_s),
                         qPrintable(entry.note));
        }
    }
};

QTEST_GUILESS_MAIN(TestAppSends)
#include "test_app_sends.moc"
