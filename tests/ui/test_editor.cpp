/*
 * Drives the message editor inside a real MainWindow and compares its widgets with what the plan
 * store holds after each action. Editing stores the messages, shows the window and picks or adds
 * one, which is what creates the editor; widgets are then looked up by object name. Edits go from
 * a widget through the editor into the store, so message() reads the result back from there, and
 * signal spies on the store count the writes. Work that finishes in the event loop is awaited with
 * the QTRY macros.
 */
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorRecipientList.h"
#include "ui/editor/RecipientFold.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A missing name ends the run through qFatal, so callers use the result without a null check. The
// search covers the whole subtree, so a name that recurs in each recipient row has to be looked up
// from that row, not from the editor.
template <typename Widget = QWidget> Widget* find(const QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget named %s", name);
    return widget;
}

// Rows that are folded away or filtered out are still children of the editor, so the hidden ones
// are skipped here. isHidden() looks at the row's own state, not at that of its parents.
QList<QWidget*> rows(const Editor* editor)
{
    QList<QWidget*> visible;
    for (QWidget* row : editor->findChildren<QWidget*>(u"recipientRow"_qs)) {
        if (!row->isHidden())
            visible.append(row);
    }
    return visible;
}

// A window showing one message in its editor.
struct Editing {
    // Declared before the window, which is built over this planner and so must be destroyed first.
    // The tests' own fixture next to an Editing only supplies times and the calendar; the plan
    // being edited is this one.
    UiFixture f;
    MainWindow window{f.planner};
    // The editor as it was on construction. It stays the same when the pick moves from one message
    // to another, but not once the pick has been cleared; after that, tests ask the window for its
    // editor again.
    Editor* editor = nullptr;

    // With isNew the list may be empty, because add() puts a new message in the plan and opens it.
    // Without it the list needs at least one message, since the first is picked by its id.
    explicit Editing(QList<PlannedMessage> messages, bool isNew = false)
    {
        f.setMessages(messages);
        window.resize(1000, 900);
        window.show();
        if (isNew) {
            window.add();
        } else {
            window.setPick(messages.constFirst().id);
        }
        editor = window.editor();
    }

    // Looks the message up in the plan at each call, so a test sees what the editor has stored and
    // not merely what its widgets show.
    const PlannedMessage& message() const
    {
        for (const PlannedMessage& m : f.planner.store().messages()) {
            if (m.id == editor->messageId())
                return m;
        }
        qFatal("the edited message is gone");
    }
    template <typename Widget = QWidget> Widget* get(const char* name) const
    {
        return find<Widget>(editor, name);
    }
    // Asks whether the widget would be seen if the editor were, so the answer does not depend on
    // the state of the window around it.
    bool shown(const char* name) const { return get(name)->isVisibleTo(editor); }
};

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for the slot it is named after.
class TestEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readyHintsAndButtons_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<QString>("text");
        // An empty hint means that the label must be hidden, not shown blank. Save and send have a
        // column each because the same text can allow one and not the other.
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("send");
        const QString person = u"Each person needs a number with country code; each group needs "
                               "its name."_qs;
        QTest::newRow("whatsapp ready") << Channel::whatsapp << u"+31 6-12 345"_qs << false
                                        << u"Hi"_qs << QString() << true << true;
        // Counting digits alone, the number in the row above has eight and is ready, while this
        // one has six and is refused.
        QTest::newRow("whatsapp 7 digits") << Channel::whatsapp << u"+31 6-12 3"_qs << false
                                           << u"Hi"_qs << person << false << false;
        // Being a group does not excuse a missing number on this channel, so the hint is the same
        // as for a person.
        QTest::newRow("sms group without number")
            << Channel::messages << QString() << true << u"Hi"_qs << person << false << false;
        QTest::newRow("mail without @") << Channel::email << u"ann"_qs << false << u"Hi"_qs
                                        << u"Each address needs an @."_qs << false << false;
        QTest::newRow("mail ready")
            << Channel::email << u"a@"_qs << false << u"Hi"_qs << QString() << true << true;
        // No hint is due here, yet the buttons differ: two spaces are enough for Send now but not
        // for Save. The empty text in the next row disables both.
        QTest::newRow("white space text")
            << Channel::telegram << QString() << false << u"  "_qs << QString() << false << true;
        QTest::newRow("empty text")
            << Channel::other << QString() << false << QString() << QString() << false << false;
    }

    // Puts the row's values into the message before the window opens, so the hint and the buttons
    // are checked as the editor works them out on loading, with no edit made.
    void readyHintsAndButtons()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, address);
        QFETCH(bool, isGroup);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(bool, save);
        QFETCH(bool, send);
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        m.channel = channel;
        m.recipients[0].address = address;
        m.recipients[0].isGroup = isGroup;
        m.text = text;
        Editing e({m});
        QCOMPARE(e.shown("readyHint"), !hint.isEmpty());
        if (!hint.isEmpty())
            QCOMPARE(e.get<QLabel>("readyHint")->text(), hint);
        // What Apply change would do, were a change of the time held.
        QCOMPARE(e.get<QPushButton>("saveButton")->isEnabled(), save);
        QCOMPARE(e.get<QPushButton>("sendNowButton")->isEnabled(), send);
        // The message was picked, not added, so it is not treated as new: no hint for new
        // messages, and a button that reads Delete where a new message has Cancel.
        QVERIFY(!e.shown("newHint"));
        QCOMPARE(e.get<QPushButton>("deleteButton")->text(), u"Delete"_qs);
    }

    void everyKeystrokeIsOneAssignment()
    {
        UiFixture f;
        Editing e({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        // Made once the message is stored and picked, so that only typing is counted: the two
        // characters in the text give 2 writes, and the one in the title makes 3.
        QSignalSpy writes(&e.f.store(), &PlanStore::messagesChanged);
        auto* text = e.get<QPlainTextEdit>("textField");
        text->setFocus();
        // The keys go in where the cursor is, and the comparison below expects them after the
        // existing text.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, u"!?"_qs);
        QCOMPARE(writes.count(), 2);
        QCOMPARE(e.message().text, u"Hello {first}!?"_qs);
        QTest::keyClicks(e.get<QLineEdit>("titleField"), u"X"_qs);
        QCOMPARE(e.message().title, u"AnnX"_qs);
        QCOMPARE(writes.count(), 3);
        // The sidebar follows at once.
        const MessageListModel& model = *e.window.model();
        QCOMPARE(model.index(model.rowOf(e.message().id)).data().toString(), u"AnnX"_qs);
    }

    // Follows one new message until it is saved. Save stays disabled until there is an address and
    // a text, and after saving the same id is still picked but no longer listed as new.
    void saveNewSwitchesItOn()
    {
        UiFixture f;
        Editing e({}, true);
        const QUuid id = e.editor->messageId();
        QVERIFY(e.shown("newHint"));
        QCOMPARE(e.get<QPushButton>("saveButton")->text(), u"Save message"_qs);
        QCOMPARE(e.editor->saveAction()->text(), u"Save message"_qs);
        QCOMPARE(e.editor->saveAction()->toolTip(), u"Save this message (Ctrl+S)"_qs);
        QCOMPARE(e.get<QPushButton>("deleteButton")->text(), u"Cancel"_qs);
        QVERIFY(!e.get<QPushButton>("saveButton")->isEnabled());

        e.get<QLineEdit>("recipientAddress")->setText(u"+31 612345678"_qs);
        e.get<QPlainTextEdit>("textField")->setPlainText(u"Hi"_qs);
        // A shortcut fires only in an active window, and the window system may activate it some
        // time after show(). Without this wait the key sequence could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        QTest::keySequence(&e.window, QKeySequence::Save);
        // It stays picked, now a saved message.
        QCOMPARE(e.window.pick(), id);
        QVERIFY(e.window.newIds().isEmpty());
        QVERIFY(e.shown("doneButton"));
        QVERIFY(!e.shown("saveButton"));
        // The plan began empty, so its first message can only be the one just added.
        const PlannedMessage& saved = e.f.store().messages().constFirst();
        QCOMPARE(saved.id, id);
        QVERIFY(!saved.paused);
    }

    // A saved message's changes are in the plan as they are made: its editor offers Done, not
    // Save, and a quiet mark says so, unless the plan file cannot be written.
    void aSavedMessageSaysItsChangesAreSaved()
    {
        UiFixture f;
        QTemporaryDir root;
        const QString data = root.filePath(u"data"_qs);
        // A second planner with its own data folder inside the temporary one, so the test can
        // delete and restore that folder. It shares the platform of f, which is declared first and
        // therefore outlives it.
        Planner planner(f.planner.platform(), data);
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        // Paused from the start, so that the last checks can show that Done does not switch a
        // message on.
        m.paused = true;
        planner.store().setMessages({m});
        MainWindow window(planner);
        window.show();
        window.setPick(m.id);
        Editor* editor = window.editor();
        const auto visible = [&](const char* name) {
            return find(editor, name)->isVisibleTo(editor);
        };
        QVERIFY(!visible("saveButton"));
        QVERIFY(!editor->saveAction()->isVisible());
        QVERIFY(visible("doneButton"));
        QVERIFY(visible("savedMark"));
        QCOMPARE(find<QLabel>(editor, "savedMark")->text(), u"Saved"_qs);

        // With the folder gone, the write caused by the next keystroke fails and the mark changes.
        // Once mkpath() has restored it, another keystroke writes successfully. The character
        // typed in between is not lost: the title ends as Ann!?.
        QVERIFY(QDir(data).removeRecursively());
        QTest::keyClicks(find(editor, "titleField"), u"!"_qs);
        QCOMPARE(find<QLabel>(editor, "savedMark")->text(), u"Not saved"_qs);
        QVERIFY(QDir().mkpath(data));
        QTest::keyClicks(find(editor, "titleField"), u"?"_qs);
        QCOMPARE(find<QLabel>(editor, "savedMark")->text(), u"Saved"_qs);

        find<QPushButton>(editor, "doneButton")->click();
        QCOMPARE(planner.store().messages().constFirst().title, u"Ann!?"_qs);
        QVERIFY(planner.store().messages().constFirst().paused);
        QCOMPARE(window.pick(), m.id);
    }

    void cancelAndDeleteRemoveAtOnce()
    {
        UiFixture f;
        auto kept = UiFixture::message(u"Kept"_qs, f.at(4, 9));
        Editing e({kept}, true);
        // A new message is in the plan from the moment it is added, so the kept one and the new
        // one make 2 before anything is saved.
        QCOMPARE(e.f.store().messages().size(), 2);
        e.get<QPushButton>("deleteButton")->click();
        QCOMPARE(e.f.store().messages().size(), 1);
        QVERIFY(e.window.newIds().isEmpty());
        QCOMPARE(e.window.pick(), std::nullopt);

        // Cancelling cleared the pick and with it the editor, so the next lookup goes through the
        // window and not through e.editor.
        e.window.setPick(kept.id);
        find<QPushButton>(e.window.editor(), "deleteButton")->click();
        QVERIFY(e.f.store().messages().isEmpty());
        QVERIFY(!e.window.editor());
    }

    // The interval survives a change of message, not a closed editor.
    void everyNSurvivesAChangeOfMessage()
    {
        UiFixture f;
        auto five = UiFixture::message(u"Five"_qs, f.at(4, 9), Repeat::everyDays(5));
        auto once = UiFixture::message(u"Once"_qs, f.at(4, 10));
        Editing e({five, once});
        QCOMPARE(e.get<QLabel>("stepperLabel")->text(), u"Every 5 days"_qs);
        e.window.setPick(once.id);
        QCOMPARE(e.window.editor(), e.editor);
        QCOMPARE(e.get<QComboBox>("repeatPicker")->currentText(), u"Once"_qs);
        QVERIFY(!e.shown("everyNStepper"));
        // Index 2 repeats every so many days. The editor is still the one that showed the five-day
        // message, so it offers 5 to a message that had no interval of its own.
        e.get<QComboBox>("repeatPicker")->setCurrentIndex(2);
        QCOMPARE(e.message().rule, Repeat::everyDays(5));

        // Takes the message off its five-day rule first. Otherwise the new editor would read the 5
        // from the message, and the last check could not tell whether the interval had been
        // forgotten and started at 2.
        e.get<QComboBox>("repeatPicker")->setCurrentIndex(0);
        e.window.setPick(std::nullopt);
        e.window.setPick(once.id);
        Editor* fresh = e.window.editor();
        QVERIFY(fresh != e.editor);
        find<QComboBox>(fresh, "repeatPicker")->setCurrentIndex(2);
        QCOMPARE(e.f.store().messages()[1].rule, Repeat::everyDays(2));
    }

    void outOfRangeIntervalIsShownAsItIs()
    {
        UiFixture f;
        auto m = UiFixture::message(u"One"_qs, f.at(4, 9), Repeat::everyDays(1));
        f.setMessages({m});
        MainWindow window(f.planner);
        // Made before the message is picked, so that a write caused merely by opening it would be
        // counted. An interval of 1 has to be shown without being corrected; only the step up to 2
        // may write.
        QSignalSpy writes(&f.store(), &PlanStore::messagesChanged);
        window.setPick(m.id);
        QCOMPARE(find<QLabel>(window.editor(), "stepperLabel")->text(), u"Every 1 day"_qs);
        QCOMPARE(writes.count(), 0);
        find<QToolButton>(window.editor(), "stepUp")->click();
        QCOMPARE(f.store().messages()[0].rule, Repeat::everyDays(2));
        QCOMPARE(writes.count(), 1);
    }

    // Days are numbered from Sunday as 1, so weekday2 is Monday and weekday6 is Friday. Each
    // button adds or removes its own day: the rule goes from no days to {2, 6} and then to {6}.
    void weekdays()
    {
        UiFixture f;
        Editing e({UiFixture::message(u"Week"_qs, f.at(4, 9), Repeat::weekly({}))});
        QCOMPARE(e.get<QComboBox>("repeatPicker")->currentText(), u"Every week"_qs);
        QStringList labels;
        for (int day = 1; day <= 7; ++day) {
            auto* toggle = e.get<QToolButton>(qPrintable(u"weekday%1"_qs.arg(day)));
            QVERIFY(!toggle->isChecked());
            labels << toggle->text();
        }
        QCOMPARE(labels,
                 (QStringList{u"S"_qs, u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs}));
        // A weekly rule with no day chosen does not hold Save back.
        QVERIFY(e.get<QPushButton>("saveButton")->isEnabled());
        e.get<QToolButton>("weekday2")->click();
        e.get<QToolButton>("weekday6")->click();
        QCOMPARE(e.message().rule, Repeat::weekly({2, 6}));
        e.get<QToolButton>("weekday2")->click();
        QCOMPARE(e.message().rule, Repeat::weekly({6}));
    }

    void channelShapesTheForm()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9));
        // A WhatsApp group goes by its name. The fixture's number is still stored, but its field
        // is hidden and it does not make up for the cleared name, so the hint shows.
        m.recipients[0].isGroup = true;
        m.recipients[0].name.clear();
        Editing e({m});
        auto* name = e.get<QLineEdit>("recipientName");
        QCOMPARE(name->placeholderText(), u"Group name, exactly as in WhatsApp"_qs);
        QVERIFY(!e.shown("recipientAddress"));
        QVERIFY(e.shown("recipientGroup"));
        QCOMPARE(e.get<QPushButton>("addRecipient")->text(), u"Add another person or group"_qs);
        QVERIFY(!e.shown("deliverySentence") && !e.shown("subjectField"));
        QVERIFY(e.shown("readyHint"));

        auto* channel = e.get<QComboBox>("channelPicker");
        QCOMPARE(channel->count(), 6);
        channel->setCurrentIndex(4);
        QCOMPARE(e.message().channel, Channel::email);
        QCOMPARE(e.message().recipients[0].isGroup, true); // kept, only not shown
        QVERIFY(!e.shown("recipientGroup"));
        QCOMPARE(name->placeholderText(), u"Name"_qs);
        QCOMPARE(e.get<QLineEdit>("recipientAddress")->placeholderText(), u"E-mail address"_qs);
        QVERIFY(e.shown("recipientAddress"));
        QVERIFY(e.shown("subjectField"));
        QCOMPARE(e.get<QPushButton>("addRecipient")->text(), u"Add another address"_qs);
        QCOMPARE(e.get<QLabel>("deliverySentence")->text(),
                 u"At the time, E-mail opens with the message ready and you press Send."_qs);
        // The address is still the phone number from before, now judged as an e-mail address, and
        // it has no @.
        QCOMPARE(e.get<QLabel>("readyHint")->text(), u"Each address needs an @."_qs);

        channel->setCurrentIndex(2);
        QVERIFY(!e.shown("addRecipient"));
        QCOMPARE(e.get<QLineEdit>("recipientAddress")->placeholderText(),
                 u"Number with country code"_qs);

        // This channel takes no recipients, so their section disappears and the empty name that
        // made the message unready no longer counts against it.
        channel->setCurrentIndex(3);
        QVERIFY(!e.shown("recipientsSection"));
        QVERIFY(!e.shown("readyHint"));
        QVERIFY(e.get<QPushButton>("saveButton")->isEnabled());
    }

    void addAndRemoveRecipients()
    {
        UiFixture f;
        Editing e({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        QCOMPARE(rows(e.editor).size(), 1);
        // The only recipient cannot be removed, so the list never becomes empty from here. The
        // button is enabled on both rows while there are two, and disabled again when one is left.
        QVERIFY(!e.get<QToolButton>("recipientRemove")->isEnabled());
        e.get<QPushButton>("addRecipient")->click();
        QCOMPARE(e.message().recipients.size(), 2);
        QCOMPARE(rows(e.editor).size(), 2);
        for (QWidget* row : rows(e.editor))
            QVERIFY(find<QToolButton>(row, "recipientRemove")->isEnabled());

        // The id shows which recipient was removed: after the first row goes, the one at index 0
        // must carry this id.
        const QUuid second = e.message().recipients[1].id;
        find<QLineEdit>(rows(e.editor)[1], "recipientName")->setText(u"Bob"_qs);
        QCOMPARE(e.message().recipients[1].name, u"Bob"_qs);
        find<QToolButton>(rows(e.editor)[0], "recipientRemove")->click();
        // No event loop runs between the click and the checks, so pending deferred deletions are
        // delivered by hand. A row waiting to be deleted could otherwise still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(e.message().recipients.size(), 1);
        QCOMPARE(e.message().recipients[0].id, second);
        QCOMPARE(rows(e.editor).size(), 1);
        QVERIFY(!find<QToolButton>(rows(e.editor)[0], "recipientRemove")->isEnabled());
    }

    // A long list arrives over a few turns; the rows shown first are the first recipients, and
    // typing in the last one edits only it.
    void longListArrivesInTurns()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Street"_qs, f.at(4, 9));
        // Starts at 1 because the fixture's message already has Ann: 149 more make 150.
        for (int i = 1; i < 150; ++i)
            m.recipients.append(Recipient{});
        Editing e({m});
        const auto* list = e.get<EditorRecipientList>("recipientList");
        // Checked before the event loop runs again, when only the first batch of rows exists.
        // QTRY_COMPARE below runs the loop until the rest have arrived.
        QCOMPARE(list->rowCount(), EditorRecipientList::firstRows);
        QCOMPARE(find<QLineEdit>(rows(e.editor)[0], "recipientName")->text(), u"Ann"_qs);
        QTRY_COMPARE(list->rowCount(), 150);
        // rows() leaves out folded rows, so the list must be unfolded for its last row to be the
        // last recipient.
        e.get<QPushButton>("recipientFoldToggle")->click();
        QCOMPARE(rows(e.editor).size(), 150);
        QSignalSpy writes(&e.f.store(), &PlanStore::messagesChanged);
        QTest::keyClicks(find<QLineEdit>(rows(e.editor).constLast(), "recipientName"), u"Zoe"_qs);
        QCOMPARE(writes.count(), 3);
        QCOMPARE(e.message().recipients.constLast().name, u"Zoe"_qs);
        QCOMPARE(e.message().recipients[0].name, u"Ann"_qs);
    }

    // A long list says how many it holds and opens folded to its first rows; the find field shows
    // the recipients whose name or address hold what is typed, and a person added is shown.
    void aLongListIsCountedFoldedAndFound()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Street"_qs, f.at(4, 9));
        m.recipients.clear();
        for (int i = 1; i <= 300; ++i) {
            Recipient r;
            r.name = u"Person %1"_qs.arg(i);
            // Padding to four digits makes 42 end in 0042, so the search for 1000 0042 below
            // matches one address and no other.
            r.address = u"+31 6 1000 %1"_qs.arg(i, 4, 10, QLatin1Char('0'));
            m.recipients.append(r);
        }
        Editing e({m});
        QTRY_COMPARE(e.get<EditorRecipientList>("recipientList")->rowCount(), 300);
        QCOMPARE(e.get<QLabel>("recipientCount")->text(), u"300 recipients"_qs);
        QCOMPARE(rows(e.editor).size(), RecipientFold::foldedRows);
        auto* toggle = e.get<QPushButton>("recipientFoldToggle");
        QCOMPARE(toggle->text(), u"Show all"_qs);
        toggle->click();
        QCOMPARE(rows(e.editor).size(), 300);
        QCOMPARE(toggle->text(), u"Show fewer"_qs);
        // Folds the list again, so that clearing the search later has a folded list to return to.
        toggle->click();

        auto* findField = e.get<QLineEdit>("recipientFind");
        // The search ignores case, and only one of the 300 names contains this text, so a single
        // row is left. The fold button is hidden while a search is on.
        findField->setText(u"person 123"_qs);
        QCOMPARE(rows(e.editor).size(), 1);
        QCOMPARE(find<QLineEdit>(rows(e.editor)[0], "recipientName")->text(), u"Person 123"_qs);
        QVERIFY(!toggle->isVisibleTo(e.editor));
        findField->setText(u"1000 0042"_qs);
        QCOMPARE(rows(e.editor).size(), 1);
        findField->clear();
        QCOMPARE(rows(e.editor).size(), RecipientFold::foldedRows);

        // A person added to the folded list is shown, with the cursor in its name.
        e.get<QPushButton>("addRecipient")->click();
        // The focus may move only after the event loop has run, so this waits for it and does not
        // check at once.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == u"recipientName"_qs);
        QVERIFY(QApplication::focusWidget()->isVisible());
        // Adding a person unfolds the list: the 300 and the new one are shown, not just the folded
        // rows.
        QCOMPARE(rows(e.editor).size(), 301);

        // A short list shows none of it.
        e.window.setPick(std::nullopt);
        auto few = UiFixture::message(u"Few"_qs, f.at(4, 9));
        // The new list replaces the old one in the plan, so the long message is passed along with
        // the short one.
        e.f.setMessages(e.f.store().messages() + QList<PlannedMessage>{few});
        e.window.setPick(few.id);
        QVERIFY(!find(e.window.editor(), "recipientFold")->isVisibleTo(e.window.editor()));
    }

    // A WhatsApp send runs on the worker: Send now waits for it, and the editor changes nothing.
    void sendNowWaitsForTheRunningSend()
    {
        UiFixture f;
        Editing e({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        e.f.accessibility.trusted = true;
        // A copy, because message() returns a reference and comparing through it later would not
        // show a change.
        const PlannedMessage before = e.message();
        auto* send = e.get<QPushButton>("sendNowButton");
        QVERIFY(send->isEnabled());
        send->click();
        // The click only starts the send, so the planner is busy before the event loop runs again.
        // QTRY_VERIFY then runs the loop until the worker is done, and the button must come back
        // by itself.
        QVERIFY(e.f.planner.busy());
        QVERIFY(!send->isEnabled());
        QTRY_VERIFY(!e.f.planner.busy());
        QVERIFY(send->isEnabled());
        // Only the number of entries is checked, not their outcome: the fixture's accessibility
        // finds no running application to send with.
        QCOMPARE(e.f.store().log().size(), 1);
        QCOMPARE(e.message(), before);
    }

    // A Telegram message is handed to the desktop as a tg link, with no worker to wait for, so the
    // link and the log are checked right after the click. The recording desktop reports no
    // failure, which makes the entry ok.
    void sendNowHandsOver()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Plants"_qs, f.at(4, 9));
        m.channel = Channel::telegram;
        m.text = u"Water them"_qs;
        Editing e({m});
        e.get<QPushButton>("sendNowButton")->click();
        QCOMPARE(e.f.desktop.links.size(), 1);
        QCOMPARE(e.f.desktop.links[0].scheme(), u"tg"_qs);
        QCOMPARE(e.f.store().log().size(), 1);
        QVERIFY(e.f.store().log()[0].ok);
    }

    void startPickerKeepsTheWallTime()
    {
        UiFixture f;
        auto m = UiFixture::message(u"Ann"_qs, f.at(4, 9) + 17); // 09:00:17
        Editing e({m});
        auto* picker = e.get<QDateTimeEdit>("startPicker");
        // The picker shows whole minutes, so the 17 seconds in the plan do not appear in it.
        QCOMPARE(picker->dateTime().time(), QTime(9, 0));
        // The picker holds wall times marked as UTC, which has no clock changes, so it accepts
        // 02:30 on a day when the local zone skips it. The editor turns it into a real instant
        // when it is applied and shows that back as 03:00.
        picker->setDateTime(QDateTime(QDate(2025, 3, 30), QTime(2, 30), Qt::UTC));
        // Return applies the time; until then the editor may hold the change without storing it.
        QTest::keyClick(picker, Qt::Key_Return);
        // 02:30 does not exist on the spring-forward day in Amsterdam: 03:00 does.
        QCOMPARE(e.message().start, Support::wall(f.calendar, 2025, 3, 30, 3, 0, 0));
        QCOMPARE(picker->dateTime().time(), QTime(3, 0));
        picker->setDateTime(QDateTime(QDate(2025, 4, 1), QTime(18, 45), Qt::UTC));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(e.message().start, Support::wall(f.calendar, 2025, 4, 1, 18, 45, 0));
        QCOMPARE(e.get<QCheckBox>("pausedToggle")->isChecked(), false);
        e.get<QCheckBox>("pausedToggle")->click();
        QVERIFY(e.message().paused);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it, as
// the next line does.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
