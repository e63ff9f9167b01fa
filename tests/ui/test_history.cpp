#include "ui/HistoryDialog.h"
#include "ui/HistoryModel.h"
#include "UiFixture.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

LogEntry entry(Instant at, const QString& title, const QString& to, bool ok, const QString& note)
{
    LogEntry e;
    e.at = at;
    e.title = title;
    e.to = to;
    e.ok = ok;
    e.note = note;
    return e;
}

// The symbol's colour where it is most saturated.
QColor tint(const QModelIndex& index)
{
    const QImage image = index.data(Qt::DecorationRole).value<QIcon>().pixmap(24).toImage();
    QColor best(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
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
    void empty()
    {
        UiFixture f;
        HistoryDialog sheet(f.store());
        sheet.show();
        QCOMPARE(sheet.size(), QSize(640, 460));
        QCOMPARE(sheet.findChild<QLabel*>(u"historyTitle"_qs)->text(), u"History"_qs);
        auto* done = sheet.findChild<QPushButton*>(u"doneButton"_qs);
        QCOMPARE(done->text(), u"Done"_qs);
        QVERIFY(!done->isDefault() && !done->autoDefault());
        auto* nothing = sheet.findChild<QLabel*>(u"historyEmpty"_qs);
        QVERIFY(nothing->isVisible());
        QCOMPARE(nothing->text(), u"Nothing has been sent yet."_qs);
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
        QAbstractItemModelTester tester(sheet.list()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet.show();
        QVERIFY(!sheet.findChild<QLabel*>(u"historyEmpty"_qs)->isVisible());
        const QAbstractItemModel& rows = *sheet.list()->model();
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.index(0, 0).data().toString(), u"Bob"_qs);
        QCOMPARE(rows.index(1, 0).data().toString(), u"Reminder \u2192 Sales team"_qs);
        QCOMPARE(rows.index(1, 0).data(HistoryModel::TimeRole).toString(),
                 u"03-03-2025 2:05 PM"_qs);
        QCOMPARE(rows.index(0, 0).data(HistoryModel::NoteRole).toString(),
                 u"WhatsApp is not open on this computer."_qs);

        const QColor warning = tint(rows.index(0, 0));
        const QColor check = tint(rows.index(1, 0));
        QVERIFY2(warning.hue() > 20 && warning.hue() < 45, qPrintable(warning.name()));
        QVERIFY2(check.hue() > 100 && check.hue() < 160, qPrintable(check.name()));

        // A new entry shows at the top while the sheet is open.
        auto log = f.store().log();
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
        f.store().setLog({entry(f.at(3, 9), u"A"_qs, u"B"_qs, true, u"Sent"_qs)});
        QVERIFY(!sheet.findChild<QLabel*>(u"historyEmpty"_qs)->isVisible());
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
