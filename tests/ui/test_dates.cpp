// Dates as people read and type them: one short form for the list, the field and the history,
// in the locale's own order; and a date typed the way it is written.
#include "model/DisplayText.h"
#include "support/UiFixture.h"
#include "support/Wall.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorStartPicker.h"
#include "ui/history/HistoryModel.h"
#include "ui/list/MessageListModel.h"
#include "ui/window/MainWindow.h"

#include <QListView>
#include <QTest>

class TestDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 5 June 2027 is not 6 May in any of them, and the year is never cut short.
    void shortFormFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("en_US") << u"en_US"_qs << u"6/5/2027 9:05\u202FAM"_qs;
        QTest::newRow("en_GB") << u"en_GB"_qs << u"05/06/2027 09:05"_qs;
        QTest::newRow("de_DE") << u"de_DE"_qs << u"05.06.2027 09:05"_qs;
        QTest::newRow("nl_NL") << u"nl_NL"_qs << u"05-06-2027 09:05"_qs;
    }
    void shortFormFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, written);
        const Calendar calendar =
            Support::calendar("Europe/Amsterdam", locale.toStdString().c_str());
        const QString shown =
            DisplayText::shortForm(Support::wall(calendar, 2027, 6, 5, 9, 5), calendar);
        // The space before AM is a narrow one in recent locale data, a plain one in older.
        QCOMPARE(QString(shown).replace(u'\u202F', u' '),
                 QString(written).replace(u'\u202F', u' '));
    }

    // The list, the editor's field and the history write one date the same way.
    void oneFormInTheWindow()
    {
        UiFixture f;
        const Instant at = Support::wall(f.calendar, 2027, 6, 5, 9, 0);
        const PlannedMessage message = UiFixture::message(u"Rent"_qs, at);
        f.setMessages({message});
        LogEntry entry;
        entry.at = at;
        entry.title = u"Rent"_qs;
        entry.ok = true;
        f.store().setLog({entry});
        MainWindow window(f.planner);
        window.show();
        window.setPick(message.id);

        const QString field = window.editor()->findChild<QDateTimeEdit*>(u"startPicker"_qs)->text();
        QCOMPARE(field, DisplayText::shortForm(at, f.calendar));
        auto* list = window.findChild<QListView*>();
        QVERIFY(list);
        QString subtitle;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            subtitle +=
                list->model()->index(row, 0).data(MessageListModel::SubtitleRole).toString();
        QVERIFY2(subtitle.contains(field), qPrintable(subtitle + u" / "_qs + field));
        const HistoryModel history(f.store());
        QCOMPARE(history.index(0).data(HistoryModel::TimeRole).toString(), field);
    }

    // Typed as people write dates: the separator after a part that moved on by itself is the
    // one between the parts, not a jump over the next part.
    void typedAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("picked");
        const auto at = [](int y, int m, int d, int h, int min) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
        };
        QTest::newRow("two-digit month and noon")
            << u"12/22/2026 12:00p"_qs << at(2026, 12, 22, 12, 0);
        QTest::newRow("one-digit month and day") << u"5/6/2027 9:05a"_qs << at(2027, 5, 6, 9, 5);
        QTest::newRow("a month that may grow") << u"1/2/2027 7:30p"_qs << at(2027, 1, 2, 19, 30);
        QTest::newRow("leading zeros") << u"03/04/2028 11:45a"_qs << at(2028, 3, 4, 11, 45);
    }
    void typedAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, picked);
        QLocale::setDefault(QLocale(u"en_US"_qs));
        EditorStartPicker picker;
        QLocale::setDefault(QLocale::c());
        picker.setDateTime(QDateTime(QDate(2025, 3, 3), QTime(10, 0), Qt::UTC));
        picker.show();
        picker.setFocus();
        picker.setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClicks(&picker, typed);
        QCOMPARE(picker.dateTime(), picked);
    }
};

QTEST_MAIN(TestDates)
#include "test_dates.moc"
