/*
 * Checks how Fill::text replaces {first}, {name}, {day} and {date} in a message. The names come
 * from the recipient, while the day and date come from an instant read in a calendar, or in the
 * user's own zone when no calendar is passed. Most tests share one constant calendar and instant,
 * which the threaded test also reads from several threads.
 */
#include "model/Calendar.h"
#include "model/Fill.h"
#include "support/Wall.h"

#include <QTest>
#include <thread>
#include <vector>

using Support::wall;

namespace {

// Only the name matters to these tests; the address is there to make the recipient complete.
Recipient named(const QString& name)
{
    Recipient recipient;
    recipient.name = name;
    recipient.address = u"+31612345678"_qs;
    return recipient;
}

} // namespace

class TestFill : public QObject {
    Q_OBJECT

    const Calendar ams = Support::calendar("Europe/Amsterdam", "en_US");
    // Members are initialised in the order they are declared, so this must stay below the calendar
    // it uses. The date is a Wednesday.
    const Instant march5 = wall(ams, 2025, 3, 5, 9, 30);

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three words")
            << u"Anna Maria Jansen"_qs << u"{first} / {name}"_qs << u"Anna / Anna Maria Jansen"_qs;
        // {first} skips leading spaces and ends at the next one, while {name} keeps the name
        // exactly as typed.
        QTest::newRow("stray spaces")
            << u"  Bob  Lee "_qs << u"{first}|{name}"_qs << u"Bob|  Bob  Lee "_qs;
        QTest::newRow("empty") << QString() << u"Hi {first}!{name}"_qs << u"Hi !"_qs;
        // With no word to take, {first} falls back to the whole name, spaces included.
        QTest::newRow("only spaces") << u"   "_qs << u"[{first}]"_qs << u"[   ]"_qs;
        QTest::newRow("hyphen") << u"Jean-Luc Picard"_qs << u"{first}"_qs << u"Jean-Luc"_qs;
        QTest::newRow("tab does not split")
            << u"Ana\tMaria"_qs << u"{first}"_qs << u"Ana\tMaria"_qs;
        QTest::newRow("no-break space does not split")
            << u"Ana\u00a0Maria Lopez"_qs << u"{first}"_qs << u"Ana\u00a0Maria"_qs;
        QTest::newRow("any letter case")
            << u"Anna Maria"_qs << u"{NAME}, {First}, {fIrSt}"_qs << u"Anna Maria, Anna, Anna"_qs;
        // A placeholder must match its whole word between braces, without spaces inside; anything
        // else stays in the text untouched.
        QTest::newRow("not placeholders")
            << u"Anna"_qs << u"{ name } {firstname} {name"_qs << u"{ name } {firstname} {name"_qs;
        QTest::newRow("every occurrence")
            << u"Anna"_qs << u"{day} {day} {name}{name}"_qs << u"Wednesday Wednesday AnnaAnna"_qs;
        QTest::newRow("dates") << u"Anna"_qs << u"{Date} is a {DAY}"_qs
                               << u"05-03-2025 is a Wednesday"_qs;
        QTest::newRow("no placeholders")
            << u"Anna"_qs << u"Happy birthday! {}"_qs << u"Happy birthday! {}"_qs;
        // A name that holds a placeholder is inserted as it stands.
        QTest::newRow("name holds a placeholder")
            << u"{date} {day}"_qs << u"{name}"_qs << u"{date} {day}"_qs;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Fill::text(text, named(name), march5, ams), expected);
    }

    void localeNamesTheDay()
    {
        // The locale changes the weekday name but not the date, which keeps its day-month-year
        // digits.
        const Calendar dutch = Support::calendar("Europe/Amsterdam", "nl_NL");
        QCOMPARE(Fill::text(u"{day} {date}"_qs, named(u"Anna"_qs), march5, dutch),
                 u"woensdag 05-03-2025"_qs);
    }

    // The user's zone decides the day: 02:30 UTC on 5 March is still 4 March in São Paulo.
    // Mexico City has kept no daylight-saving time since 2022, which ICU 72's own zone data
    // does not know; a summer night shows whose data is used.
    void userZoneDecidesTheDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QList<int>>("utc");
        QTest::addColumn<QString>("expected");
        // At three hours behind UTC this is 23:30 on 4 March.
        QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo") << QList{2025, 3, 5, 2, 30}
                                   << u"04-03-2025 Tuesday"_qs;
        // At 5:45 ahead of UTC, 18:30 becomes 00:15 on the next day.
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << QList{2025, 3, 4, 18, 30}
                                   << u"05-03-2025 Wednesday"_qs;
        // At six hours behind UTC this is 23:30 on 1 July. The former summer offset of five hours
        // would make it 00:30 on 2 July and so name the wrong day.
        QTest::newRow("Mexico City") << QByteArray("America/Mexico_City")
                                     << QList{2025, 7, 2, 5, 30} << u"01-07-2025 Tuesday"_qs;
    }

    void userZoneDecidesTheDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QList<int>, utc);
        QFETCH(QString, expected);
        const Instant on =
            wall(Support::calendar("Etc/UTC"), utc[0], utc[1], utc[2], utc[3], utc[4]);
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", zone);
        // No calendar is passed, so the zone is taken from the environment and TZ has to be set
        // before this call.
        const QString filled = Fill::text(u"{date} {day}"_qs, named(u"Anna"_qs), on);
        qputenv("TZ", saved);
        QCOMPARE(filled, expected);
    }

    // The send worker fills texts while the GUI thread does too: no shared state.
    void safeOnSeveralThreads()
    {
        const QString expected = u"Hi Anna, Wednesday 05-03-2025"_qs;
        // The vector has its full size before the threads start, so the references they hold stay
        // valid. Each thread writes only to its own string.
        std::vector<QString> results(4);
        std::vector<std::thread> threads;
        for (QString& result : results) {
            threads.emplace_back([&result, this] {
                for (int i = 0; i < 50; ++i)
                    result = Fill::text(u"Hi {first}, {day} {date}"_qs, named(u"Anna Jansen"_qs),
                                        march5, ams);
            });
        }
        // All threads must finish before the results are read, and before the strings they write
        // to go away.
        for (std::thread& thread : threads)
            thread.join();
        for (const QString& result : results)
            QCOMPARE(result, expected);
    }
};

QTEST_GUILESS_MAIN(TestFill)
#include "test_fill.moc"
