// The history's CSV: times that sort as text in any zone, and cells that a spreadsheet keeps as
// text.
#include "plan/HistoryCsv.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Time, channel and outcome are fixed, so the expected line differs only in the three free texts;
// ok = true is what the outcome column shows as "Sent".
LogEntry entry(const QString& title, const QString& to, const QString& note)
{
    LogEntry e;
    e.at = Instant::fromUnix(1781690400); // 17 June 2026, 10:00 UTC
    e.title = title;
    e.to = to;
    e.note = note;
    e.ok = true;
    e.channel = Channel::whatsapp;
    return e;
}

} // namespace

class TestHistoryCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isoTimes_data()
    {
        QTest::addColumn<QString>("zone");
        // A double, so that a row can carry a fraction of a second.
        QTest::addColumn<double>("unix");
        QTest::addColumn<QString>("time");
        // 17 December 2026, 8:11:05 UTC, and the summer.
        QTest::newRow("Amsterdam, winter")
            << u"Europe/Amsterdam"_s << 1797495065.0 << u"2026-12-17T09:11:05+01:00"_s;
        QTest::newRow("Amsterdam, summer")
            << u"Europe/Amsterdam"_s << 1781690400.0 << u"2026-06-17T12:00:00+02:00"_s;
        QTest::newRow("west of Greenwich")
            << u"America/Sao_Paulo"_s << 1797495065.0 << u"2026-12-17T05:11:05-03:00"_s;
        // 8:11:05 UTC plus 5:45 is 13:56:05; the minutes of the offset count too.
        QTest::newRow("quarter-hour offset")
            << u"Asia/Kathmandu"_s << 1797495065.0 << u"2026-12-17T13:56:05+05:45"_s;
        // UTC is written as +00:00, not as Z, which gives each time the same length and shape.
        QTest::newRow("UTC") << u"UTC"_s << 1797495065.0 << u"2026-12-17T08:11:05+00:00"_s;
        QTest::newRow("a fraction of a second is cut, not rounded")
            << u"UTC"_s << 1797495065.999 << u"2026-12-17T08:11:05+00:00"_s;
    }

    void isoTimes()
    {
        QFETCH(QString, zone);
        QFETCH(double, unix);
        QFETCH(QString, time);
        const std::optional<Calendar> calendar = Calendar::named(zone.toStdString(), "en_US");
        // Stops the test here if the zone is unknown, before the empty optional is used below.
        QVERIFY(calendar);
        QCOMPARE(HistoryCsv::isoTime(Instant::fromUnix(unix), *calendar), time);
    }

    // OWASP's CSV injection: a cell that begins with = + - @, a tab or a carriage return is run as
    // a formula; an apostrophe in front keeps it text. Anywhere else these are plain text.
    void formulaCellsStayText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("=") << u"=1+2"_s << u"'=1+2"_s;
        QTest::newRow("+") << u"+31 6 1234 5678"_s << u"'+31 6 1234 5678"_s;
        QTest::newRow("-") << u"-2+3"_s << u"'-2+3"_s;
        QTest::newRow("@") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        QTest::newRow("tab") << u"\t=1"_s << u"'\t=1"_s;
        // A carriage return also forces quotes, while the tab above does not. The apostrophe goes
        // in first and the quotes enclose it, so it is still the first character once a reader has
        // removed the quotes.
        QTest::newRow("carriage return, quoted as well") << u"\r=1"_s << u"\"'\r=1\""_s;
        QTest::newRow("comma, quoted after the apostrophe") << u"=A1,B1"_s << u"\"'=A1,B1\""_s;
        QTest::newRow("inside the text") << u"a=b+c-d@e"_s << u"a=b+c-d@e"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void formulaCellsStayText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        const std::optional<Calendar> utc = Calendar::named("UTC", "en_US");
        QVERIFY(utc);
        // Puts the same cell into title, recipient and note in turn, since all three hold free
        // text. The other two get a plain letter that needs no escaping.
        for (int column = 0; column < 3; ++column) {
            const LogEntry logged = entry(column == 0 ? cell : u"t"_s, column == 1 ? cell : u"r"_s,
                                          column == 2 ? cell : u"n"_s);
            const QString csv = HistoryCsv::text({logged}, *utc);
            // The cells follow the order of the header after the time, so the note comes last,
            // behind channel and outcome.
            const QStringList cells{column == 0 ? written : u"t"_s, column == 1 ? written : u"r"_s,
                                    u"WhatsApp"_s, u"Sent"_s, column == 2 ? written : u"n"_s};
            // Comparing the whole text also pins the header and the CRLF at the end of both lines.
            QCOMPARE(csv, u"time,title,to,channel,outcome,note\r\n2026-06-17T10:00:00+00:00,"_s +
                              cells.join(u',') + u"\r\n"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "test_history_csv.moc"
