// The editor's layout and looks: the footer in reach, a readable width, a small minimum size,
// the date field in every locale, the hint under a start that has passed, and text that reads
// at 4.5:1 in light and dark palettes.
#include "model/DisplayText.h"
#include "plan/EditorRules.h"
#include "support/ThemePalettes.h"
#include "support/UiFixture.h"
#include "support/Wall.h"
#include "ui/editor/Editor.h"
#include "ui/style/TextColours.h"
#include "ui/window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

// Puts one planned message at a time into a real main window and measures what the editor makes of
// it: geometry, date format, stored start times, hint text and rendered pixels. A test builds its
// message with a local fixture, then hands it to a Window, which holds a second fixture with its
// own store. Edits are therefore read back through `w.f`, never through the local `f`. The default
// locale and the palette belong to the whole application, so the tests that change them do it
// before the Window is built.
Q_DECLARE_METATYPE(Repeat)

namespace {

// The fixture is declared first because the main window is built on its planner and must be
// destroyed before it.
struct Window {
    UiFixture f;
    MainWindow window{f.planner};

    explicit Window(const PlannedMessage& message, QSize size = {1040, 700})
    {
        f.setMessages({message});
        window.resize(size);
        window.show();
        // The message has to be in the store by now. Picking it opens the editor, which get()
        // dereferences unchecked.
        window.setPick(message.id);
    }
    Editor* editor() const { return window.editor(); }
    // Gives null when the editor has no widget of that name and type. Of several with one name, as
    // with recipient rows, it gives just one.
    template <typename Widget = QWidget> Widget* get(const char* name) const
    {
        return editor()->findChild<Widget*>(QString::fromLatin1(name));
    }
};

// The colour the widget draws its text in, for the state it is in.
QColor textOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // A checked button other than a QPushButton counts as drawn on the highlight; a checked
    // QPushButton takes the ordinary path below.
    if (button && button->isChecked() && qobject_cast<const QPushButton*>(widget) == nullptr)
        return widget->palette().color(QPalette::HighlightedText);
    // The group is named outright so that the colour does not depend on the window being active,
    // which this Window does not wait for.
    const auto group = widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return widget->palette().color(group, widget->foregroundRole());
}

// Empty for anything but labels and buttons, and the contrast test skips what is empty.
QString textOfWidget(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

} // namespace

class TestEditorLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void footerStaysInReach()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        // With the recipient it starts with that makes 31 rows, far more than a window 700 high
        // can show, so the form has to scroll.
        for (int i = 0; i < 30; ++i)
            m.recipients.append(Recipient{});
        Window w(m);
        auto* scroll = w.get<QScrollArea>("editorScroll");
        for (const char* name : {"saveButton", "sendNowButton", "deleteButton"}) {
            QWidget* button = w.get(name);
            QVERIFY(!scroll->isAncestorOf(button));
            // mapTo gives the button's corner in window coordinates; the whole rectangle must fit,
            // not just a part of it.
            const QRect shown(button->mapTo(&w.window, QPoint()), button->size());
            QVERIFY2(w.window.rect().contains(shown), name);
        }
    }

    void formKeepsAReadableWidth()
    {
        UiFixture f;
        Window w(UiFixture::message(u"Ann"_qs, f.at(4, 9)), {2400, 1200});
        // Two bounds: a form that fills the wide window fails the first, one that shrinks to its
        // contents fails the second.
        QVERIFY(w.get("editorForm")->width() <= 720);
        QVERIFY(w.get("editorForm")->width() >= 600);
    }

    // The window's minimum must fit 720 x 450 with the sidebar beside the editor.
    void editorAsksForLittleRoom()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        m.recipients.append(Recipient{});
        Window w(m);
        const QSize minimum = w.editor()->minimumSizeHint();
        // Of 720 x 450 this leaves 260 of the width for the sidebar and 70 of the height for
        // whatever else the window holds.
        QVERIFY2(minimum.width() <= 460 && minimum.height() <= 380,
                 qPrintable(u"%1 x %2"_qs.arg(minimum.width()).arg(minimum.height())));
    }

    void mailAddressIsTheWidestField()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        m.channel = Channel::email;
        Window w(m);
        // Layout changes wait in the event queue, so the widths are final only once it has run,
        // here and after the channel changes.
        QCoreApplication::processEvents();
        QVERIFY(w.get("recipientAddress")->width() > w.get("recipientName")->width());
        w.get<QComboBox>("channelPicker")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QVERIFY(w.get("recipientAddress")->width() < w.get("recipientName")->width());
    }

    void pickerShowsHoursAndMinutes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("C") << u"C"_qs << u"HH:mm"_qs;
        QTest::newRow("en_US") << u"en_US"_qs << u"h:mm AP"_qs;
        QTest::newRow("de_DE") << u"de_DE"_qs << u"HH:mm"_qs;
        QTest::newRow("fi_FI") << u"fi_FI"_qs << u"H.mm"_qs;
    }

    void pickerShowsHoursAndMinutes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        const QString format = DisplayText::shortPattern(QLocale(locale));
        // The space before the time matters: without it "HH.mm" would pass where "H.mm" is
        // expected.
        QVERIFY2(format.endsWith(u" "_qs + time), qPrintable(format));
        QVERIFY(format.contains(u"yyyy"_qs));
    }

    void typedAmOrPmSetsIt()
    {
        UiFixture f;
        QLocale::setDefault(QLocale(u"en_US"_qs));
        Window w(UiFixture::message(u"Ann"_qs, f.at(4, 9)));
        // Reset before the first check, because a failing check returns from the test and would
        // leave en_US to the tests after it.
        QLocale::setDefault(QLocale::c());
        auto* picker = w.get<QDateTimeEdit>("startPicker");
        QVERIFY(picker->displayFormat().contains(u"AP"_qs));
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::AmPmSection);
        // P turns 9:00 into 21:00 in the field. The store is compared only after Return, which
        // applies the edit.
        QTest::keyClick(picker, Qt::Key_P);
        QCOMPARE(picker->time(), QTime(21, 0));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(w.f.store().messages()[0].start, f.at(4, 21));
        QTest::keyClick(picker, Qt::Key_A);
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(w.f.store().messages()[0].start, f.at(4, 9));
    }

    void pastStartHint_data()
    {
        QTest::addColumn<Repeat>("rule");
        // Seconds before now, so -60 is a start one minute ahead.
        QTest::addColumn<double>("startAgo");
        QTest::addColumn<double>("sentAgo"); // negative: never sent
        QTest::addColumn<QString>("hint");
        const QString atOnce = u"This time has passed: it goes out at once."_qs;
        const QString missed = u"This time has passed: it will be logged as missed, not sent."_qs;
        const QString then = u" Then the message is finished."_qs;
        const double day = 86400;
        QTest::newRow("ahead") << Repeat::never() << -60.0 << -1.0 << QString();
        // 840 s is 14 minutes and 960 s is 16: the two rows enclose the limit between sending late
        // and logging as missed.
        QTest::newRow("once, 14 min late") << Repeat::never() << 840.0 << -1.0 << atOnce + then;
        QTest::newRow("once, 16 min late") << Repeat::never() << 960.0 << -1.0 << missed + then;
        QTest::newRow("once, sent") << Repeat::never() << 3600.0 << 3600.0
                                    << u"This time has passed: the message is finished."_qs;
        // Two days and 300 s ago, repeated daily, puts the latest occurrence 5 minutes ago; the
        // age of the first one does not count.
        QTest::newRow("daily, latest 5 min ago")
            << Repeat::daily() << 2 * day + 300 << -1.0 << atOnce;
        QTest::newRow("daily, latest an hour ago")
            << Repeat::daily() << 2 * day + 3600 << -1.0 << missed;
        // The last send, 3600 s ago, falls exactly on the latest occurrence, so nothing is
        // outstanding and no hint is due.
        QTest::newRow("daily, latest sent")
            << Repeat::daily() << 2 * day + 3600 << 3600.0 << QString();
    }

    void pastStartHint()
    {
        QFETCH(Repeat, rule);
        QFETCH(double, startAgo);
        QFETCH(double, sentAgo);
        QFETCH(QString, hint);
        UiFixture f;
        const Instant now = f.clock.now();
        auto m = UiFixture::message(u"Ann"_qs, now - startAgo, rule);
        // A negative value leaves lastSent unset, which is not the same as a send long ago.
        if (sentAgo >= 0)
            m.lastSent = now - sentAgo;
        QCOMPARE(EditorRules::pastStartHint(m, now, f.calendar), hint);
        Window w(m);
        // isVisibleTo asks whether the label is hidden within the editor, so one merely scrolled
        // out of view still counts as shown.
        QCOMPARE(w.get<QLabel>("pastStartHint")->isVisibleTo(w.editor()), !hint.isEmpty());
        QCOMPARE(w.get<QLabel>("pastStartHint")->text(), hint);
    }

    void textReadsInLightAndDark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // Every text the editor shows, against what is drawn behind it, in the state it is in: a
    // new message with its Save disabled, Delete in red, chosen weekdays, hints.
    void textReadsInLightAndDark()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(Support::themePalette(dark));
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(3, 10), Repeat::weekly({2, 4}));
        // The address cut short and the empty text keep Save disabled, which brings its disabled
        // colours into the check.
        m.recipients[0].address = u"+31"_qs;
        m.text.clear();
        // Tall enough to bring much more of the form into view, since text scrolled out of sight
        // is skipped below.
        Window w(m, {1040, 1600});
        QVERIFY(!w.get("saveButton")->isEnabled());
        QCoreApplication::processEvents();
        const QImage image = w.editor()->grab().toImage();
        int checked = 0;
        for (QWidget* widget : w.editor()->findChildren<QWidget*>()) {
            const QString text = textOfWidget(widget);
            // isVisible stays true for a widget scrolled out of view; its empty visible region
            // tells that the image has no pixels of it.
            if (text.isEmpty() || !widget->isVisible() || widget->visibleRegion().isEmpty())
                continue;
            // Inside a button's frame, whose outline would outnumber each shade of its fill.
            const int frame = qobject_cast<QAbstractButton*>(widget) ? 3 : 0;
            // Moved into the editor's coordinates, which are the image's. A 100 x 30 button at
            // (10, 20) becomes 94 x 24 at (13, 23).
            const QRect area = QRect(widget->mapTo(w.editor(), QPoint()), widget->size())
                                   .adjusted(frame, frame, -frame, -frame);
            const QColor background = Support::backgroundOf(image.copy(area));
            const double ratio = TextColours::contrast(textOf(widget), background);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(u"%1 \"%2\": %3:1 %4 on %5"_qs.arg(widget->objectName(), text)
                                    .arg(ratio, 0, 'f', 2)
                                    .arg(textOf(widget).name(), background.name())));
            ++checked;
        }
        // Keeps the test from passing because the loop skipped nearly everything.
        QVERIFY(checked > 20);
        QApplication::setPalette(before);
    }
};

QTEST_MAIN(TestEditorLayout)
#include "test_editor_layout.moc"
