/*
 * Drives a MainWindow over the fixture's planner and checks what a user reads in it: how a message
 * will be handed over, its next times, its filled-in preview, the search and the duplicates. The
 * editor tests go through Open, which stores one message, shows the window and picks the message;
 * they then work widgets by object name and read the result back from the store. The search and
 * duplicate tests build their own window, since they work on the list beside the editor. Every
 * test makes its own fixture, so no plan data passes from one to the next.
 */
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A window with one message open in its editor.
struct Open {
    // Must stand before the window: the window is built from this fixture's planner, and members
    // are destroyed in reverse order, so the planner outlives it.
    UiFixture f;
    MainWindow window{f.planner};

    // The message is stored before it is picked, because the pick is made by id.
    explicit Open(const PlannedMessage& message)
    {
        f.setMessages({message});
        window.resize(1000, 900);
        window.show();
        window.setPick(message.id);
    }

    // Searches below the editor only, so widgets of the sidebar are not found. Without a template
    // argument any kind of widget with that name matches. A missing name aborts the run, which is
    // why callers use the result without a null check.
    template <typename Widget = QWidget> Widget* get(const QString& name) const
    {
        auto* widget = window.editor()->findChild<Widget*>(name);
        if (!widget)
            qFatal("no widget named %s", qPrintable(name));
        return widget;
    }
    // Several labels may share one object name, as the previews of the recipients do, so this
    // gathers all of them and leaves out the hidden ones. A name that matches nothing gives an
    // empty list.
    QStringList shownTexts(const QString& name) const
    {
        QStringList texts;
        for (QLabel* label : window.editor()->findChildren<QLabel*>(name)) {
            // Asks whether anything from the label up to the editor is hidden, whatever the state
            // of the window itself.
            if (label->isVisibleTo(window.editor()))
                texts.append(label->text());
        }
        return texts;
    }
    // Reads the store and not the message given to the constructor, so a comparison with it shows
    // that an edit in the window has reached the plan. The store must not be empty.
    const PlannedMessage& message() const { return f.planner.store().messages().constFirst(); }
};

} // namespace

class TestPlanningAids : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The hand-over sentence names the app that will open the link, and says ahead when none on
    // this computer does; the desktop is asked again when the channel changes.
    void deliverySentenceSaysWhatOpensTheLink_data()
    {
        QTest::addColumn<Channel>("channel");
        // Three cases share this column: "-" becomes nullopt, a name appears in the sentence, and
        // a null string stands for an app that gives no name, where the sentence falls back on the
        // channel's "SMS".
        QTest::addColumn<QString>("handler"); // "-": no app opens the channel's links
        QTest::addColumn<QString>("sentence");
        QTest::newRow("SMS, no app")
            << Channel::messages << u"-"_qs
            << u"No app on this computer opens SMS links: at the time, the text will be on the "
               "clipboard only, for you to paste."_qs;
        QTest::newRow("Telegram, no app")
            << Channel::telegram << u"-"_qs
            << u"No app on this computer opens Telegram links: at the time, the text will be on "
               "the clipboard only, for you to paste."_qs;
        QTest::newRow("e-mail, a named app")
            << Channel::email << u"Mail Reader"_qs
            << u"At the time, Mail Reader opens with the message ready and you press Send."_qs;
        QTest::newRow("SMS, an app of unknown name")
            << Channel::messages << QString()
            << u"At the time, SMS opens with the message ready and you press Send."_qs;
        QTest::newRow("another app has no link")
            << Channel::other << u"-"_qs
            << u"At the time, the message is copied and you get a notice: paste it into "
               "Instagram, TikTok, YouTube or any app and post it."_qs;
    }

    void deliverySentenceSaysWhatOpensTheLink()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, handler);
        QFETCH(QString, sentence);
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        m.channel = channel;
        Open e(m);
        // The window asked with every scheme opened; the desktop changes, then the channel.
        e.f.desktop.handler = handler == u"-" ? std::nullopt : std::optional<QString>(handler);
        auto* picker = e.get<QComboBox>(u"channelPicker"_qs);
        // A combo box reports a change only when its index really changes, so the test goes to
        // entry 0 and back to make the window ask the desktop again. This needs a channel that is
        // not itself at entry 0, where the sentence is hidden.
        const int index = picker->currentIndex();
        picker->setCurrentIndex(0);
        QVERIFY(!e.get(u"deliverySentence"_qs)->isVisibleTo(e.window.editor()));
        picker->setCurrentIndex(index);
        // The detour over entry 0 changed the stored channel too; this shows that it came back.
        QCOMPARE(e.message().channel, channel);
        QVERIFY(e.get(u"deliverySentence"_qs)->isVisibleTo(e.window.editor()));
        QCOMPARE(e.get<QLabel>(u"deliverySentence"_qs)->text(), sentence);
    }

    // A weekly start off its days says so, and the button moves it to the next chosen day.
    void weeklyStartMovesToAChosenDay()
    {
        // 5 March 2025 is a Wednesday; Monday and Thursday are chosen.
        PlannedMessage m =
            UiFixture::message(u"Standup"_qs, Support::wall(Calendar::current(), 2025, 3, 5, 9, 30),
                               Repeat::weekly({2, 5}));
        Open open(m);
        // The same label is read again after the click, so the test relies on the rows being
        // refilled in place and not created anew.
        auto* first = open.get<QLabel>(u"nextTime0"_qs);
        QVERIFY(first->text().contains(u"the start, not a Monday or Thursday"_qs));
        // Rows count from 0, so this is the fifth time listed.
        QVERIFY(open.get<QLabel>(u"nextTime4"_qs)->isVisibleTo(open.window.editor()));
        auto* move = open.get<QPushButton>(u"startOnChosenDay"_qs);
        QVERIFY(move->isVisibleTo(open.window.editor()));

        move->click();
        // From Wednesday the 5th the next chosen day is Thursday the 6th, not Monday the 10th, and
        // the time of day stays 9:30.
        QCOMPARE(open.message().start, open.f.at(6, 9, 30));
        QVERIFY(!move->isVisibleTo(open.window.editor()));
        QVERIFY(!first->text().contains(u"the start"_qs));
    }

    // The list follows the fields as they change, and a paused message lists from its start.
    void listFollowsTheFields()
    {
        // 31 January, already past on 3 March: February and March come from the rule.
        PlannedMessage m =
            UiFixture::message(u"Rent"_qs, Support::wall(Calendar::current(), 2025, 1, 31, 9));
        Open open(m);
        // A single send in the past has no time to come. shownTexts gives an empty list whether
        // the row is hidden or absent, while get would abort on an absent one.
        QCOMPARE(open.shownTexts(u"nextTime0"_qs).size(), 0);
        QVERIFY(open.get<QLabel>(u"nextTimesEmpty"_qs)->isVisibleTo(open.window.editor()));

        open.get<QComboBox>(u"repeatPicker"_qs)->setCurrentIndex(RepeatChoice::everyMonth);
        QCOMPARE(open.message().rule, Repeat::monthly());
        // On 3 March the start of 31 January is over, so the first row is 31 March and the remark
        // about April falls to the second.
        QVERIFY(open.get<QLabel>(u"nextTime0"_qs)->text().contains(u"Mar 31, 2025"_qs));
        QVERIFY(open.get<QLabel>(u"nextTime1"_qs)->text().contains(u"(April has no 31st)"_qs));

        // Changes the store directly, past the editor's fields, so the list has to follow the
        // store as well. The copy keeps its id and the monthly rule set above; only the pause
        // differs.
        open.f.planner.store().setMessages({[&] {
            PlannedMessage paused = open.message();
            paused.paused = true;
            return paused;
        }()});
        // The rows now begin at the start itself although it is past, which moves the remark about
        // February into the second row.
        QVERIFY(open.get<QLabel>(u"nextTime0"_qs)->text().contains(u"Jan 31, 2025"_qs));
        QVERIFY(open.get<QLabel>(u"nextTime1"_qs)->text().contains(u"(February has no 31st)"_qs));
    }

    // The preview shows each person's text on WhatsApp and one shared text for an e-mail.
    void previewPerRecipient()
    {
        PlannedMessage m =
            UiFixture::message(u"Hi"_qs, Support::wall(Calendar::current(), 2025, 3, 6, 9));
        // 6 March 2025 is a Thursday, which is what {day} becomes below.
        m.text = u"Hello {first}, see you {day}"_qs;
        Recipient nameless;
        nameless.address = u"+31 6 9999 0000"_qs;
        // The fixture's message already has Ann as its recipient, so this one comes second in the
        // previews.
        m.recipients.append(nameless);
        Open open(m);
        auto* toggle = open.get<QToolButton>(u"previewToggle"_qs);
        QVERIFY(!open.get(u"filledPreview"_qs)->isVisibleTo(open.window.editor()));

        toggle->click();
        // An empty name leaves the text around it as it is, hence the space before the comma. Two
        // previews give one note, since only the second lacks a name.
        QCOMPARE(open.shownTexts(u"previewText"_qs),
                 (QStringList{u"Hello Ann, see you Thursday"_qs, u"Hello , see you Thursday"_qs}));
        QCOMPARE(open.shownTexts(u"previewNote"_qs),
                 QStringList{u"{first} stays empty: this recipient has no name."_qs});

        // It follows the fields: a change of channel turns it into one text for both.
        open.get<QComboBox>(u"channelPicker"_qs)->setCurrentIndex(4);
        QCOMPARE(open.message().channel, Channel::email);
        // The shared text is filled with the first recipient's name.
        QCOMPARE(open.shownTexts(u"previewText"_qs),
                 QStringList{u"Hello Ann, see you Thursday"_qs});
        QVERIFY(
            open.shownTexts(u"previewNote"_qs)
                .contains(u"E-mail hands one text to everyone: they all get the same text."_qs));

        toggle->click();
        QVERIFY(!open.get(u"filledPreview"_qs)->isVisibleTo(open.window.editor()));
    }

    // Find narrows the list by title, recipient name or address and text, ignoring case.
    void findFiltersTheList()
    {
        UiFixture f;
        QList<PlannedMessage> messages;
        for (const char* title : {"Rent", "Birthday", "Standup"})
            messages.append(UiFixture::message(QString::fromLatin1(title), f.at(5, 9)));
        // Each message gets one trait of its own in a different field, so that every search below
        // can match exactly one of them.
        messages[1].recipients[0].name = u"Zoë"_qs;
        messages[2].text = u"Standup in 15 minutes"_qs;
        messages[0].recipients[0].address = u"+44 20 7946"_qs;
        f.setMessages(messages);
        MainWindow window(f.planner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* find = window.findChild<QLineEdit*>(u"findField"_qs);
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find->hasFocus());

        // Reads the model afresh at each call. Rows without an id hold no message and are skipped,
        // and sorting makes the result independent of the list's order.
        const auto shown = [&] {
            QStringList titles;
            for (int row = 0; row < window.model()->rowCount(); ++row) {
                if (window.model()->idAt(row))
                    titles.append(window.model()->messageAt(row).title);
            }
            titles.sort();
            return titles;
        };
        QTest::keyClicks(find, u"zo"_qs);
        QCOMPARE(shown(), QStringList{u"Birthday"_qs});
        // setText replaces the whole search, so each one starts from the full list and does not
        // narrow the one before.
        find->setText(u"MINUTES"_qs);
        QCOMPARE(shown(), QStringList{u"Standup"_qs});
        find->setText(u"7946"_qs);
        QCOMPARE(shown(), QStringList{u"Rent"_qs});
        find->setText(u"ren"_qs);
        QCOMPARE(shown(), QStringList{u"Rent"_qs});
        find->clear();
        QCOMPARE(shown().size(), 3);
    }

    // In the find field Down goes into the results, Enter opens the first and Escape clears.
    void findByKeys()
    {
        UiFixture f;
        auto rent = UiFixture::message(u"Rent"_qs, f.at(5, 9));
        auto gym = UiFixture::message(u"Gym"_qs, f.at(4, 9));
        auto garden = UiFixture::message(u"Garden"_qs, f.at(6, 9));
        f.setMessages({rent, gym, garden});
        MainWindow window(f.planner);
        window.show();
        // Waits for an active window and not just an exposed one, because
        // QApplication::focusWidget() is null while no window of the app is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* find = window.findChild<QLineEdit*>(u"findField"_qs);
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(find, u"g"_qs);

        // The letter g leaves Gym, due on the 4th, above Garden, due on the 6th; Down moves the
        // focus and picks the upper one in the same step.
        QTest::keyClick(find, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(window.pick(), gym.id);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(window.pick(), garden.id);

        find->setFocus();
        find->setText(u"gard"_qs);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(window.pick(), garden.id);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"titleField"_qs);

        find->setFocus();
        // Escape works in two steps: with text in the field it clears the text and keeps the
        // focus, and in an empty field it passes the focus to the list.
        QTest::keyClick(find, Qt::Key_Escape);
        QCOMPARE(find->text(), QString());
        // Rent did not match "gard", so having a row again shows that the filter is gone and not
        // just the text.
        QVERIFY(window.model()->rowOf(rent.id) >= 0);
        QCOMPARE(QApplication::focusWidget(), find);
        QTest::keyClick(find, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // Ctrl+D and the row's menu copy the picked message as a paused, never-sent copy, and pick it.
    void duplicate()
    {
        UiFixture f;
        PlannedMessage m = UiFixture::message(u"Rent"_qs, f.at(5, 9), Repeat::monthly());
        // Set so that the empty lastSent of the copy below shows a reset and not a value that was
        // never there.
        m.lastSent = f.at(1, 9);
        f.setMessages({m});
        MainWindow window(f.planner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setPick(m.id);
        QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);

        const QList<PlannedMessage>& messages = f.planner.store().messages();
        QCOMPARE(messages.size(), 2);
        // Taken by value, because four of its fields are overwritten below.
        PlannedMessage copy = messages[1];
        QVERIFY(copy.id != m.id);
        QCOMPARE(window.pick(), copy.id);
        QCOMPARE(copy.title, u"Rent (copy)"_qs);
        QCOMPARE(copy.lastSent, std::nullopt);
        QVERIFY(copy.paused);
        // Once the four fields meant to differ are set back, comparing the whole message catches
        // any other field that the duplication lost or changed.
        copy.id = m.id;
        copy.title = m.title;
        copy.lastSent = m.lastSent;
        copy.paused = m.paused;
        QCOMPARE(copy, m);

        // The row's menu: its first item duplicates, the second resumes the paused copy.
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        // The menu is opened on the original, which is not paused, so its second item reads Pause.
        const QRect row = list->visualRect(window.model()->index(window.model()->rowOf(m.id)));
        // Queued before the signal goes out, because the checks after the signal need this to have
        // run already: it runs in the event loop that the open menu keeps going, and closing the
        // menu lets the signal return.
        QTimer::singleShot(0, &window, [&] {
            auto* menu = window.findChild<QMenu*>(u"rowMenu"_qs);
            QVERIFY(menu);
            QCOMPARE(menu->actions().value(1)->text(), u"Pause"_qs);
            menu->actions().value(0)->trigger();
            menu->close();
        });
        Q_EMIT list->customContextMenuRequested(row.center());
        QCOMPARE(f.planner.store().messages().size(), 3);
        // A second copy gets the same title as the first; no number is added.
        QCOMPARE(f.planner.store().messages()[2].title, u"Rent (copy)"_qs);
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPlanningAids)
#include "test_planning_aids.moc"
