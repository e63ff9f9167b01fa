/*
 * Checks the history sheet and its model by writing log entries into a fixture's store and reading
 * back rows, labels, symbols and the exported file. The store keeps entries oldest first and the
 * model shows them newest first, so the last entry of a log is row 0 in the expectations. Sheets
 * remember their size in settings that the whole run shares, so the slots' order matters: the
 * default size is checked before the test that leaves a sheet at another size.
 */
#include "support/UiFixture.h"
#include "ui/history/HistoryDialog.h"
#include "ui/history/HistoryModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

namespace {

LogEntry entry(Instant at, const QString& title, const QString& to, bool ok, const QString& note,
               Channel channel = Channel::whatsapp)
{
    LogEntry e;
    e.at = at;
    e.title = title;
    e.to = to;
    e.ok = ok;
    e.note = note;
    e.channel = channel;
    return e;
}

// One of each outcome, oldest first: sent, handed over, missed, and a second sent.
QList<LogEntry> mixedLog(const UiFixture& f)
{
    // The commas, quotes and line break in these texts are there for the CSV test, which needs
    // cells that must be quoted. The ok flag is true for both sent and handed over, so it can't
    // tell those two outcomes apart by itself.
    return {
        entry(f.at(3, 9), u"Birthday"_qs, u"Anna"_qs, true, u"Sent"_qs),
        entry(f.at(3, 10), u"Lunch, \"Friday\""_qs, u"Ben, Carl"_qs, true,
              u"Handed over: the message is ready in SMS. You press Send."_qs, Channel::messages),
        entry(f.at(3, 11), u"Birthday"_qs, u"Anna"_qs, false,
              u"Missed: this computer was asleep\nor the app was closed."_qs),
        entry(f.at(3, 12), u"Report"_qs, u"Team"_qs, true, u"Sent"_qs, Channel::whatsappBusiness)};
}

// Chooses by the visible text, matched whole and with case, so a renamed filter entry fails here.
// The check returns from this helper only: the box keeps its old choice and the calling test runs
// on.
void pick(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    box->setCurrentIndex(at);
}

// Reads the rows from top to bottom, so comparing the result checks their order as well as their
// content.
QStringList headings(const QAbstractItemModel& rows)
{
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out.append(rows.index(row, 0).data().toString());
    return out;
}

// The symbol's colour where it is most saturated.
QColor tint(const QModelIndex& index)
{
    const QImage image = index.data(Qt::DecorationRole).value<QIcon>().pixmap(24).toImage();
    // White has saturation 0, so the first coloured pixel replaces it. A symbol with no opaque
    // coloured pixel gives white back, whose hue is -1, and that falls outside the hue ranges the
    // tests accept.
    QColor best(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Half-transparent edge pixels are skipped, as they don't carry the symbol's full
            // colour.
            if (c.alpha() == 255 && c.hsvSaturation() > best.hsvSaturation())
                best = c;
        }
    }
    return best;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sheet's remembered size goes to a folder of this run, never the user's.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // The path counts only for settings objects created later, so it must be set before the
        // first sheet is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void empty()
    {
        UiFixture f;
        HistoryDialog sheet(f.store());
        sheet.show();
        // Holds because this slot runs before any sheet has been resized; a remembered size would
        // take the place of this one.
        QCOMPARE(sheet.size(), QSize(640, 460));
        QCOMPARE(sheet.findChild<QLabel*>(u"historyTitle"_qs)->text(), u"History"_qs);
        auto* done = sheet.findChild<QPushButton*>(u"doneButton"_qs);
        QCOMPARE(done->text(), u"Done"_qs);
        // In a dialog Enter presses the default button, or an auto-default one that has the focus.
        // With both off, Enter can't close the sheet by way of Done.
        QVERIFY(!done->isDefault() && !done->autoDefault());
        auto* nothing = sheet.findChild<QLabel*>(u"historyEmpty"_qs);
        QVERIFY(nothing->isVisible());
        QCOMPARE(nothing->text(), u"Nothing has been sent yet."_qs);
        // The list stays visible with no rows; the text is shown in addition to it, not in its
        // place.
        QVERIFY(sheet.list()->isVisible());
        QCOMPARE(sheet.list()->model()->rowCount(), 0);
    }

    void newestFirstWithTextsAndSymbols()
    {
        UiFixture f;
        f.store().setLog({entry(f.at(3, 14, 5), u"Reminder"_qs, u"Sales team"_qs, true, u"Sent"_qs),
                          entry(f.at(3, 15), QString(), u"Bob"_qs, false,
                                u"WhatsApp is not open on this computer."_qs)});
        HistoryDialog sheet(f.store());
        // The tester listens to the model's signals until the end of the test, so it also checks
        // the insertion made further down while the sheet is open.
        QAbstractItemModelTester tester(sheet.list()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet.show();
        QVERIFY(!sheet.findChild<QLabel*>(u"historyEmpty"_qs)->isVisible());
        const QAbstractItemModel& rows = *sheet.list()->model();
        QCOMPARE(rows.rowCount(), 2);
        // The newer entry has no title, so its heading is the recipient alone, without an arrow.
        QCOMPARE(rows.index(0, 0).data().toString(), u"Bob"_qs);
        QCOMPARE(rows.index(1, 0).data().toString(), u"Reminder \u2192 Sales team"_qs);
        // The fixture's at(3, 14, 5) is 3 March 2025, 14:05, shown here in the twelve-hour form.
        QCOMPARE(rows.index(1, 0).data(HistoryModel::TimeRole).toString(), u"3/3/2025 2:05 PM"_qs);
        QCOMPARE(rows.index(0, 0).data(HistoryModel::NoteRole).toString(),
                 u"WhatsApp is not open on this computer."_qs);

        // Hue is an angle in degrees: the failed entry must be orange, between 20 and 45, and the
        // sent one green, between 100 and 160. Ranges leave room for small changes of shade.
        const QColor warning = tint(rows.index(0, 0));
        const QColor check = tint(rows.index(1, 0));
        QVERIFY2(warning.hue() > 20 && warning.hue() < 45, qPrintable(warning.name()));
        QVERIFY2(check.hue() > 100 && check.hue() < 160, qPrintable(check.name()));

        // A new entry shows at the top while the sheet is open.
        auto log = f.store().log();
        // Appending puts the entry last in the log, which makes it row 0 and moves the two older
        // rows down.
        log.append(entry(f.at(3, 16), u"Late"_qs, u"Ann"_qs, true, u"Sent"_qs));
        f.store().setLog(log);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.index(0, 0).data().toString(), u"Late \u2192 Ann"_qs);
    }

    void firstEntryHidesTheEmptyText()
    {
        UiFixture f;
        HistoryDialog sheet(f.store());
        sheet.show();
        // The log is set after the sheet is shown, so the label has to follow the store's change
        // and not just its state when the sheet was built.
        f.store().setLog({entry(f.at(3, 9), u"A"_qs, u"B"_qs, true, u"Sent"_qs)});
        QVERIFY(!sheet.findChild<QLabel*>(u"historyEmpty"_qs)->isVisible());
    }

    void threeOutcomesEachWithSymbolAndName()
    {
        UiFixture f;
        f.store().setLog(mixedLog(f));
        // The model is read directly, without a sheet, so no filter has a part in these rows.
        HistoryModel rows(f.store());
        struct Row {
            QString name;
            int hueFrom, hueTo;
        };
        // Newest first: sent (WhatsApp Business), missed, handed over, sent.
        const QList<Row> expected{{u"Sent"_qs, 100, 160},
                                  {u"Not sent"_qs, 20, 45},
                                  {u"Handed over"_qs, 195, 225},
                                  {u"Sent"_qs, 100, 160}};
        for (int row = 0; row < 4; ++row) {
            const QModelIndex index = rows.index(row, 0);
            const QString name = index.data(Qt::AccessibleTextRole).toString();
            // The outcome's name leads the accessible text, so a screen reader tells the outcomes
            // apart without the colour.
            QVERIFY2(name.startsWith(expected[row].name + u": "_qs), qPrintable(name));
            const QColor colour = tint(index);
            QVERIFY2(colour.hue() > expected[row].hueFrom && colour.hue() < expected[row].hueTo,
                     qPrintable(colour.name()));
        }
        QCOMPARE(rows.index(2, 0).data(Qt::AccessibleTextRole).toString(),
                 u"Handed over: Lunch, \"Friday\" \u2192 Ben, Carl"_qs);
    }

    void filterByOutcomeAndMessage()
    {
        UiFixture f;
        f.store().setLog(mixedLog(f));
        HistoryDialog sheet(f.store());
        QAbstractItemModelTester tester(sheet.list()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet.show();
        auto* outcome = sheet.findChild<QComboBox*>(u"outcomeFilter"_qs);
        auto* message = sheet.findChild<QComboBox*>(u"messageFilter"_qs);
        auto* empty = sheet.findChild<QLabel*>(u"historyEmpty"_qs);
        const QAbstractItemModel& rows = *sheet.list()->model();
        // Four entries, but Birthday occurs twice and is listed once: three titles plus the entry
        // for all.
        QCOMPARE(message->count(), 4); // all, then Birthday, Lunch, Report

        pick(outcome, u"Sent"_qs);
        QCOMPARE(headings(rows),
                 (QStringList{u"Report \u2192 Team"_qs, u"Birthday \u2192 Anna"_qs}));
        pick(outcome, u"Handed over"_qs);
        QCOMPARE(headings(rows), QStringList{u"Lunch, \"Friday\" \u2192 Ben, Carl"_qs});
        pick(outcome, u"Not sent or missed"_qs);
        QCOMPARE(rows.rowCount(), 1);

        pick(outcome, u"All outcomes"_qs);
        pick(message, u"Birthday"_qs);
        // The two Birthday entries are one sent and one missed. Adding the handed over filter
        // therefore leaves nothing, which shows that both filters must match.
        QCOMPARE(rows.rowCount(), 2);
        pick(outcome, u"Handed over"_qs);
        QCOMPARE(rows.rowCount(), 0);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"Nothing matches this filter."_qs);

        // A new entry of the message picked shows at once; the pick survives the log's growth.
        auto log = f.store().log();
        // This entry fits both filters still in force, so it must turn the empty list into one
        // row. The title list has to keep its choice while the log behind it changes.
        log.append(entry(f.at(3, 13), u"Birthday"_qs, u"Anna"_qs, true, u"Handed over"_qs,
                         Channel::telegram));
        f.store().setLog(log);
        QCOMPARE(message->currentText(), u"Birthday"_qs);
        QCOMPARE(rows.rowCount(), 1);
        QVERIFY(!empty->isVisible());
    }

    // Imported titles can hold line breaks: the row's heading is one line.
    void headingsAreOneLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::newRow("line feed") << u"Ann\nSmith"_qs << u"Ann Smith \u2192 Anna"_qs;
        // The pair counts as one break and gives one space, not two.
        QTest::newRow("CR LF") << u"Ann\r\nSmith"_qs << u"Ann Smith \u2192 Anna"_qs;
        QTest::newRow("line separator") << u"Ann\u2028Smith"_qs << u"Ann Smith \u2192 Anna"_qs;
        QTest::newRow("untitled") << QString() << u"Anna"_qs;
    }

    void headingsAreOneLine()
    {
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QCOMPARE(HistoryModel::heading(title, u"Anna"_qs), heading);
    }

    // The list takes the focus and is read by keys.
    void scrollsByKeys()
    {
        UiFixture f;
        QList<LogEntry> log;
        // Sixty entries are more than the sheet can show at once, so there is something to scroll.
        for (int i = 0; i < 60; ++i)
            log.append(entry(f.at(2, 9) + 60.0 * i, QStringLiteral("M%1").arg(i), u"Ann"_qs, true,
                             u"Sent"_qs));
        log.append(entry(f.at(3, 9), u"Ann\nSmith"_qs, u"Ann"_qs, true, u"Sent"_qs));
        f.store().setLog(log);
        HistoryDialog dialog(f.store());
        // The message filter names the title on one line, and filters by the title itself.
        auto* filter = dialog.findChild<QComboBox*>(u"messageFilter"_qs);
        // The filter shows "Ann Smith" while the stored title holds a line feed. One match proves
        // that the choice is compared with the stored title, not with the text shown.
        pick(filter, u"Ann Smith"_qs);
        QCOMPARE(dialog.list()->model()->rowCount(), 1);
        pick(filter, u"All messages"_qs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListView* list = dialog.list();
        QCOMPARE(QApplication::focusWidget(), list);
        QScrollBar* bar = list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // Three pages must stop short of the end, or the Down key that follows could not move the
        // list any further.
        for (int page = 0; page < 3; ++page)
            QTest::keyClick(list, Qt::Key_PageDown);
        const int down = bar->value();
        QVERIFY(down > 0);
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(bar->value() > down);
        // Six pages up are more than the three pages and one row gone down, so the list must stop
        // at the top.
        for (int page = 0; page < 6; ++page)
            QTest::keyClick(list, Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
    }

    // The sheet can be made larger and opens next time at the size it was left; a change of the
    // filter shows the newest match, not the old scroll position.
    void resizableRememberedAndFilteredFromTheNewest()
    {
        UiFixture f;
        QList<LogEntry> log;
        // Titles alternate from Even at 0 to Odd at 59, thirty of each, so the newest entry is an
        // Odd one.
        for (int i = 0; i < 60; ++i)
            log.append(entry(f.at(2, 9) + 60.0 * i, i % 2 ? u"Odd"_qs : u"Even"_qs, u"Ann"_qs, true,
                             u"Sent"_qs));
        f.store().setLog(log);
        {
            // The inner scope destroys this sheet before the next one is built, so the size can
            // only pass between them through the settings.
            HistoryDialog dialog(f.store());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.size(), QSize(HistoryDialog::width, HistoryDialog::height));
            QVERIFY(dialog.maximumSize() != dialog.minimumSize());
            dialog.resize(700, 520);
            QScrollBar* bar = dialog.list()->verticalScrollBar();
            QTest::keyClick(dialog.list(), Qt::Key_End);
            QVERIFY(bar->value() > 0);
            pick(dialog.findChild<QComboBox*>(u"messageFilter"_qs), u"Odd"_qs);
            QCOMPARE(bar->value(), 0);
            // A point just inside the view's top left corner must hit the newest match, which
            // checks what is drawn there and not only the scroll bar's value.
            QCOMPARE(dialog.list()->indexAt(QPoint(4, 4)).row(), 0);
            dialog.reject();
        }
        HistoryDialog again(f.store());
        QCOMPARE(again.size(), QSize(700, 520));
    }

    // The export holds every entry whatever the filter shows, its times sort as text, and no
    // cell can run as a formula in a spreadsheet.
    void exportsTheWholeHistoryAsCsv()
    {
        UiFixture f;
        QList<LogEntry> log = mixedLog(f);
        // The title starts with =, the recipient with + and the note with -, so three cells of one
        // row need the guard. Being the newest entry, it comes first in the file.
        log.append(entry(f.at(4, 9), u"=HYPERLINK(\"http://x.example\")"_qs, u"+31 6 1234"_qs,
                         false, u"-"_qs));
        f.store().setLog(log);
        HistoryDialog sheet(f.store());
        QVERIFY(sheet.findChild<QPushButton*>(u"exportButton"_qs));
        pick(sheet.findChild<QComboBox*>(u"outcomeFilter"_qs), u"Handed over"_qs);
        pick(sheet.findChild<QComboBox*>(u"messageFilter"_qs), u"All messages"_qs);
        QCOMPARE(sheet.list()->model()->rowCount(), 1);
        const QString path = f.folder.filePath(u"history.csv"_qs);
        QCOMPARE(sheet.exportTo(path), std::nullopt);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Rows end in CR LF and run newest first. An apostrophe goes before a leading =, + or -,
        // and a cell with a comma, quote or line break is put in quotes with its own quotes
        // doubled. So "+31 6 1234" gets only the apostrophe, while the HYPERLINK title gets both.
        // The line feed inside the missed note is kept as it is.
        QCOMPARE(
            QString::fromUtf8(file.readAll()),
            u"time,title,to,channel,outcome,note\r\n"
            "2025-03-04T09:00:00+01:00,\"'=HYPERLINK(\"\"http://x.example\"\")\",'+31 6 1234,"
            "WhatsApp,Not sent,'-\r\n"
            "2025-03-03T12:00:00+01:00,Report,Team,WhatsApp Business,Sent,Sent\r\n"
            "2025-03-03T11:00:00+01:00,Birthday,Anna,WhatsApp,Not sent,\"Missed: this "
            "computer was asleep\nor the app was closed.\"\r\n"
            "2025-03-03T10:00:00+01:00,\"Lunch, \"\"Friday\"\"\",\"Ben, Carl\",SMS,Handed over,"
            "Handed over: the message is ready in SMS. You press Send.\r\n"
            "2025-03-03T09:00:00+01:00,Birthday,Anna,WhatsApp,Sent,Sent\r\n"_qs);
        // The folder doesn't exist, so the file can't be created and the call must return a value;
        // success above was nullopt.
        QVERIFY(sheet.exportTo(f.folder.filePath(u"no/such/folder.csv"_qs)).has_value());
    }

private:
    // A member, so the folder lasts until the last slot has run; it is removed with the test
    // object.
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
