// Quitting the whole app object while a WhatsApp send waits between two recipients and a failure
// waits to be told: the stopped send's entries reach the app while all of it is still alive (the
// sanitizer build catches any use of a member already gone), and every recipient ends with one
// entry in the file.
#include "app/QuillonVantaApp.h"
#include "scheduler/Planner.h"
#include "support/FakeDesktop.h"
#include "support/PlanFiles.h"
#include "support/SleepsUntilStopped.h"
#include "support/TrustOnlyAccessibility.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const Instant occurrence = Instant::fromUnix(1741176000);

Recipient person(const QString& name, const QString& address)
{
    Recipient recipient;
    recipient.name = name;
    recipient.address = address;
    return recipient;
}

} // namespace

class TestAppQuit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quittingTheAppMidSendWritesEveryRecipient()
    {
        QTemporaryDir data;
        Support::SleepsUntilStopped clock(occurrence);
        Support::TrustOnlyAccessibility accessibility;
        accessibility.trusted = true;
        Support::FakeDesktop desktop;
        auto app = std::make_unique<QuillonVantaApp>(
            Platform{&clock, &accessibility, nullptr, &desktop}, QStringList{}, data.path());
        app->openWindow();
        QSemaphore attempted;
        app->planner().setSenders([&](const QString&) -> SendJob::Sender {
            return
                [&](const QString&, const std::optional<QString>&, const std::optional<QString>&) {
                    attempted.release();
                    return std::optional(SendError::notRunning());
                };
        });
        PlannedMessage message = PlannedMessage::made(occurrence);
        message.title = u"Birthday"_s;
        message.text = u"Happy birthday"_s;
        message.recipients = {person(u"Anna"_s, u"+49 170 1234567"_s),
                              person(u"Ben"_s, u"+31 6 12345678"_s),
                              person(u"Cleo"_s, u"+44 7700 900123"_s)};

        app->planner().send(message, occurrence);
        // Anna was tried; the job waits for the pause before Ben until the quit.
        QVERIFY(attempted.tryAcquire(1, 10000));
        // A failure logged in the same turn as the quit: its notice is still to be told, so the
        // app holds it when it goes.
        LogEntry missed;
        missed.ok = false;
        missed.title = u"Lunch"_s;
        missed.to = u"Dan"_s;
        missed.note = u"Missed: this computer was asleep or the app was closed."_s;
        app->planner().store().setLog(app->planner().store().log() + QList<LogEntry>{missed});
        app.reset();

        const auto plan = Support::readPlan(data.path());
        QVERIFY(plan);
        QStringList notes;
        for (const LogEntry& entry : plan->log)
            notes.append(entry.to + u": "_s + entry.note);
        const QString quit = u"Not sent: the app was quit before this recipient."_s;
        QCOMPARE(notes, (QStringList{u"Dan: "_s + missed.note,
                                     u"Anna: "_s + SendError::notRunning().description(),
                                     u"Ben: "_s + quit, u"Cleo: "_s + quit}));
    }
};

QTEST_MAIN(TestAppQuit)
#include "test_app_quit.moc"
