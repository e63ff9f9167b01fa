/*
 * Drives the main window and the app object the way a user would and checks the result in both the
 * widgets and the stored plan. A test builds a UiFixture with a settable clock and fake desktop,
 * then puts a MainWindow on its planner, or a QuillonVantaApp on its platform and a data folder.
 * Widgets and actions are looked up by object name, so renaming one in the window breaks the
 * lookup here. The fixture is declared before the window or app because locals are destroyed in
 * reverse order, and the planner must outlive what uses it.
 */
#include "app/QuillonVantaApp.h"
#include "plan/PlanUndo.h"
#include "plan/Support.h"
#include "support/FakeDesktop.h"
#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/history/HistoryDialog.h"
#include "ui/list/MessageDelegate.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"
#include "ui/window/UndoBar.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Walks the rows by their display text, group headers included, so one comparison covers both the
// grouping and the order inside each group.
QStringList titles(const MessageListModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row).data().toString();
    return result;
}

// The darkest grey level a row is drawn with: the text of an opaque row is near black.
int darkest(const QModelIndex& index)
{
    // The palette is fixed to black on white so that the measured level does not follow the
    // desktop's theme.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 240, 48);
    option.font = QApplication::font();
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, leftover bytes could pass for dark
    // text.
    image.fill(Qt::white);
    QPainter painter(&image);
    MessageDelegate().paint(&painter, option, index);
    // Painting is ended before the pixels are read, so everything drawn has reached the image.
    painter.end();
    // Starts at white, 255, and can go down only; a row that draws nothing stays at 255. Black
    // text drawn at half opacity on white would come out near 127.
    int level = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    }
    return level;
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner ending in _data runs once per row
// of that table. There is no shared setup, so a test sees nothing of the ones before it.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyPlanAndBanner()
    {
        UiFixture f;
        MainWindow window(f.planner);
        // isVisible() is true only when the parents are shown as well. Without show(), the checks
        // for hidden widgets would pass whatever the window did.
        window.show();
        QCOMPARE(window.windowTitle(), u"Quillon Vanta"_qs);
        // The offscreen screen is 800 pixels wide: the minimum stays inside it.
        QCOMPARE(window.screen()->availableGeometry().width(), 800);
        // The full minimum is 860 x 540, see minimumWithinTheScreen(); here the width is cut to
        // the screen's 800 and the height still fits.
        QCOMPARE(window.minimumSize(), QSize(800, 540));
        auto* sidebar = window.findChild<QWidget*>(u"sidebar"_qs);
        QCOMPARE(sidebar->minimumWidth(), 250);
        QCOMPARE(window.findChild<QSplitter*>(u"splitter"_qs)->sizes().constFirst(), 290);
        QCOMPARE(window.model()->rowCount(), 0);
        QVERIFY(window.findChild<QLabel*>(u"plannedHeader"_qs)->isVisible());
        QVERIFY(window.findChild<QWidget*>(u"emptyState"_qs)->isVisible());
        QVERIFY(!window.findChild<QLabel*>(u"importNote"_qs)->isVisible());

        auto* banner = window.findChild<QWidget*>(u"permissionBanner"_qs);
        QVERIFY(banner->isVisible());
        window.findChild<QPushButton*>(u"openPermission"_qs)->click();
        QCOMPARE(f.accessibility.trustRequests, 1);
        f.accessibility.trusted = true;
        // The flag on the fake is a plain field; the tick is what gives the planner a chance to
        // read it and the window to drop the banner.
        f.planner.tick();
        QVERIFY(!banner->isVisible());

        QStringList toolbar;
        for (const char* name : {"newMessageAction", "importAction", "historyAction"})
            toolbar << window.findChild<QAction*>(QString::fromLatin1(name))->text();
        QCOMPARE(toolbar, (QStringList{u"New message"_qs, u"Import a list"_qs, u"History"_qs}));

        window.findChild<QAction*>(u"requestFeatureAction"_qs)->trigger();
        // Comparing the whole list also shows that no other link was opened earlier in the test.
        QCOMPARE(f.desktop.links, QList<QUrl>{Support::featureRequestURL()});
    }

    // Where the desktop asks before the app may type (Wayland), the window asks it when the user
    // chooses to, from the banner or the WhatsApp menu, and says what the desktop answered.
    void typingConsentAskedFromTheWindow_data()
    {
        // The rows vary what decides the two places to ask. The banner needs a group message that
        // is not paused and a consent still missing or refused; the menu entry needs just a
        // desktop that asks for consent at all.
        QTest::addColumn<TypingConsent>("before");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("bannerShown");
        QTest::addColumn<bool>("menuShown");
        QTest::addColumn<QString>("state");
        // The state stays empty because it is not compared in this row: the test returns once it
        // has seen that there is no menu entry.
        QTest::newRow("X11: no consent to ask")
            << TypingConsent::notNeeded << true << false << false << false << QString();
        QTest::newRow("Wayland, a group planned, not asked yet")
            << TypingConsent::notYet << true << false << true << true
            << u"Typing: not allowed yet"_qs;
        QTest::newRow("Wayland, refused earlier")
            << TypingConsent::refused << true << false << true << true << u"Typing: refused"_qs;
        QTest::newRow("Wayland, allowed") << TypingConsent::allowed << true << false << false
                                          << true << u"Typing: allowed while the app runs"_qs;
        // Consent is missing here too, but with no group in the plan the banner stays away and the
        // menu is the one way to ask.
        QTest::newRow("Wayland, only people planned")
            << TypingConsent::notYet << false << false << false << true
            << u"Typing: not allowed yet"_qs;
        QTest::newRow("Wayland, the group message paused")
            << TypingConsent::notYet << true << true << false << true
            << u"Typing: not allowed yet"_qs;
    }

    void typingConsentAskedFromTheWindow()
    {
        QFETCH(TypingConsent, before);
        QFETCH(bool, group);
        QFETCH(bool, paused);
        QFETCH(bool, bannerShown);
        QFETCH(bool, menuShown);
        QFETCH(QString, state);
        UiFixture f;
        // Grants the other permission in all rows, so that typing consent is what differs between
        // them.
        f.accessibility.trusted = true;
        f.accessibility.typing = before;
        PlannedMessage message = UiFixture::message(u"Family lunch"_qs, f.at(4, 12));
        // front() needs a message that already has a recipient, as the fixture's one does.
        message.recipients.front().isGroup = group;
        message.paused = paused;
        f.setMessages({message});
        // Consent and plan are set before the window is built, so the banner and menu have to be
        // right from the start, without a tick.
        MainWindow window(f.planner);
        window.show();

        auto* banner = window.findChild<QWidget*>(u"typingBanner"_qs);
        QCOMPARE(banner->isVisible(), bannerShown);
        auto* allow = window.findChild<QAction*>(u"allowTypingAction"_qs);
        // With no consent to ask for, the action does not exist at all; it is not merely disabled.
        // The code below may use the pointer only after this check and the return.
        QCOMPARE(allow != nullptr, menuShown);
        if (!menuShown)
            return;
        QCOMPARE(window.findChild<QAction*>(u"typingStateAction"_qs)->text(), state);
        QCOMPARE(allow->isEnabled(), before != TypingConsent::allowed);
        if (before == TypingConsent::allowed)
            return;

        // Asked from the banner, or from the menu where the banner does not show.
        if (bannerShown)
            window.findChild<QPushButton*>(u"allowTyping"_qs)->click();
        else
            allow->trigger();
        QCOMPARE(f.accessibility.typingAsks.size(), size_t(1));
        // The action is disabled while an answer is pending. QAction::trigger() does nothing on a
        // disabled action, which is why the second press below leaves the count at 1.
        QVERIFY(!allow->isEnabled());
        QCOMPARE(window.findChild<QAction*>(u"typingStateAction"_qs)->text(),
                 u"Typing: the desktop is asking"_qs);
        // A second press while the dialog is up asks nothing more.
        allow->trigger();
        QCOMPARE(f.accessibility.typingAsks.size(), size_t(1));

        // The fake holds the request open until it is answered here, which lets the test look at
        // the state in between.
        f.accessibility.answerTyping(TypingConsent::refused);
        QCOMPARE(window.findChild<QAction*>(u"typingStateAction"_qs)->text(),
                 u"Typing: refused"_qs);
        QVERIFY(allow->isEnabled());
        // A refusal does not change where the banner shows: it stays in the rows that had it and
        // does not appear in the others.
        QCOMPARE(banner->isVisible(), bannerShown);
        // The label's text is kept up to date even in the rows where the banner is hidden, as
        // text() does not depend on visibility.
        QVERIFY(window.findChild<QLabel*>(u"typingState"_qs)->text().contains(u"refused"_qs));

        // A refusal is not final: the action works again and leads to a second request, which is
        // allowed this time.
        allow->trigger();
        f.accessibility.answerTyping(TypingConsent::allowed);
        QCOMPARE(window.findChild<QAction*>(u"typingStateAction"_qs)->text(),
                 u"Typing: allowed while the app runs"_qs);
        QVERIFY(!allow->isEnabled());
        QVERIFY(!banner->isVisible());
        // A second window shares the answer.
        MainWindow second(f.planner);
        // This window is built after the answer came, so it must take the state from the shared
        // planner and not from a change it was told of.
        QVERIFY(!second.findChild<QAction*>(u"allowTypingAction"_qs)->isEnabled());
    }

    // The start is set ten minutes ahead and a begun minute is rounded up: a clock at 11:50 gives
    // 12:00, and the fixture's starting time gives 10:26.
    void addStartsAtTheNextWholeMinute()
    {
        UiFixture f;
        f.setMessages({UiFixture::message(u"Earlier"_qs, f.at(3, 9))});
        MainWindow window(f.planner);
        window.show();
        window.findChild<QAction*>(u"newMessageAction"_qs)->trigger();

        const auto& messages = f.store().messages();
        QCOMPARE(messages.size(), 2);
        // New messages go to the end of the store, whatever their start, so the last one is the
        // one just added.
        const PlannedMessage& added = messages.constLast();
        QCOMPARE(added.title, u"New message"_qs);
        QCOMPARE(added.start, f.at(3, 10, 26));
        QVERIFY(added.paused);
        QCOMPARE(added.channel, Channel::whatsapp);
        QCOMPARE(added.rule, Repeat::never());
        QCOMPARE(added.recipients.size(), 1);
        QVERIFY(added.recipients[0].name.isEmpty() && added.recipients[0].address.isEmpty());
        QVERIFY(!added.recipients[0].isGroup);
        QVERIFY(added.text.isEmpty() && added.subject.isEmpty() && !added.lastSent);

        QCOMPARE(window.pick(), added.id);
        // The window remembers which messages it made and has not saved.
        // closingDiscardsAnUnsavedNewMessage() shows what depends on that.
        QVERIFY(window.newIds().contains(added.id));
        QVERIFY(window.editor() && window.editor()->isVisible());
        QVERIFY(window.editor()->isNew());
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        // The row is identified by the message's id, since group headers take up rows too and a
        // row number is no index into the store.
        QCOMPARE(list->currentIndex().data(MessageListModel::IdRole).toUuid(), added.id);

        // On a whole minute already, the start is that minute.
        f.clock.set(f.at(3, 11, 50));
        // 11:50 plus ten minutes is exactly 12:00; rounding up must not push it to 12:01.
        window.add();
        QCOMPARE(f.store().messages().constLast().start, f.at(3, 12, 0));
    }

    // The fixture's clock stands on the 3rd, shortly before 10:20. Daily began on the 1st, so its
    // next time is the 3rd at 10:20, ahead of Same A at 11:00. Same B is paused and goes to its
    // own group, while Done and Gone are single messages in the past.
    void sidebarOrderSubtitlesAndOpacity()
    {
        UiFixture f;
        auto daily = UiFixture::message(u"Daily"_qs, f.at(1, 10, 20), Repeat::daily());
        auto done = UiFixture::message(u"Done"_qs, f.at(1, 8));
        auto first = UiFixture::message(u"Same A"_qs, f.at(3, 11));
        auto second = UiFixture::message(u"Same B"_qs, f.at(3, 11));
        auto gone = UiFixture::message(u"Gone"_qs, f.at(2, 8));
        second.paused = true;
        // An empty title is listed as "Untitled", so that is the name to look for below.
        second.title.clear();
        f.setMessages({done, second, daily, first, gone});

        MainWindow window(f.planner);
        // Watches the model's signals and indexes from here on and reports a broken rule as a test
        // failure. It has to exist before the tick and the edit below, which move rows.
        QAbstractItemModelTester tester(window.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        MessageListModel& model = *window.model();
        QCOMPARE(titles(model),
                 (QStringList{u"Next up"_qs, u"Daily"_qs, u"Same A"_qs, u"Paused"_qs,
                              u"Untitled"_qs, u"Finished"_qs, u"Done"_qs, u"Gone"_qs}));
        // Looks the row up anew at each use, because ticks and edits move the messages.
        const auto row = [&](const PlannedMessage& m) { return model.index(model.rowOf(m.id)); };
        QCOMPARE(row(daily).data(MessageListModel::SubtitleRole).toString(),
                 u"Next: 3/3/2025 10:20 AM \u00B7 Every day"_qs);
        QCOMPARE(row(second).data(MessageListModel::SubtitleRole).toString(),
                 u"Paused \u00B7 Next: 3/3/2025 11:00 AM \u00B7 Once"_qs);
        QCOMPARE(row(done).data(MessageListModel::SubtitleRole).toString(),
                 u"Finished \u00B7 Once"_qs);

        // 0 is black and 255 is white. The gap between the two limits leaves room for differences
        // in font rendering while still telling an opaque row from a faded one.
        QVERIFY(darkest(row(daily)) < 60);
        QVERIFY(darkest(row(second)) > 100);

        // A tick after the daily time moves it behind today's later message.
        f.clock.set(f.at(3, 10, 21));
        f.planner.tick();
        QCOMPARE(titles(model),
                 (QStringList{u"Next up"_qs, u"Same A"_qs, u"Daily"_qs, u"Paused"_qs,
                              u"Untitled"_qs, u"Finished"_qs, u"Done"_qs, u"Gone"_qs}));

        // An edit re-sorts at once, and the picked row stays selected.
        window.setPick(first.id);
        auto messages = f.store().messages();
        // Index 3 is Same A, counted in the order given to setMessages() and not in the sidebar's.
        // Moved to the 4th at 11:00, it falls behind Daily, due that day at 10:20.
        messages[3].start = f.at(4, 11);
        f.setMessages(messages);
        QCOMPARE(titles(model),
                 (QStringList{u"Next up"_qs, u"Daily"_qs, u"Same A"_qs, u"Paused"_qs,
                              u"Untitled"_qs, u"Finished"_qs, u"Done"_qs, u"Gone"_qs}));
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList{row(first)});

        // Selecting a row picks its message.
        list->selectionModel()->setCurrentIndex(row(daily), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(window.pick(), daily.id);
    }

    void launchArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The expected message by title, with " late" added for the second-named "Twice" so that
        // the two can be told apart. An empty string means no pick.
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("history");
        QTest::newRow("first in the list")
            << QStringList{u"-selectFirst"_qs} << u"Soon"_qs << false;
        // The match goes by store order: the late one is first in the store, although the other
        // "Twice" is due a day earlier and stands higher in the list.
        QTest::newRow("first by store order")
            << QStringList{u"-select"_qs, u"Twice"_qs} << u"Twice late"_qs << false;
        QTest::newRow("no such title")
            << QStringList{u"-select"_qs, u"Nobody"_qs} << QString() << false;
        // -select as the last argument has no title after it, so it is ignored and -selectFirst
        // still counts.
        QTest::newRow("select last does nothing")
            << QStringList{u"-selectFirst"_qs, u"-select"_qs} << u"Soon"_qs << false;
        QTest::newRow("only the first -select")
            << QStringList{u"-select"_qs, u"Soon"_qs, u"-select"_qs, u"Twice"_qs} << u"Soon"_qs
            << false;
        // A matching -select wins over -selectFirst, and -showLog works alongside either.
        QTest::newRow("all three")
            << QStringList{u"-selectFirst"_qs, u"-select"_qs, u"Twice"_qs, u"-showLog"_qs}
            << u"Twice late"_qs << true;
        QTest::newRow("history alone")
            << QStringList{u"app"_qs, u"-showLog"_qs} << QString() << true;
    }

    void launchArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picked);
        QFETCH(bool, history);
        UiFixture f;
        auto late = UiFixture::message(u"Twice"_qs, f.at(5, 9));
        auto soon = UiFixture::message(u"Soon"_qs, f.at(4, 9));
        auto early = UiFixture::message(u"Twice"_qs, f.at(4, 12));
        late.text = u"late"_qs;
        f.setMessages({late, soon, early});
        MainWindow window(f.planner);
        window.show();
        window.applyLaunchArguments(arguments);

        const auto& messages = f.store().messages();
        // Finds the message that the row's label stands for. A label that matches none gives
        // end(), so a new row must name a message from the plan above or be empty.
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.title + (m.text == u"late"_qs ? u" late"_qs : QString()) == picked;
        });
        // found is read only when a title is expected; for an empty one it points past the end.
        QCOMPARE(window.pick(), picked.isEmpty() ? std::nullopt : std::optional(found->id));
        QCOMPARE(window.showLog(), history);
    }

    void selectFirstOnAnEmptyPlan()
    {
        UiFixture f;
        MainWindow window(f.planner);
        window.applyLaunchArguments({u"-selectFirst"_qs});
        // With no message to pick there is no editor either, as the window has one only for a
        // single picked message.
        QCOMPARE(window.pick(), std::nullopt);
        QVERIFY(!window.editor());
    }

    void historySheet()
    {
        UiFixture f;
        MainWindow window(f.planner);
        window.show();
        window.findChild<QAction*>(u"historyAction"_qs)->trigger();
        QVERIFY(window.showLog());
        // The pointer is used only while the sheet is open; after Done, the state is asked of the
        // window instead.
        HistoryDialog* sheet = window.historyDialog();
        QCOMPARE(sheet->size(), QSize(640, 460));
        QVERIFY(sheet->isModal());
        sheet->findChild<QPushButton*>(u"doneButton"_qs)->click();
        QVERIFY(!window.showLog());
    }

    // Width and height are limited separately: 800 x 900 gives 800 x 540, cutting the width from
    // 860 and leaving the height alone.
    void minimumWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("roomy") << QSize(1920, 1080) << QSize(860, 540);
        // 1440 x 900 at 200 %: 720 x 450 device-independent pixels.
        QTest::newRow("200 % of 1440 x 900") << QSize(720, 450) << QSize(720, 450);
        QTest::newRow("narrow only") << QSize(800, 900) << QSize(800, 540);
        // A default QSize is -1 x -1. Taken as a limit it would give a negative minimum, so the
        // full size is used instead.
        QTest::newRow("no screen size") << QSize() << QSize(860, 540);
    }

    void minimumWithinTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, minimum);
        QCOMPARE(MainWindow::minimumWithin(available), minimum);
    }

    // Every command's key shows in its menu entry; the toolbar's buttons tell theirs in the
    // tooltip.
    void keysAreShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        QTest::newRow("new message") << u"newMessageAction"_qs << u"Ctrl+N"_qs;
        QTest::newRow("new window") << u"newWindowAction"_qs << u"Ctrl+Shift+N"_qs;
        QTest::newRow("import") << u"importAction"_qs << u"Ctrl+I"_qs;
        QTest::newRow("history") << u"historyAction"_qs << u"Ctrl+H"_qs;
        QTest::newRow("quit") << u"quitAction"_qs << u"Ctrl+Q"_qs;
        QTest::newRow("undo") << u"undoAction"_qs << u"Ctrl+Z"_qs;
        QTest::newRow("redo") << u"redoAction"_qs << u"Ctrl+Shift+Z"_qs;
        QTest::newRow("duplicate") << u"duplicateAction"_qs << u"Ctrl+D"_qs;
        QTest::newRow("delete") << u"deleteAction"_qs << u"Del"_qs;
        QTest::newRow("select all") << u"selectAllAction"_qs << u"Ctrl+A"_qs;
        QTest::newRow("find") << u"findAction"_qs << u"Ctrl+F"_qs;
    }

    void keysAreShown()
    {
        QFETCH(QString, action);
        QFETCH(QString, key);
        UiFixture f;
        MainWindow window(f.planner);
        auto* command = window.findChild<QAction*>(action);
        // QVERIFY leaves the test on failure, so the lines below never use a null action.
        QVERIFY(command);
        // toString() gives the portable form by default, so "Ctrl" and "Del" do not change with
        // the system's language.
        QCOMPARE(command->shortcut().toString(), key);
        bool inMenu = false;
        // An action lists the widgets it was added to, such as menus and toolbars; a single menu
        // among them is enough.
        for (QObject* widget : command->associatedObjects())
            inMenu = inMenu || qobject_cast<QMenu*>(widget);
        QVERIFY(inMenu);
        auto* toolbar = window.findChild<QToolBar*>(u"toolbar"_qs);
        // widgetForAction() gives null for a command that is not on the toolbar, and the tooltip
        // check is then skipped.
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(command)))
            QVERIFY2(button->toolTip().contains(key), qPrintable(button->toolTip()));
    }

    // Ctrl/Shift-click picks several rows; Pause and Delete act on all of them in one
    // assignment and one undo step, and the bar offers to undo the delete.
    void severalPicked()
    {
        UiFixture f;
        // The starts rise from A to C, so the list shows them in store order and the Shift-click
        // range below covers all three.
        f.setMessages({UiFixture::message(u"A"_qs, f.at(4, 9)),
                       UiFixture::message(u"B"_qs, f.at(5, 9)),
                       UiFixture::message(u"C"_qs, f.at(6, 9))});
        const QList<PlannedMessage> original = f.store().messages();
        MainWindow window(f.planner);
        window.show();
        // The clicks go to positions on the screen, which need a window that is shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListView*>(u"messageList"_qs);
        // Rows by message: the list has group headers above the messages.
        const auto click = [&](int message, Qt::KeyboardModifiers keys) {
            const int row = window.model()->rowOf(original[message].id);
            // visualRect() is in the viewport's coordinates, so the click must go to the viewport
            // and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                              list->visualRect(window.model()->index(row)).center());
        };
        click(0, Qt::NoModifier);
        QCOMPARE(window.pick(), original[0].id);
        // Shift extends the selection from A to C, making three; the Ctrl-click then takes B out
        // and leaves A and C.
        click(2, Qt::ShiftModifier);
        QCOMPARE(window.picks().size(), 3);
        click(1, Qt::ControlModifier);
        QCOMPARE(window.picks(), (QList<QUuid>{original[0].id, original[2].id}));
        // pick() holds a value only for exactly one picked message. With two, the editor goes and
        // a count takes its place.
        QCOMPARE(window.pick(), std::nullopt);
        QVERIFY(!window.editor());
        QCOMPARE(window.findChild<QLabel*>(u"selectionCount"_qs)->text(),
                 u"2 messages selected"_qs);

        // Made after the clicks, the spy counts just the changes to the store. Pausing two
        // messages must raise it by one, which shows a single assignment.
        QSignalSpy saves(&f.store(), &PlanStore::messagesChanged);
        window.findChild<QPushButton*>(u"pauseSelected"_qs)->click();
        QCOMPARE(saves.size(), 1);
        QVERIFY(f.store().messages()[0].paused && f.store().messages()[2].paused);
        QVERIFY(!f.store().messages()[1].paused);
        QCOMPARE(window.undoStack().undoName(), u"Pause"_qs);
        // The rows stay picked after the change.
        QCOMPARE(window.picks().size(), 2);

        // Delete is a key of the list, so the list needs the focus before it is pressed.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(saves.size(), 2);
        QCOMPARE(f.store().messages().size(), 1);
        QVERIFY(window.undoBar()->isVisible());
        QCOMPARE(window.undoBar()->text(), u"Deleted 2 messages."_qs);
        QVERIFY(list->hasFocus());

        // Undoes the delete alone: all three messages are back, with A and C still paused. The
        // Ctrl+Z that follows takes back the pause, and the plan equals the original.
        window.findChild<QPushButton*>(u"undoBarButton"_qs)->click();
        QVERIFY(!window.undoBar()->isVisible());
        QCOMPARE(f.store().messages().size(), 3);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.store().messages(), original);

        // Ctrl+A in the list picks every row.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        // Three and not more: the group headers are rows of the list but do not count as picked.
        QCOMPARE(window.picks().size(), 3);
    }

    // One delete by the editor's button: the bar names the message, goes after a few seconds,
    // and the focus is in the list, not on the banner.
    void deleteBarAndFocus()
    {
        UiFixture f;
        // The line break in the title checks that the bar shows it as a space and stays on one
        // line.
        PlannedMessage m = UiFixture::message(u"Line\nbreak"_qs, f.at(4, 9));
        f.setMessages({m, UiFixture::message(u"Other"_qs, f.at(5, 9))});
        MainWindow window(f.planner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setPick(m.id);
        // Opening a message changes nothing: no step.
        QVERIFY(!window.undoStack().canUndo());
        window.editor()->findChild<QPushButton*>(u"deleteButton"_qs)->click();
        UndoBar* bar = window.undoBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), u"Deleted \u201cLine break\u201d."_qs);
        QVERIFY(bar->timer().isActive());
        QCOMPARE(bar->timer().interval(), UndoBar::shownMs);
        QCOMPARE(QApplication::focusWidget(), window.findChild<QListView*>(u"messageList"_qs));
        // Called directly in place of the timer, so the test does not wait for the full time.
        bar->expire();
        QVERIFY(!bar->isVisible());
        // Only the bar has gone; the delete can still be undone from the menu.
        QCOMPARE(window.findChild<QAction*>(u"undoAction"_qs)->text(), u"Undo Delete"_qs);

        // A new message cancelled is no loss: no bar.
        window.add();
        window.editor()->findChild<QPushButton*>(u"deleteButton"_qs)->click();
        QVERIFY(!bar->isVisible());
    }

    // Several windows over one store share one undo stack.
    void windowsShareTheUndo()
    {
        UiFixture f;
        // The app gets the fixture's platform and folder but not its planner, so the plan is
        // checked through app.planner() and not f.store().
        QuillonVantaApp app(f.planner.platform(), {}, f.folder.path());
        MainWindow* one = app.openWindow();
        MainWindow* two = app.openWindow();
        one->add();
        // Compares addresses: both windows must hold the very same stack, not two with equal
        // content.
        QCOMPARE(&one->undoStack(), &two->undoStack());
        QCOMPARE(two->findChild<QAction*>(u"undoAction"_qs)->text(), u"Undo New Message"_qs);
        // Undone from the window that did not add the message, which works only with a shared
        // stack.
        two->findChild<QAction*>(u"undoAction"_qs)->trigger();
        QVERIFY(app.planner().store().messages().isEmpty());
    }

    // Each window has its own pick and unsaved set over the one store.
    void windowsShareThePlan()
    {
        UiFixture f;
        QuillonVantaApp app(f.planner.platform(), {}, f.folder.path());
        // No tray here (offscreen): closing the last window still keeps the planner running.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        MainWindow* one = app.openWindow();
        one->add();
        MainWindow* two = app.openWindow();
        // The new message under its group's header.
        QCOMPARE(two->model()->rowCount(), 2);
        QVERIFY(two->model()->idAt(1));
        // The second window sees the message in its list but takes over neither the first one's
        // pick nor its unsaved mark.
        QCOMPARE(two->pick(), std::nullopt);
        QVERIFY(two->newIds().isEmpty());
        QCOMPARE(app.windows().size(), 2);

        two->close();
        one->close();
        // Runs the event loop until the list is empty, since a closed window need not leave it at
        // once.
        QTRY_VERIFY(app.windows().isEmpty());
        // With no window left, showWindow() has to open a new one; the app object and its planner
        // lived on in between.
        app.showWindow();
        QCOMPARE(app.windows().size(), 1);
        QVERIFY(app.windows().constFirst()->isVisible());
    }

    // A new message never saved goes with the window that made it, whether the window is closed
    // or the app quits with it open; saved ones stay.
    void closingDiscardsAnUnsavedNewMessage_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close") << false;
        QTest::newRow("quit") << true;
    }

    void closingDiscardsAnUnsavedNewMessage()
    {
        QFETCH(bool, quit);
        UiFixture f;
        // Held by pointer so that the quit row can destroy the app in the middle of the test.
        auto app =
            std::make_unique<QuillonVantaApp>(f.planner.platform(), QStringList{}, f.folder.path());
        // Put straight into the store and not made by a window, so it does not count as unsaved
        // and must survive.
        app->planner().store().setMessages({UiFixture::message(u"Kept"_qs, f.at(4, 9))});
        // No window has been opened yet; newMessage() brings its own, which the close row then
        // closes.
        app->newMessage();
        QCOMPARE(app->planner().store().messages().size(), 2);
        if (quit)
            app.reset();
        else
            app->windows().constFirst()->close();
        // Read from the file because after a quit there is no store left to ask, and because the
        // discard must have reached the disk.
        QFile plan(f.folder.filePath(u"plan.json"_qs));
        QVERIFY(plan.open(QIODevice::ReadOnly));
        const QJsonArray messages =
            QJsonDocument::fromJson(plan.readAll()).object().value(u"messages"_qs).toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].toObject().value(u"title"_qs).toString(), u"Kept"_qs);
    }

    // The launch's arguments open its first window in their state; a window opened later (from
    // the tray, or a second start) opens plain.
    void launchArgumentsApplyOnce()
    {
        UiFixture f;
        // The app gets just the folder, so it finds this message through the plan file the
        // fixture's store writes there. On an empty plan -selectFirst would pick nothing and the
        // check below would fail.
        f.setMessages({UiFixture::message(u"Ann"_qs, f.at(4, 9))});
        QuillonVantaApp app(f.planner.platform(), {u"-selectFirst"_qs, u"-showLog"_qs},
                            f.folder.path());
        MainWindow* first = app.openWindow();
        QVERIFY(first->showLog());
        QVERIFY(first->pick());
        first->close();
        QTRY_VERIFY(app.windows().isEmpty());
        app.showWindow();
        MainWindow* again = app.windows().constFirst();
        QVERIFY(!again->showLog());
        QCOMPARE(again->pick(), std::nullopt);
    }

    // A save that fails shows a banner with the reason and posts one notice; the next good save
    // takes the banner away.
    void failingSavesAreShownAndNoticedOnce()
    {
        UiFixture f;
        // A folder of its own, which can be removed without touching the fixture's. It and the
        // fake desktop are declared before the app, so they outlive it.
        QTemporaryDir root;
        const QString data = root.filePath(u"data"_qs);
        Support::FakeDesktop desktop;
        QuillonVantaApp app(Platform{&f.clock, &f.accessibility, nullptr, &desktop}, {}, data);
        MainWindow* window = app.openWindow();
        auto* banner = window->findChild<QWidget*>(u"planFileBanner"_qs);
        QVERIFY(banner);
        QVERIFY(!banner->isVisible());

        // With the folder gone, saving has nowhere to put its temporary file, so both add() calls
        // below fail to save.
        QVERIFY(QDir(data).removeRecursively());
        window->add();
        window->add();
        QVERIFY(banner->isVisible());
        QCOMPARE(window->findChild<QLabel*>(u"saveProblem"_qs)->text(),
                 u"Changes cannot be saved: could not create the temporary file: No such file or "
                 "directory. They are kept while the app runs."_qs);
        // The whole filtered list is compared, so it must hold exactly one notice even though two
        // saves failed.
        QCOMPARE(desktop.calls.filter(u"notify: "_qs),
                 QStringList{u"notify: Changes cannot be saved | Changes cannot be saved: could "
                             "not create the temporary file: No such file or directory. They are "
                             "kept while the app runs."_qs});

        // Once the folder is back, the next change saves the whole plan again, which clears the
        // problem.
        QVERIFY(QDir().mkpath(data));
        window->add();
        QVERIFY(!banner->isVisible());
        // Still the one notice from before: a save that works posts none.
        QCOMPARE(desktop.calls.filter(u"notify: "_qs).size(), 1);
    }

    // A plan file that could not be read: the window says where it was kept, until dismissed.
    void anUnreadablePlanIsAnnounced()
    {
        UiFixture f;
        QTemporaryDir data;
        QFile plan(data.filePath(u"plan.json"_qs));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // JSON cut off in the middle, which no parser accepts as a whole document.
        plan.write("{\"messages\": [");
        // Closing writes out the buffered text, so the app finds it when it starts.
        plan.close();
        QuillonVantaApp app(f.planner.platform(), {}, data.path());
        MainWindow* window = app.openWindow();
        auto* banner = window->findChild<QWidget*>(u"planFileBanner"_qs);
        QVERIFY(banner->isVisible());
        const QString text = window->findChild<QLabel*>(u"keptAside"_qs)->text();
        // Only the beginning of the name is fixed; what follows the dash is left open.
        QVERIFY2(text.contains(u"\u201cplan.json.unreadable-"_qs), qPrintable(text));
        // The temporary folder may be reached through a symbolic link, so either form of its path
        // will do.
        QVERIFY2(text.contains(QDir(data.path()).canonicalPath()) || text.contains(data.path()),
                 qPrintable(text));
        // The file it names is there already, before anything was saved.
        const qsizetype from = text.indexOf(u'\u201c') + 1;
        const QString named = text.mid(from, text.indexOf(u'\u201d') - from);
        QVERIFY2(QFileInfo::exists(data.filePath(named)), qPrintable(named));
        window->findChild<QPushButton*>(u"dismissKeptAside"_qs)->click();
        QVERIFY(!banner->isVisible());
    }
};

// Supplies main() with a QApplication and runs the slots. The checks for an 800 pixel screen and
// no tray expect Qt's offscreen platform. The moc file is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
