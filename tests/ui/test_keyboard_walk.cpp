#include "support/UiFixture.h"
#include "ui/editor/Editor.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"
#include "ui/window/UndoBar.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    return focused() ? focused()->objectName() : QString();
}

// Presses Tab until the focus is on the widget of that name; false when it never comes.
bool tabTo(QWidget* window, const QString& name)
{
    for (int presses = 0; presses < 60; ++presses) {
        if (focusedName() == name)
            return true;
        QTest::keyClick(focused() ? focused() : window, Qt::Key_Tab);
    }
    return focusedName() == name;
}

} // namespace

// A message created, edited, sent and deleted with the keyboard alone.
class TestKeyboardWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createEditSendAndDelete()
    {
        UiFixture f;
        f.setMessages({UiFixture::message(u"Earlier"_qs, f.at(4, 9))});
        MainWindow window(f.planner);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* list = window.findChild<QListView*>(u"messageList"_qs);

        // Create: Ctrl+N opens a new message; the title is typed over the suggested one, which
        // is selected.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.store().messages().size(), 2);
        const QUuid id = f.store().messages().constLast().id;
        QCOMPARE(focusedName(), u"titleField"_qs);
        QTest::keyClicks(focused(), u"Plants"_qs);

        // Tab to the channel, pick Telegram by its first letter, Tab on to the text.
        QVERIFY2(tabTo(&window, u"channelPicker"_qs), qPrintable(focusedName()));
        QTest::keyClick(focused(), Qt::Key_T);
        QCOMPARE(window.editor()->findChild<QComboBox*>(u"channelPicker"_qs)->currentText(),
                 u"Telegram"_qs);
        QVERIFY2(tabTo(&window, u"textField"_qs), qPrintable(focusedName()));
        QTest::keyClicks(focused(), u"Water them"_qs);
        // Ctrl+Z in the field takes back the whole typing, one step; Ctrl+Shift+Z brings it.
        QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.store().messages().constLast().text, QString());
        QCOMPARE(f.store().messages().constLast().channel, Channel::telegram);
        QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        const PlannedMessage* typed = &f.store().messages().constLast();
        QCOMPARE(typed->title, u"Plants"_qs);
        QCOMPARE(typed->channel, Channel::telegram);
        QCOMPARE(typed->text, u"Water them"_qs);

        // Save: the focus goes to the list, where the message stays picked and current; Enter
        // puts the focus back in its editor.
        QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(focused(), list);
        QCOMPARE(window.pick(), id);
        QCOMPARE(list->currentIndex().row(), window.model()->rowOf(id));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(focusedName(), u"titleField"_qs);

        // Send now, reached by Tab and pressed with Space: Telegram is handed over by a link.
        QVERIFY2(tabTo(&window, u"sendNowButton"_qs), qPrintable(focusedName()));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(f.desktop.links.size(), 1);
        QCOMPARE(f.desktop.links[0].scheme(), u"tg"_qs);
        QCOMPARE(f.store().log().size(), 1);

        // Escape leaves the editor for the list, the message still picked; Delete there deletes
        // it, Ctrl+Z brings it back.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(focused(), list);
        QCOMPARE(window.pick(), id);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f.store().messages().size(), 1);
        QVERIFY(window.undoBar()->isVisible());
        QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.store().messages().size(), 2);
        QCOMPARE(f.store().messages().constLast().title, u"Plants"_qs);
        QCOMPARE(f.store().log().size(), 1);
    }
};

QTEST_MAIN(TestKeyboardWalk)
#include "test_keyboard_walk.moc"
