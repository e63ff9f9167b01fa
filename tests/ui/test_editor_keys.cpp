// The editor by keyboard alone: the Tab order follows the form as it is drawn, whatever rows are
// added or removed; focus never falls onto Delete by itself; Escape closes.
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A shown, active window editing the first of `messages` (or a new one).
struct Window {
    UiFixture f;
    MainWindow window{f.planner};

    Window(const QList<PlannedMessage>& messages, bool isNew)
    {
        f.setMessages(messages);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window never became active");
        if (isNew)
            window.add();
        else
            window.setPick(messages.constFirst().id);
    }
    Editor* editor() const { return window.editor(); }
    template <typename Widget = QWidget> Widget* get(const char* name) const
    {
        return editor()->findChild<Widget*>(QString::fromLatin1(name));
    }
    // The names of the widgets Tab reaches from the title to the last one of the editor.
    // Sections of the date field take a Tab each; they count as one stop.
    QStringList walk() const
    {
        get("titleField")->setFocus();
        QStringList stops{u"titleField"_qs};
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !editor()->isAncestorOf(focus) || focus->objectName() == u"titleField")
                break;
            if (stops.constLast() != focus->objectName())
                stops << focus->objectName();
        }
        return stops;
    }
};

// Tab passes over what is disabled: the remove button of a lone row, Send now while a recipient
// is incomplete. A saved message has Done in place of Save.
QStringList formStops(int rows, bool ready = true)
{
    QStringList stops{u"titleField"_qs, u"channelPicker"_qs};
    for (int i = 0; i < rows; ++i) {
        stops << u"recipientGroup"_qs << u"recipientName"_qs << u"recipientAddress"_qs;
        if (rows > 1)
            stops << u"recipientRemove"_qs;
    }
    stops << u"addRecipient"_qs << u"textField"_qs << u"previewToggle"_qs << u"startPicker"_qs
          << u"repeatPicker"_qs << u"pausedToggle"_qs;
    stops << u"doneButton"_qs;
    if (ready)
        stops << u"sendNowButton"_qs;
    return stops << u"deleteButton"_qs;
}

} // namespace

class TestEditorKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabFollowsTheFormAsRowsComeAndGo()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        Recipient bob;
        bob.address = u"+31 6 9999 9999"_qs;
        m.recipients.append(bob);
        Window w({m}, false);
        QCOMPARE(w.walk(), formStops(2));

        w.get<QPushButton>("addRecipient")->click();
        QCOMPARE(w.walk(), formStops(3, false));

        // The first row goes; the others keep their place in the order.
        w.editor()->findChild<QToolButton*>(u"recipientRemove"_qs)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.walk(), formStops(2, false));
    }

    void weeklyDaysAreInTheOrder()
    {
        UiFixture f;
        Window w({UiFixture::message(u"Week"_qs, f.at(4, 9), Repeat::weekly({2}))}, false);
        QStringList expected = formStops(1);
        const qsizetype after = expected.indexOf(u"repeatPicker"_qs);
        for (int day = 1; day <= 7; ++day)
            expected.insert(after + day, u"weekday%1"_qs.arg(day));
        // Tuesday's start is not the chosen Monday: the button that moves it comes next.
        expected.insert(expected.indexOf(u"pausedToggle"_qs) + 1, u"startOnChosenDay"_qs);
        QCOMPARE(w.walk(), expected);
    }

    // A WhatsApp send disables Send now while it runs; the next key must not reach Delete.
    void disabledSendLeavesFocusOffDelete()
    {
        UiFixture f;
        Window w({UiFixture::message(u"Ann"_qs, f.at(4, 9))}, false);
        w.f.accessibility.trusted = true;
        auto* send = w.get<QPushButton>("sendNowButton");
        send->setFocus();
        QTest::keyClick(send, Qt::Key_Space);
        QVERIFY(w.f.planner.busy());
        QVERIFY(!send->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.get("titleField"));
        QTRY_VERIFY(!w.f.planner.busy());
        QCOMPARE(w.f.store().messages().size(), 1);
    }

    void escapeCancelsANewMessage()
    {
        UiFixture f;
        auto kept = UiFixture::message(u"Kept"_qs, f.at(4, 9));
        Window w({kept}, true);
        QCOMPARE(w.f.store().messages().size(), 2);
        QTest::keyClick(w.get("titleField"), Qt::Key_Escape);
        QCOMPARE(w.f.store().messages().size(), 1);
        QCOMPARE(w.f.store().messages()[0].id, kept.id);
        QVERIFY(!w.window.editor());
    }

    // Escape and Done leave a saved message for the list, where it stays picked and current:
    // Down goes to the next message, not past it.
    void escapeAndDoneLeaveASavedMessagePicked_data()
    {
        QTest::addColumn<bool>("byDone");
        QTest::newRow("escape") << false;
        QTest::newRow("done") << true;
    }

    void escapeAndDoneLeaveASavedMessagePicked()
    {
        QFETCH(bool, byDone);
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        auto next = UiFixture::message(u"Bob"_qs, f.at(4, 10));
        Window w({m, next}, false);
        w.get("titleField")->setFocus();
        QTest::keyClicks(w.get("titleField"), u"!"_qs);
        if (byDone)
            w.get<QPushButton>("doneButton")->click();
        else
            QTest::keyClick(w.get("titleField"), Qt::Key_Escape);
        auto* list = w.window.findChild<QListView*>(u"messageList"_qs);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(w.window.pick(), m.id);
        QCOMPARE(list->currentIndex().row(), w.window.model()->rowOf(m.id));
        QCOMPARE(w.f.store().messages()[0].title, u"Ann!"_qs);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.window.pick(), next.id);
    }

    // Enter and Space on "Add another person" put the cursor in the new row's name.
    void addingAPersonMovesIntoTheNewRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void addingAPersonMovesIntoTheNewRow()
    {
        QFETCH(int, key);
        UiFixture f;
        Window w({UiFixture::message(u"Ann"_qs, f.at(4, 9))}, false);
        auto* add = w.get<QPushButton>("addRecipient");
        add->setFocus();
        QTest::keyClick(add, Qt::Key(key));
        QCOMPARE(w.f.store().messages()[0].recipients.size(), 2);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), u"recipientName"_qs);
        QTest::keyClicks(focus, u"Bob"_qs);
        QCOMPARE(w.f.store().messages()[0].recipients[1].name, u"Bob"_qs);
    }

    // Cancel goes back to the message picked before New; with none, the pane says how to add one.
    void cancelReturnsToTheMessageBefore()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        Window w({m}, false);
        w.window.add();
        QTest::keyClick(w.get("titleField"), Qt::Key_Escape);
        QCOMPARE(w.f.store().messages().size(), 1);
        QCOMPARE(w.window.pick(), m.id);
        auto* list = w.window.findChild<QListView*>(u"messageList"_qs);
        QCOMPARE(QApplication::focusWidget(), list);

        w.window.setPick(std::nullopt);
        const auto text = [&](const char* name) {
            return w.window.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("emptyTitle"), u"Pick a message to see it here."_qs);
        QCOMPARE(text("emptyBody"), u"Or press Ctrl+N to plan a new one."_qs);
        w.window.setPick(m.id);
        w.get<QPushButton>("deleteButton")->click();
        QCOMPARE(text("emptyTitle"), u"Write it now. It goes out on time."_qs);
        QVERIFY(text("emptyBody").startsWith(u"Press Ctrl+N to plan a message"_qs));
    }

    void newMessageOpensAtTheTopInTitle()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        for (int i = 0; i < 40; ++i)
            m.recipients.append(Recipient{});
        Window w({m}, false);
        w.get<QPushButton>("recipientFoldToggle")->click();
        QScrollBar* bar = w.get<QScrollArea>("editorScroll")->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        w.window.add();
        QCOMPARE(bar->value(), 0);
        QCOMPARE(QApplication::focusWidget(), w.get("titleField"));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "test_editor_keys.moc"
