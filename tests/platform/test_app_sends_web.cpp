// The whole app against WhatsApp Web: a plan holding a WhatsApp message due now, to a person and
// to a group, is sent at the first tick through the look-alike page in the browser QV_BROWSER
// names (chromium or firefox), drawn as the real page draws it, with no
// WhatsApp application on the bus, and the history says "Sent" for both; the page serves one tab
// at a time, and one tab is left. Takes the app's first
// tick (15 s) and the pause between two recipients in real time. Runs inside
// tests/platform/a11y-session. A message the page leaves pending past the send's wait is logged
// as waiting, looked at again on later ticks, and ends "Sent" once the page sends it.
#include "platform/linux/AtspiAccessibility.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"
#include "WebFixture.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

WebFixture::Browser browser()
{
    return qEnvironmentVariable("QV_BROWSER") == u"firefox"_s ? WebFixture::Browser::firefox
                                                              : WebFixture::Browser::chromium;
}

// The app on the plan in `data`, sending through the page at `address`.
void startApp(QProcess& app, const QString& data, const QString& address)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QVN_DATA_DIR"_s, data);
    environment.insert(u"QVN_WHATSAPP_WEB"_s, address);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(QV_APP));
}

// The app's history, decoded in place: a store here would rewrite the file under the app.
QList<LogEntry> history(const QString& data)
{
    const auto plan = Support::readPlan(data);
    return plan ? plan->log : QList<LogEntry>{};
}

} // namespace

class TestAppSendsWeb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendsADueMessageAtTheFirstTick()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        const QJsonObject page{
            {u"chats"_s,
             QJsonArray{QJsonObject{{u"name"_s, u"Family"_s}},
                        QJsonObject{{u"name"_s, u"Jörg Weiß"_s}, {u"phone"_s, u"31612345678"_s}}}},
            {u"svgTick"_s, true},
            {u"emojiImages"_s, true},
            {u"plainDivs"_s, true},
            {u"rewriteAddress"_s, true},
            {u"realHeader"_s, true},
            {u"gridRows"_s, true},
            {u"oneTab"_s, u"new"_s}};
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        QTemporaryDir data;
        PlannedMessage birthday = PlannedMessage::made(SystemClock::shared().now());
        birthday.title = u"Jörg's birthday"_s;
        birthday.recipients = {
            Recipient{QUuid::createUuid(), u"Jörg Weiß"_s, u"+31 6 1234 5678"_s, false},
            Recipient{QUuid::createUuid(), u"Family"_s, {}, true}};
        birthday.text = u"Alles Gute, {first}! 🎂\nBis bald"_s;
        QVERIFY(Support::writePlan(data.path(), {{birthday}, {}}));

        QProcess app;
        startApp(app, data.path(), fixture.address());
        QVERIFY(app.waitForStarted());

        const auto logged = [&] {
            const QList<LogEntry> log = history(data.path());
            return log.size() == 2 && std::all_of(log.begin(), log.end(), [](const LogEntry& e) {
                       return e.ok && e.note == u"Sent"_s;
                   });
        };
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 120000);
        QCOMPARE(fixture.sent(), (QList<std::pair<QString, QString>>{
                                     {u"Jörg Weiß"_s, u"Alles Gute, Jörg! 🎂\nBis bald"_s},
                                     {u"Family"_s, u"Alles Gute, Family! 🎂\nBis bald"_s}}));
        // The send link's tab took over and the one it replaced was closed.
        QCOMPARE(fixture.pageTabs(accessibility), 1);
        app.terminate();
        QVERIFY(app.waitForFinished());
    }

    // The phone is offline past the send's wait: the history says waiting, then, once the page
    // sent it, a later tick's look finds the same row and the history ends "Sent".
    void aWaitingMessageEndsSent()
    {
        AtspiAccessibility accessibility;
        accessibility.requestTrust();
        const QJsonObject page{
            {u"chats"_s,
             QJsonArray{QJsonObject{{u"name"_s, u"Anna"_s}, {u"phone"_s, u"31612345678"_s}}}},
            {u"svgTick"_s, true},
            {u"plainDivs"_s, true},
            {u"realHeader"_s, true},
            // Yesterday's row with the same text, sent long ago, must not answer for it.
            {u"history"_s, QJsonArray{u"Happy birthday, Anna!"_s}},
            // Longer than the send waits for the tick (15 s of polls, more on a busy computer).
            {u"pendingFor"_s, 45000}};
        WebFixture fixture(browser(), page);
        QVERIFY(fixture.start(accessibility));

        QTemporaryDir data;
        PlannedMessage birthday = PlannedMessage::made(SystemClock::shared().now());
        birthday.title = u"Anna's birthday"_s;
        birthday.recipients = {
            Recipient{QUuid::createUuid(), u"Anna"_s, u"+31 6 1234 5678"_s, false}};
        birthday.text = u"Happy birthday, {first}!"_s;
        QVERIFY(Support::writePlan(data.path(), {{birthday}, {}}));

        QProcess app;
        startApp(app, data.path(), fixture.address());
        QVERIFY(app.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(!history(data.path()).isEmpty(), 120000);
        const LogEntry waiting = history(data.path()).constFirst();
        QVERIFY2(waiting.waiting && !waiting.ok, qPrintable(waiting.note));
        QVERIFY(waiting.row);
        // The first look comes at a later tick, the next three minutes after it.
        QTRY_VERIFY_WITH_TIMEOUT(history(data.path()).size() == 2, 400000);
        const LogEntry final = history(data.path()).constLast();
        QVERIFY2(final.ok && final.note.startsWith(u"Sent"_s), qPrintable(final.note));
        QCOMPARE(final.settles, waiting.id);
        QVERIFY(final.at > waiting.at);
        QCOMPARE(fixture.sent(),
                 (QList<std::pair<QString, QString>>{{u"Anna"_s, u"Happy birthday, Anna!"_s}}));
        app.terminate();
        QVERIFY(app.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestAppSendsWeb)
#include "test_app_sends_web.moc"
