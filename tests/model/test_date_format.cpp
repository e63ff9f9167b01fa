/*
 * Checks that DateFormat writes an instant as the wall time of the calendar it is given, with
 * names in the requested locale. Each row supplies a pattern, a locale and a wall time; the test
 * builds the instant in a Kathmandu calendar and compares the formatted text.
 */
#include "model/Calendar.h"
#include "model/DateFormat.h"
#include "support/Wall.h"

#include <QTest>

using Support::wall;

class TestDateFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wallTimesInTheLocale_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QList<int>>("local");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("expected");
        // Lets the rows be written as plain literals and converts them to the column types,
        // reading pattern and expected text as UTF-8.
        const auto row = [](const char* name, const char* pattern, const char* locale,
                            QList<int> local, double fraction, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(pattern) << QByteArray(locale) << local
                                << fraction << QString::fromUtf8(expected);
        };
        // Lower-case h counts from 1 to 12, so 21:07 becomes 9:07 PM and midnight in the next row
        // 12:00 AM.
        row("evening", "dd-MM-yyyy h:mm a", "en_US", {2025, 3, 5, 21, 7, 0}, 0,
            "05-03-2025 9:07 PM");
        row("midnight", "dd-MM-yyyy h:mm a", "en_US", {2025, 1, 1, 0, 0, 0}, 0,
            "01-01-2025 12:00 AM");
        // A fraction of a second never carries into the next minute.
        row("last moment", "dd-MM-yyyy HH:mm:ss", "en_US", {2025, 12, 31, 23, 59, 59}, 0.9999,
            "31-12-2025 23:59:59");
        row("Dutch weekday", "EEEE d MMMM", "nl_NL", {2025, 3, 5, 9, 0, 0}, 0, "woensdag 5 maart");
        // Gregorian dates before 1582 too, not Julian ones.
        row("proleptic Gregorian", "dd-MM-yyyy EEEE", "en_US", {1500, 3, 1, 12, 0, 0}, 0,
            "01-03-1500 Thursday");
    }

    void wallTimesInTheLocale()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, locale);
        QFETCH(QList<int>, local);
        QFETCH(double, fraction);
        QFETCH(QString, expected);
        // Kathmandu's quarter-hour offset shows any use of a zone other than the calendar's.
        const Calendar calendar = Support::calendar("Asia/Kathmandu", locale.constData());
        // The fraction is added after the wall time is resolved, since wall() takes whole seconds
        // here.
        const Instant at =
            wall(calendar, local[0], local[1], local[2], local[3], local[4], local[5]) + fraction;
        QCOMPARE(DateFormat(pattern, calendar.localeName()).format(at, calendar), expected);
    }

    void unplaceableInstantIsEmpty()
    {
        const Calendar utc = Support::calendar("Etc/UTC");
        // An instant too far away to have a date gives an empty string, not a made-up year.
        QCOMPARE(DateFormat(u"yyyy"_qs, "en_US").format(Instant{1e300}, utc), QString());
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "test_date_format.moc"
