// What the window does by itself must never send or switch anything: the row menu's Send now
// checks for a running send when it is chosen, and the focus starts in the list, away from the
// button that turns the desktop's accessibility on.
#include "support/UiFixture.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QAction* actionNamed(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&](const QAction* a) { return a->text() == text; });
    return found == actions.cend() ? nullptr : *found;
}

QStringList loggedTitles(const PlanStore& store)
{
    QStringList titles;
    for (const LogEntry& entry : store.log())
        titles << entry.title;
    return titles;
}

} // namespace

class TestWindowGuards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A WhatsApp send that began while the row's menu was open keeps its Send now from starting
    // a second job, which would take over the first one's bookkeeping.
    void rowMenuSendNowWaitsForTheRunningSend()
    {
        UiFixture f;
        f.accessibility.trusted = true;
        const auto running = UiFixture::message(u"Running"_qs, f.at(4, 9));
        const auto other = UiFixture::message(u"Other"_qs, f.at(4, 10));
        f.setMessages({running, other});
        MainWindow window(f.planner);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        const QRect row = list->visualRect(window.model()->index(window.model()->rowOf(other.id)));

        QSignalSpy busy(&f.planner, &Planner::busyChanged);
        bool chosen = false;
        QTimer::singleShot(0, &window, [&] {
            auto* menu = window.findChild<QMenu*>(u"rowMenu"_qs);
            QAction* send = menu ? actionNamed(menu, u"Send now"_qs) : nullptr;
            if (!send || !send->isEnabled())
                return;
            f.planner.send(running, f.clock.now());
            busy.clear();
            send->trigger();
            chosen = true;
            menu->close();
        });
        Q_EMIT list->customContextMenuRequested(row.center());
        QVERIFY(chosen);
        QCOMPARE(busy.count(), 0);
        QTRY_VERIFY(!f.planner.busy());
        QCOMPARE(loggedTitles(f.store()), QStringList{u"Running"_qs});
    }

    // Typing at once after the start reaches the list, whatever banner stands above it.
    void startsWithTheFocusInTheList_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("permission needed") << false;
        QTest::newRow("permission given") << true;
    }

    void startsWithTheFocusInTheList()
    {
        QFETCH(bool, trusted);
        UiFixture f;
        f.accessibility.trusted = trusted;
        f.setMessages({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        f.planner.tick();
        MainWindow window(f.planner);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        QCOMPARE(window.findChild<QWidget*>(u"permissionBanner"_qs)->isVisible(), !trusted);
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.accessibility.trustRequests, 0);
    }
};

QTEST_MAIN(TestWindowGuards)
#include "test_window_guards.moc"
