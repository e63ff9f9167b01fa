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
