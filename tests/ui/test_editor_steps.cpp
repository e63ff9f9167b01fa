// Fields that change by steps (arrows, the wheel, the calendar) change the plan only when the
// user means it: a date applies when editing is done, a field takes the wheel only with the focus,
// and an edit that would make an active message go out at once waits for Save.
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>

namespace {

// A shown, active window editing the first of `messages`.
struct Window {
    UiFixture f;
    MainWindow window{f.planner};

    explicit Window(const QList<PlannedMessage>& messages, QSize size = {1000, 900})
    {
        f.setMessages(messages);
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window never became active");
        window.setPick(messages.constFirst().id);
    }
    template <typename Widget = QWidget> Widget* get(const char* name) const
    {
        auto* widget = window.editor()->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget named %s", name);
        return widget;
    }
    const PlannedMessage& message() const { return f.planner.store().messages().constFirst(); }
    QString hint() const
    {
        auto* hint = get<QLabel>("pastStartHint");
        return hint->isVisibleTo(window.editor()) ? hint->text() : QString();
    }
};

// A turn of the mouse wheel as the window system delivers it: to the widget under the pointer,
// passed on to its parents while none takes it.
void turnWheel(QWidget* field, int delta)
{
    const QPoint centre = field->rect().center();
    QWidget* under = field->childAt(centre);
    QWidget* target = under ? under : field;
    const QPoint at = target->mapFrom(field, centre);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

QVariant valueOf(const QWidget* field)
{
    if (auto* box = qobject_cast<const QComboBox*>(field))
        return box->currentIndex();
    return qobject_cast<const QDateTimeEdit*>(field)->dateTime();
}

// How the editing of the date field ends.
enum class Ending { enter, tab, otherField, calendar };

} // namespace

class TestEditorSteps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each step of the date field shows in the field; the plan changes once, when editing ends.
    void startAppliesWhenEditingEnds_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("Enter") << Ending::enter;
        QTest::newRow("Tab") << Ending::tab;
        QTest::newRow("a click elsewhere") << Ending::otherField;
        QTest::newRow("the calendar closes") << Ending::calendar;
    }

    void startAppliesWhenEditingEnds()
    {
        QFETCH(Ending, ending);
        UiFixture f;
        Window w({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        auto* picker = w.get<QDateTimeEdit>("startPicker");
        QSignalSpy writes(&w.f.store(), &PlanStore::messagesChanged);
        picker->setFocus();
        QVERIFY(picker->hasFocus());
        if (ending == Ending::calendar) {
            QCalendarWidget* calendar = picker->calendarWidget();
            QTest::mouseClick(picker, Qt::LeftButton, {},
                              QPoint(picker->width() - 5, picker->height() / 2));
            QTRY_VERIFY(calendar->isVisible());
            QWidget* days = QApplication::focusWidget();
            QVERIFY(days && calendar->isAncestorOf(days));
            QTest::keyClick(days, Qt::Key_Right);
            QTest::keyClick(days, Qt::Key_Right);
            QCOMPARE(picker->date(), QDate(2025, 3, 6));
            QCOMPARE(writes.count(), 0);
            QTest::keyClick(days, Qt::Key_Return);
            QTRY_VERIFY(!calendar->isVisible());
            QTRY_COMPARE(w.message().start, w.f.at(6, 9));
            QCOMPARE(writes.count(), 1);
            return;
        }
        picker->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Up);
        turnWheel(picker, 120);
        QCOMPARE(picker->time(), QTime(12, 0));
        QCOMPARE(w.message().start, w.f.at(4, 9));
        QCOMPARE(writes.count(), 0);
        switch (ending) {
        case Ending::enter:
            QTest::keyClick(picker, Qt::Key_Return);
            break;
        case Ending::tab:
            // Tab walks the field's parts first, then leaves it.
            for (int part = 0; part < 8 && picker->hasFocus(); ++part)
                QTest::keyClick(picker, Qt::Key_Tab);
            QVERIFY(!picker->hasFocus());
            break;
        case Ending::otherField:
            QTest::mouseClick(w.get("titleField"), Qt::LeftButton);
            QVERIFY(!picker->hasFocus());
            break;
        case Ending::calendar:
            break;
        }
        QCOMPARE(w.message().start, w.f.at(4, 12));
        QCOMPARE(writes.count(), 1);
    }

    // The case: an active message four minutes ahead, its start stepped into the past.
    // The planner must not see the step; the editor says what Save will do, and only Save does it.
    // A change of the rule that puts an occurrence in the past waits the same way.
    void dueAtOnceWaitsForSave_data()
    {
        QTest::addColumn<bool>("byRule");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("hint");
        const QString once = u"This time has passed: it goes out at once. Then the message is "
                             "finished. Apply change to use it; Done keeps the old time."_qs;
        const QString weekly =
            u"This time has passed: it goes out at once. Apply change to use it; Done keeps the old time."_qs;
        QTest::newRow("start, saved") << false << true << once;
        QTest::newRow("start, left") << false << false << once;
        QTest::newRow("rule, saved") << true << true << weekly;
        QTest::newRow("rule, left") << true << false << weekly;
    }

    void dueAtOnceWaitsForSave()
    {
        QFETCH(bool, byRule);
        QFETCH(bool, save);
        QFETCH(QString, hint);
        UiFixture f;
        PlannedMessage m = UiFixture::message(u"Plants"_qs, f.at(3, 10, 19));
        m.channel = Channel::telegram;
        if (byRule) {
            // Sent once a week ago: as a weekly message it is due today at 10:10.
            m.start = Support::wall(f.calendar, 2025, 2, 24, 10, 10);
            m.lastSent = m.start;
        }
        Window w({m});
        const PlannedMessage before = w.message();

        if (byRule) {
            w.get<QComboBox>("repeatPicker")->setCurrentIndex(3);
        } else {
            auto* picker = w.get<QDateTimeEdit>("startPicker");
            picker->setFocus();
            picker->setCurrentSection(QDateTimeEdit::MinuteSection);
            for (int step = 0; step < 8; ++step)
                QTest::keyClick(picker, Qt::Key_Down);
            QTest::keyClick(picker, Qt::Key_Return);
            QCOMPARE(picker->time(), QTime(10, 11));
        }
        QCOMPARE(w.message(), before);
        QCOMPARE(w.hint(), hint);
        w.f.planner.tick();
        QVERIFY(w.f.desktop.links.isEmpty());
        QVERIFY(w.f.store().log().isEmpty());

        // Other fields still save at once, without the change that waits.
        QTest::keyClicks(w.get("titleField"), u"!"_qs);
        QCOMPARE(w.message().title, u"Plants!"_qs);
        QCOMPARE(w.message().start, before.start);
        QCOMPARE(w.message().rule, before.rule);
        QCOMPARE(w.hint(), hint);

        if (save)
            w.get<QPushButton>("saveButton")->click();
        else
            w.window.setPick(std::nullopt);
        // Applied, the message stays open, with nothing left to apply.
        QCOMPARE(w.window.editor() != nullptr, save);
        if (save)
            QVERIFY(!w.get("saveButton")->isVisibleTo(w.window.editor()));
        if (save) {
            QCOMPARE(w.message().start, byRule ? before.start : w.f.at(3, 10, 11));
            QCOMPARE(w.message().rule, byRule ? Repeat::weekly({}) : before.rule);
        } else {
            QCOMPARE(w.message().start, before.start);
            QCOMPARE(w.message().rule, before.rule);
        }
        w.f.planner.tick();
        QCOMPARE(w.f.desktop.links.size(), save ? 1 : 0);
    }

    // Moving it back ahead drops what waited; a paused message takes a past start at once, since
    // nothing goes out until it is resumed.
    void onlyWhatWouldGoOutWaits()
    {
        UiFixture f;
        PlannedMessage m = UiFixture::message(u"Ann"_qs, f.at(3, 10, 19));
        Window w({m});
        auto* picker = w.get<QDateTimeEdit>("startPicker");
        picker->setFocus();
        picker->setTime(QTime(10, 11));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(w.message().start, m.start);
        QVERIFY(!w.hint().isEmpty());
        picker->setTime(QTime(10, 30));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(w.message().start, w.f.at(3, 10, 30));
        QCOMPARE(w.hint(), QString());

        w.get<QWidget>("pausedToggle")->setFocus();
        QTest::keyClick(w.get("pausedToggle"), Qt::Key_Space);
        QVERIFY(w.message().paused);
        picker->setFocus();
        picker->setTime(QTime(10, 11));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(w.message().start, w.f.at(3, 10, 11));
        QCOMPARE(w.hint(),
                 u"This time has passed: it goes out at once. Then the message is finished."_qs);
    }

    // The wheel over a field without the focus scrolls the editor and leaves the field alone;
    // with the focus it steps the field.
    void wheelTurnsOnlyTheFocusedField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("channel") << u"channelPicker"_qs;
        QTest::newRow("repeat") << u"repeatPicker"_qs;
        QTest::newRow("date and time") << u"startPicker"_qs;
    }

    void wheelTurnsOnlyTheFocusedField()
    {
        QFETCH(QString, name);
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9), Repeat::weekly({2}));
        for (int i = 0; i < 30; ++i)
            m.recipients.append(Recipient{});
        Window w({m}, {1000, 600});
        QScrollBar* bar = w.get<QScrollArea>("editorScroll")->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        auto* field = w.get(qPrintable(name));
        w.get("titleField")->setFocus();
        const QVariant before = valueOf(field);

        turnWheel(field, -120);
        QCOMPARE(valueOf(field), before);
        QCOMPARE(w.message(), m);
        QVERIFY(!field->hasFocus());
        QVERIFY(bar->value() > 0);

        field->setFocus();
        turnWheel(field, -120);
        QVERIFY(valueOf(field) != before);
    }
};

QTEST_MAIN(TestEditorSteps)
#include "test_editor_steps.moc"
