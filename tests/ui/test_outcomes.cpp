// What the app does with an outcome that needs the user: the notices it posts (one for several
// occurrences missed at once), where their button leads, the sidebar's attention mark, and the
// notice of the first close, which leaves the planner running.

#include "app/QuillonVantaApp.h"
#include "plan/Attention.h"
#include "scheduler/Planner.h"
#include "support/FakeDesktop.h"
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/history/HistoryDialog.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StartAtLoginAction.h"

#include <atomic>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

namespace {

// The title is the only field set here that links an entry to a planned message, so tests give
// both the same title to flag that message.
LogEntry failure(const QString& title, const QString& note, Channel channel = Channel::whatsapp)
{
    LogEntry entry;
    entry.title = title;
    entry.to = QStringLiteral("Ann");
    entry.channel = channel;
    entry.ok = false;
    entry.note = note;
    return entry;
}

// Leaves ok and the channel at the defaults of LogEntry, unlike failure(), which sets both.
LogEntry success(const QString& title)
{
    LogEntry entry;
    entry.title = title;
    entry.to = QStringLiteral("Ann");
    entry.note = QStringLiteral("Sent");
    return entry;
}

// An entry for a missed message differs from one for a failed send only in this note. The cases
// that expect the "were missed" wording therefore depend on this text, and a change to the wording
// has to be made in both places.
QString missedNote()
{
    return QStringLiteral("Missed: this computer was asleep or the app was closed at 3/3/2025 "
                          "9:00 AM. Not sent. Use Send now if it is still wanted.");
}

// Appends each entry with its own assignment, as the planner logs during one tick.
void log(PlanStore& store, const QList<LogEntry>& entries)
{
    // The log is read again for each entry, so entries are appended in order and the newest is
    // last. The store sees as many changes as there are entries, which is what makes the grouping
    // of notices worth testing.
    for (const LogEntry& entry : entries)
        store.setLog(store.log() + QList<LogEntry>{entry});
}

// Keeps the recorded desktop calls that are notices, in the order they were posted. Each reads
// "notify: title | text [buttons]", so one comparison covers the wording and the buttons.
QStringList notices(const Support::FakeDesktop& desktop)
{
    return desktop.calls.filter(QStringLiteral("notify: "));
}

} // namespace

// Most tests run a whole app on a fake desktop that records calls in place of showing anything.
// Each builds its own objects, so no log or plan carries over from one test to the next.
class TestOutcomes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noticesForWhatNeedsTheUser_data()
    {
        QTest::addColumn<QList<LogEntry>>("entries");
        QTest::addColumn<QStringList>("expected");
        const QString closed = QStringLiteral("WhatsApp is not open on this computer.");
        // Both entries carry the same title, one for each recipient. They fold into one notice
        // that shows the first note, and "Other" is not shown.
        QTest::newRow("a failed send to two people: one notice, the first reason")
            << QList<LogEntry>{failure(QStringLiteral("Birthday"), closed),
                               failure(QStringLiteral("Birthday"), QStringLiteral("Other"))}
            << QStringList{QStringLiteral("notify: Not sent: Birthday | ") + closed +
                           QStringLiteral(" [Show]")};
        // A single missed message keeps its own title and note and a Show button; the counted form
        // is for several.
        QTest::newRow("one missed")
            << QList<LogEntry>{failure(QStringLiteral("Lunch"), missedNote())}
            << QStringList{QStringLiteral("notify: Not sent: Lunch | ") + missedNote() +
                           QStringLiteral(" [Show]")};
        // The titles differ and B goes by another channel, yet all three are counted together, and
        // the button leads to the history as there is no single message to show.
        QTest::newRow("three missed in one tick: one notice")
            << QList<LogEntry>{failure(QStringLiteral("A"), missedNote()),
                               failure(QStringLiteral("B"), missedNote(), Channel::telegram),
                               failure(QStringLiteral("C"), missedNote())}
            << QStringList{QStringLiteral(
                   "notify: Quillon Vanta | 3 planned messages were missed while this computer "
                   "was asleep or the app was closed [Show history]")};
        // Two of these entries have ok set to false, so a failed entry alone is not enough for a
        // notice: the note decides as well.
        QTest::newRow("told already or no failure of a send: no notice")
            << QList<LogEntry>{failure(QStringLiteral("Sms"),
                                       QStringLiteral("Not handed over: no app on this computer "
                                                      "opens sms: links. The text is on the "
                                                      "clipboard."),
                                       Channel::messages),
                               failure(QStringLiteral("Ahead"),
                                       QStringLiteral("The computer's clock had been set ahead "
                                                      "when this message last went out.")),
                               success(QStringLiteral("Fine"))}
            << QStringList{};
    }

    void noticesForWhatNeedsTheUser()
    {
        QFETCH(QList<LogEntry>, entries);
        QFETCH(QStringList, expected);
        // The fixture and the desktop are declared before the app, so they are destroyed after it
        // and the pointers in Platform stay valid for the app's whole life.
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        log(app.planner().store(), entries);
        QVERIFY(notices(desktop).isEmpty()); // told once the tick is over, all together
        // QTRY_COMPARE runs the event loop while it waits, and that is what lets the notice be
        // posted.
        QTRY_COMPARE(notices(desktop), expected);
    }

    // A WhatsApp send writes one recipient at a time; its failures are still one notice, told
    // once the send has ended.
    void aSendToSeveralPeopleIsToldOnceAtItsEnd()
    {
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        // Atomic because the attempts run outside the test's thread: the second one blocks while
        // the test goes on to look at the log.
        std::atomic<int> attempts = 0;
        // Starts with no permits, so the second attempt waits until the test releases one.
        QSemaphore goOn;
        // The planner is given a function that makes a sender, and the sender made here fails each
        // time with the same error.
        app.planner().setSenders([&](const QString&) -> SendJob::Sender {
            return
                [&](const QString&, const std::optional<QString>&, const std::optional<QString>&) {
                    // Holds Ben's attempt, the second, so the test can look at the state between
                    // the two entries. The limit of 20 seconds lets a failing test end instead of
                    // hanging.
                    if (++attempts == 2)
                        goOn.tryAcquire(1, 20000);
                    return std::optional(SendError::notRunning());
                };
        });
        PlannedMessage message = UiFixture::message(QStringLiteral("Birthday"), f.at(3, 9));
        // A copy of the first recipient with another name, so the two differ in nothing else and
        // both attempts take the same path.
        Recipient ben = message.recipients.constFirst();
        ben.name = QStringLiteral("Ben");
        message.recipients.append(ben);

        app.planner().send(message, f.at(3, 9));
        // Ann's entry is written while Ben's attempt still runs: nothing told yet.
        QTRY_COMPARE(app.planner().store().log().size(), 1);
        QCoreApplication::processEvents();
        // Events have been handled since Ann's entry was written, so an empty list means the
        // notice is being held back, not just still queued.
        QVERIFY(notices(desktop).isEmpty());
        goOn.release();
        QTRY_VERIFY(!app.planner().busy());
        QTRY_VERIFY(!notices(desktop).isEmpty());
        // Gives a second notice the chance to arrive before the whole list is compared, as the
        // wait above ends with the first.
        QCoreApplication::processEvents();
        QCOMPARE(notices(desktop),
                 QStringList{QStringLiteral("notify: Not sent: Birthday | ") +
                             SendError::notRunning().description() + QStringLiteral(" [Show]")});
    }

    // A wake after many missed messages, with others due among them that go out one per tick:
    // one notice tells of the missed, not one a tick.
    void manyMissedAmongDueOnesGiveOneNotice()
    {
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        QList<PlannedMessage> messages;
        for (int i = 0; i < 8; ++i) {
            // An hour late or a little more, which counts as missed; the messages made below are
            // 10 seconds late and still go out.
            PlannedMessage missed =
                UiFixture::message(QStringLiteral("Missed %1").arg(i), f.clock.now() - 3600 - i);
            PlannedMessage due =
                UiFixture::message(QStringLiteral("Due %1").arg(i), f.clock.now() - 10);
            // Telegram messages are handed over one per 15 seconds, so the eight due ones cannot
            // all leave in one tick.
            missed.channel = due.channel = Channel::telegram;
            messages << missed << due;
        }
        app.planner().store().setMessages(messages);
        // Ten ticks of 15 seconds give the eight due messages a turn each, with two to spare. The
        // last of them goes at the eighth tick, when it is 10 + 7 × 15 = 115 seconds late and
        // still not missed.
        for (int tick = 0; tick < 10; ++tick) {
            app.planner().tick();
            // Events are handled after each tick, so a notice posted per tick would show up as
            // several digests instead of being merged by the test itself.
            QCoreApplication::processEvents();
            f.clock.advance(15);
        }
        const QStringList digests =
            notices(desktop).filter(QStringLiteral("planned messages were missed"));
        QCOMPARE(digests, QStringList{QStringLiteral(
                              "notify: Quillon Vanta | 8 planned messages were missed while this "
                              "computer was asleep or the app was closed [Show history]")});
        // The due messages are still announced one by one; only the missed ones are gathered.
        QCOMPARE(notices(desktop).filter(QStringLiteral("Ready to send in Telegram")).size(), 8);
    }

    void showOpensTheWindowOnTheMessage()
    {
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        PlanStore& store = app.planner().store();
        // Comes before Birthday in the list, so a window that merely picked its first message
        // would fail the check below.
        const PlannedMessage first = UiFixture::message(QStringLiteral("First"), f.at(4, 9));
        const PlannedMessage birthday = UiFixture::message(QStringLiteral("Birthday"), f.at(5, 9));
        store.setMessages({first, birthday});
        log(store, {failure(QStringLiteral("Birthday"), QStringLiteral("Screen locked."))});
        // The fake desktop keeps the action of the latest notice's button. Once it is set the
        // notice has been posted, and no window has been opened by that alone.
        QTRY_VERIFY(desktop.lastAction);
        QVERIFY(app.windows().isEmpty());

        // Stands for the user pressing Show.
        desktop.lastAction();
        QCOMPARE(app.windows().size(), 1);
        MainWindow* window = app.windows().constFirst();
        QVERIFY(window->isVisible());
        const auto* list = window->findChild<QListView*>(QStringLiteral("messageList"));
        QVERIFY(list);
        QCOMPARE(list->currentIndex().data(MessageListModel::IdRole).toUuid(), birthday.id);
        // Opened, the editor says why; the row and the tray keep their mark until the user acts.
        const auto flagged = [&] {
            // Reads through the current index at each call, so the same check gives the state
            // before and after the dismissal.
            return list->currentIndex().data(MessageListModel::AttentionRole).toBool();
        };
        auto* line = window->editor()->findChild<QWidget*>(QStringLiteral("attentionLine"));
        QVERIFY(line->isVisible());
        const QString why = line->findChild<QLabel*>(QStringLiteral("attentionText"))->text();
        // Only the start and the end are compared, because the date between them belongs to a log
        // entry whose time the test does not set.
        QVERIFY2(why.startsWith(QStringLiteral("Not sent on ")) &&
                     why.endsWith(QStringLiteral(": Screen locked.")),
                 qPrintable(why));
        QVERIFY(flagged());
        QVERIFY(app.needsAttention());
        // Dismissing clears the line in the editor, the mark on the row and the app's own state in
        // one step, with no event loop run in between.
        line->findChild<QPushButton*>(QStringLiteral("attentionDismiss"))->click();
        QVERIFY(!line->isVisible());
        QVERIFY(!flagged());
        QVERIFY(!app.needsAttention());

        // Several missed: the button opens the history.
        log(store, {failure(QStringLiteral("A"), missedNote()),
                    failure(QStringLiteral("B"), missedNote())});
        // Until the second notice is posted, lastAction still belongs to the first one and would
        // show the message instead of the history.
        QTRY_VERIFY(notices(desktop).size() == 2);
        desktop.lastAction();
        QTRY_VERIFY(window->findChild<HistoryDialog*>());
    }

    void attentionUntilSuccessOrActedOn()
    {
        UiFixture f;
        const PlannedMessage birthday = UiFixture::message(QStringLiteral("Birthday"), f.at(5, 9));
        const PlannedMessage other = UiFixture::message(QStringLiteral("Other"), f.at(6, 9));
        f.setMessages({birthday, other});
        Attention attention(f.store());
        // The model takes its attention marks from the object passed here, so the store, the
        // attention and the model are declared in the order they depend on each other.
        MessageListModel model(f.store(), f.clock, attention);
        // Looks the row up by id each time, so the checks do not hold on to an index across
        // changes of the log.
        const auto row = [&](const PlannedMessage& message) {
            return model.index(model.rowOf(message.id));
        };
        // Kept to show later that a success brings the ordinary subtitle back, not just that the
        // failure note is gone.
        const QString usual = row(birthday).data(MessageListModel::SubtitleRole).toString();
        QVERIFY(!row(birthday).data(MessageListModel::AttentionRole).toBool());

        log(f.store(), {failure(QStringLiteral("Birthday"), QStringLiteral("Screen locked."))});
        // Unlike the notices, the mark follows the log at once, without waiting for the event
        // loop.
        QVERIFY(row(birthday).data(MessageListModel::AttentionRole).toBool());
        QCOMPARE(row(birthday).data(MessageListModel::SubtitleRole).toString(),
                 QStringLiteral("Screen locked."));
        // The flag is also put into words for screen readers, which cannot rely on how the row is
        // drawn.
        QCOMPARE(row(birthday).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Birthday, needs attention"));
        QVERIFY(!row(other).data(MessageListModel::AttentionRole).toBool());

        // The newest entry for a title decides, so a success after a failure clears the flag
        // without the user doing anything.
        log(f.store(), {success(QStringLiteral("Birthday"))});
        QVERIFY(!row(birthday).data(MessageListModel::AttentionRole).toBool());
        QCOMPARE(row(birthday).data(MessageListModel::SubtitleRole).toString(), usual);

        log(f.store(), {failure(QStringLiteral("Birthday"), missedNote())});
        QVERIFY(row(birthday).data(MessageListModel::AttentionRole).toBool());
        // Acknowledging goes by title, as the log entries do, and covers the failures so far.
        attention.acknowledge(birthday.title);
        QVERIFY(!row(birthday).data(MessageListModel::AttentionRole).toBool());
        // A later failure needs attention again.
        log(f.store(), {failure(QStringLiteral("Birthday"), QStringLiteral("Again."))});
        QCOMPARE(row(birthday).data(MessageListModel::SubtitleRole).toString(),
                 QStringLiteral("Again."));
    }

    // Send now on the line acts on the flag: the message goes, and the line, the row and the tray
    // clear together; a send that fails again flags it afresh.
    void sendNowOnTheLineActsOnTheFlag()
    {
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        PlanStore& store = app.planner().store();
        PlannedMessage rent = UiFixture::message(QStringLiteral("Rent"), f.at(5, 9));
        // A Telegram message is handed over by opening a link, so the fake desktop's linkFailure
        // decides whether the send succeeds.
        rent.channel = Channel::telegram;
        store.setMessages({rent});
        log(store, {failure(QStringLiteral("Rent"), missedNote(), Channel::telegram)});
        MainWindow* window = app.openWindow();
        // The editor shows the picked message, so its attention line can be found and read only
        // for that one.
        window->setPick(rent.id);
        auto* line = window->editor()->findChild<QWidget*>(QStringLiteral("attentionLine"));
        QVERIFY(line->isVisible());
        // A missed note already says when and why, so it is shown as it stands, without the "Not
        // sent on" opening that other failures get.
        QCOMPARE(line->findChild<QLabel*>(QStringLiteral("attentionText"))->text(), missedNote());
        QVERIFY(app.needsAttention());

        desktop.linkFailure = LinkFailure::notOpened;
        line->findChild<QPushButton*>(QStringLiteral("attentionSend"))->click();
        // The log held one entry, the missed one; the second is the outcome of this attempt, so
        // the checks below see the new failure and not the old flag.
        QTRY_COMPARE(store.log().size(), 2);
        QVERIFY(!store.log().constLast().ok);
        QVERIFY(line->isVisible());
        QVERIFY(app.needsAttention());

        desktop.linkFailure.reset();
        f.clock.advance(16); // hand-overs come one per 15 seconds
        line->findChild<QPushButton*>(QStringLiteral("attentionSend"))->click();
        // The third entry is the successful hand-over, and it clears the line, the app's state and
        // the row's mark.
        QTRY_COMPARE(store.log().size(), 3);
        QVERIFY(store.log().constLast().ok);
        QVERIFY(!line->isVisible());
        QVERIFY(!app.needsAttention());
        const QModelIndex row = window->model()->index(window->model()->rowOf(rent.id));
        QVERIFY(!row.data(MessageListModel::AttentionRole).toBool());
    }

    void trayNamesTheNextMessageAndTheAttention()
    {
        UiFixture f;
        // Runs without a desktop: the tool tip and the attention state come from the plan and the
        // log alone.
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, nullptr}, {},
                            f.folder.filePath(QStringLiteral("data")));
        PlanStore& store = app.planner().store();
        QCOMPARE(app.trayToolTip(), QStringLiteral("Quillon Vanta\nNothing planned"));
        // Due before the others, at 11:00 on 3 March, but paused, so the tool tip has to pass it
        // over.
        PlannedMessage paused = UiFixture::message(QStringLiteral("Paused"), f.at(3, 11));
        paused.paused = true;
        // Later is stored first, so naming Soon shows that the time decides and not the place in
        // the store.
        store.setMessages({UiFixture::message(QStringLiteral("Later"), f.at(5, 9)), paused,
                           UiFixture::message(QStringLiteral("Soon"), f.at(4, 8, 30))});
        QCOMPARE(app.trayToolTip(), QStringLiteral("Quillon Vanta\nNext: Soon, 3/4/2025 8:30 AM"));
        QVERIFY(!app.needsAttention());

        log(store, {failure(QStringLiteral("Gone"), missedNote())}); // no such message now
        QVERIFY(!app.needsAttention());
        log(store, {failure(QStringLiteral("Later"), missedNote())});
        QVERIFY(app.needsAttention());
        // The attention line is added below the next message and does not replace it.
        QCOMPARE(app.trayToolTip(), QStringLiteral("Quillon Vanta\nNext: Soon, 3/4/2025 8:30 "
                                                   "AM\nA message was not sent: see the history"));
        log(store, {success(QStringLiteral("Later"))});
        QVERIFY(!app.needsAttention());
    }

    void startAtLoginShowsWhatIsTrue()
    {
        Support::FakeDesktop desktop;
        // Set before the action is made, so the first check shows that the action reads the
        // desktop's state and does not start unchecked.
        desktop.atLogin = true;
        QObject owner;
        QAction* action = StartAtLoginAction::make(&desktop, &owner);
        QVERIFY(action->isCheckable() && action->isEnabled());
        QVERIFY(action->isChecked());
        // Each trigger has to change the desktop's setting and the check mark together, first off
        // and then on again.
        action->trigger();
        QVERIFY(!desktop.atLogin);
        QVERIFY(!action->isChecked());
        action->trigger();
        QVERIFY(desktop.atLogin && action->isChecked());
        // With no desktop the action is still made, so a menu can hold it, but it is disabled.
        QVERIFY(!StartAtLoginAction::make(nullptr, &owner)->isEnabled());
    }

    void closingKeepsRunningAndSaysSoOnce()
    {
        UiFixture f;
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {},
                            f.folder.filePath(QStringLiteral("data")));
        // Without this setting Qt would end the program when its last window closes, and the
        // planner would stop with it.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        app.openWindow()->close();
        QTRY_COMPARE(notices(desktop).size(), 1);
        // No tray here (offscreen): the notice is the way back, with Open and Quit.
        QCOMPARE(notices(desktop).constFirst(),
                 QStringLiteral("notify: Quillon Vanta is still running | Planned messages go out "
                                "only while it runs. Open brings its window back; Quit stops it. "
                                "[Open, Quit]"));
        // The actions are in the order of the buttons, so index 0 below is Open.
        QCOMPARE(desktop.lastActions.size(), 2);
        desktop.lastActions[0].run();
        QCOMPARE(app.windows().size(), 1);
        app.windows().constFirst()->close();
        // A closed window leaves the app's list only once events have been handled, hence the
        // wait.
        QTRY_VERIFY(app.windows().isEmpty());
        // QPointer turns null when the window is deleted, so the wait below can tell deletion from
        // mere hiding.
        QPointer<MainWindow> second = app.openWindow();
        second->close();
        QTRY_VERIFY(!second);
        QCoreApplication::processEvents(); // the queued look at what is left
        // Two more windows have been closed since the first notice, and the count is still one.
        QCOMPARE(notices(desktop).size(), 1);
    }
};

// One QApplication serves the whole run, as the windows and actions in these tests need it to
// exist.
QTEST_MAIN(TestOutcomes)
#include "test_outcomes.moc"
