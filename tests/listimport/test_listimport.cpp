/*
 * Checks the path from a list's text to rows of name, address, message and date: splitting into
 * cells, finding columns by words in the header, and reading dates. Most tests are tables filled
 * by a _data() function and run row by row, with the Amsterdam calendar and a fixed day in June
 * 2025 as today. split() and Table must agree cell by cell. The last test compares DateReader,
 * which keeps its ICU formatters, with freshReading(), which builds them anew for each text and
 * tries each pattern in turn.
 */
#include "listimport/DateReader.h"
#include "listimport/ListImport.h"
#include "listimport/Table.h"
#include "support/Wall.h"

#include <limits>
#include <QScopeGuard>
#include <QTest>
#include <random>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using namespace Qt::Literals::StringLiterals;
using ListImport::Row;
using Lines = QList<QStringList>;
using Support::wall;

namespace {

// These two texts are compared whole, so a change to the importer's wording has to be made here
// too.
const QString emptyFile = u"The file is empty."_s;
const QString noColumn =
    u"No column called Name, Number, Phone or Email was found in the first line."_s;

// A character of two code units: e and a combining acute accent.
const QString eAcute = u"e\u0301"_s;

} // namespace

class TestListImport : public QObject {
    Q_OBJECT

    const Calendar ams = Support::calendar("Europe/Amsterdam", "en_GB");
    // Stands for today. It supplies the year of a date such as "05-03" and puts the two-digit
    // years in 1946 to 2045.
    const Instant midsummer2025 = wall(ams, 2025, 6, 15, 12);

private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("lines");

        QTest::newRow("commas") << u"a,b\nc,d"_s << Lines{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}};
        // A single tab is enough, although there are two commas.
        QTest::newRow("a tab wins over commas") << u"a,b,c\td\n"_s << Lines{{u"a,b,c"_s, u"d"_s}};
        // Two semicolons against one comma. The comma in "Smith, John" then stays inside the cell.
        QTest::newRow("semicolons outnumber commas")
            << u"Full name;Birthday\nSmith, John;05/03"_s
            << Lines{{u"Full name"_s, u"Birthday"_s}, {u"Smith, John"_s, u"05/03"_s}};
        QTest::newRow("a tie gives the comma") << u"a;b,c"_s << Lines{{u"a;b"_s, u"c"_s}};
        // Tabs inside quotes do not count when the delimiter is chosen, otherwise this list would
        // fall apart at its note.
        QTest::newRow("a tab in a quoted note does not make a tab file")
            << u"Name,Notes,Phone\nAnn,\"one\ttwo\",+31 6 1234 5678\n"_s
            << Lines{{u"Name"_s, u"Notes"_s, u"Phone"_s},
                     {u"Ann"_s, u"one\ttwo"_s, u"+31 6 1234 5678"_s}};
        QTest::newRow("neither gives the comma") << u"a b"_s << Lines{{u"a b"_s}};

        // Only the first 2,000 characters choose the delimiter; a decomposed é is one of them.
        const QString filler = eAcute.repeated(1999);
        // The filler is 1,999 characters but 3,998 code units. Counted in code units, the limit
        // would be reached before the tab, and the comma would win.
        QTest::newRow("tab as the 2,000th character")
            << filler + u"\ta,b"_s << Lines{{filler, u"a,b"_s}};
        // The added x is the 2,000th character, so the tab comes too late to be seen and stays in
        // the cell, while the comma splits the line.
        QTest::newRow("tab as the 2,001st character")
            << filler + u"x\ta,b"_s << Lines{{filler + u"x\ta"_s, u"b"_s}};
        // The 1,000 line ends count as 1,000 characters, which leaves the tab within the limit.
        // Counted as two each they would use up all 2,000, and the comma would be chosen.
        QTest::newRow("a CR LF pair is one character")
            << u"\r\n"_s.repeated(1000) + u"a,b\tc"_s << Lines{{u"a,b"_s, u"c"_s}};
        // The comma and the accent after it form one character, so only the second comma splits.
        QTest::newRow("a comma with a combining accent is a letter")
            << u"a,\u0301b,c"_s << Lines{{u"a,\u0301b"_s, u"c"_s}};

        QTest::newRow("quoted delimiter")
            << u"\"Smith, John\",1"_s << Lines{{u"Smith, John"_s, u"1"_s}};
        QTest::newRow("doubled quotes")
            << u"\"say \"\"hi\"\"\",x"_s << Lines{{u"say \"hi\""_s, u"x"_s}};
        // A line end of any of the three kinds inside quotes becomes a single \n and does not end
        // the row.
        QTest::newRow("quoted line ends")
            << u"\"a\nb\r\nc\rd\",e\nf"_s << Lines{{u"a\nb\nc\nd"_s, u"e"_s}, {u"f"_s}};
        QTest::newRow("text after the closing quote joins the cell")
            << u"\"ab\"cd,e"_s << Lines{{u"abcd"_s, u"e"_s}};
        // A quote opens a quoted cell only at the start of the cell. The second cell does start
        // with one, and since it is never closed it runs to the end of the text.
        QTest::newRow("a quote inside a cell is kept")
            << u"ab\"c,\"d"_s << Lines{{u"ab\"c"_s, u"d"_s}};
        QTest::newRow("an accented quote opens nothing")
            << u"\"\u0301a,b"_s << Lines{{u"\"\u0301a"_s, u"b"_s}};
        QTest::newRow("empty quoted cell") << u"\"\",x"_s << Lines{{u""_s, u"x"_s}};
        QTest::newRow("closing quote at the end") << u"\"ab\""_s << Lines{{u"ab"_s}};
        // Blank lines after the open quote belong to the cell too and are not dropped as empty
        // rows.
        QTest::newRow("an unterminated quote takes the rest")
            << u"a,\"b,c\n\nd"_s << Lines{{u"a"_s, u"b,c\n\nd"_s}};
        QTest::newRow("an opening quote at the end") << u"a,\""_s << Lines{{u"a"_s, u""_s}};
        // Cells with doubled quotes or a CR differ from what stands in the text and have to be
        // rewritten, while the others can be taken as they are. Mixing both kinds over several
        // lines shows a rewritten cell that ends up in the wrong place.
        QTest::newRow("rewritten cells among plain ones, on several lines")
            << u"a,\"b\"\"c\",d\n\n\"e\rf\",\"g\",h\"i\"j\n,\"k\"\"\""_s
            << Lines{{u"a"_s, u"b\"c"_s, u"d"_s},
                     {u"e\nf"_s, u"g"_s, u"h\"i\"j"_s},
                     {u""_s, u"k\""_s}};

        QTest::newRow("CR and CR LF end lines")
            << u"a\rb\r\nc\n"_s << Lines{{u"a"_s}, {u"b"_s}, {u"c"_s}};
        // A line vanishes when all its cells are empty, which includes a quoted empty cell. A cell
        // holding one space is not empty, so that line stays.
        QTest::newRow("blank and delimiter-only lines vanish, spaces do not")
            << u"a\n\n,,\n\"\",\n ,\nb"_s << Lines{{u"a"_s}, {u" "_s, u""_s}, {u"b"_s}};
        QTest::newRow("lines differ in length")
            << u"a,b,c\nd"_s << Lines{{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s}};
        QTest::newRow("only line breaks") << u"\n\r\n\r"_s << Lines{};
        QTest::newRow("nothing") << QString() << Lines{};

        const QChar nul(u'\0');
        const QChar high(char16_t(0xD800));
        const QChar low(char16_t(0xDC00));
        QTest::newRow("NUL is a character")
            << QString(nul) + u"a,"_s + nul << Lines{{QString(nul) + u"a"_s, QString(nul)}};
        // The low half comes first and a delimiter stands between the two, so they cannot join
        // into one valid character.
        QTest::newRow("lone surrogates are characters")
            << QString(low) + u",\""_s + high << Lines{{QString(low), QString(high)}};
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(Lines, lines);
        // The sizes must agree before the loop, which takes its line and column numbers from the
        // expected lines.
        QCOMPARE(ListImport::split(text), lines);
        // Each cell alone, as the preview asks for them.
        const ListImport::Table table(text);
        for (qsizetype line = 0; line < lines.size(); ++line) {
            QCOMPARE(table.cellCount(line), lines[line].size());
            // Goes from the last column to the first, so cell() is shown not to depend on the
            // cells before it having been asked for.
            for (qsizetype column = lines[line].size(); column-- > 0;)
                QCOMPARE(table.cell(line, column).toString(), lines[line][column]);
            // One column past the end gives an empty cell. Lines may be shorter than the header,
            // so a column found there need not exist in each row.
            QVERIFY(table.cell(line, lines[line].size()).isEmpty());
        }
    }

    // The delimiter the user chooses wins over the guess.
    void aChosenDelimiter()
    {
        const QString text = u"Name\tNotes;Phone\nAnn, Smith\ta;+31 6 1234 5678\n"_s;
        QCOMPARE(ListImport::Table(text).delimiter(), u'\t');
        // By itself the text is split at tabs, as the first check shows. With the semicolon given,
        // the tab becomes part of the first cell: "Ann, Smith\ta".
        const ListImport::Table table(text, {}, u';');
        QCOMPARE(table.delimiter(), u';');
        QCOMPARE(table.lineCells(1), (QStringList{u"Ann, Smith\ta"_s, u"+31 6 1234 5678"_s}));
    }

    void col_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("column"); // -1: none

        const QStringList address{u"number"_s, u"phone"_s, u"mobile"_s};
        // The order of the header decides, not the order of the words: "phone" comes before
        // "mobile" in the list of words, yet the cell "Mobile" at 1 is found before "Phone" at 2.
        QTest::newRow("the first cell with any word wins")
            << QStringList{u"Name"_s, u"Mobile"_s, u"Phone"_s} << address << 1;
        QTest::newRow("lowercased and trimmed")
            << QStringList{u"\u00a0MOBILE NUMBER "_s} << address << 0;
        // Part of a word is enough, which is why "Username" can serve as the name column.
        QTest::newRow("inside a longer word")
            << QStringList{u"Username"_s} << QStringList{u"name"_s} << 0;
        QTest::newRow("not found") << QStringList{u"First"_s, u"Last"_s} << address << -1;
        // Compared by code units, "Nam" with e and its accent would begin with "name". The accent
        // makes that last letter another character, so the cell is passed over and column 1 is
        // found.
        QTest::newRow("a word must be whole characters")
            << QStringList{u"Nam"_s + eAcute, u"Name"_s} << QStringList{u"name"_s} << 1;
    }

    void col()
    {
        QFETCH(QStringList, header);
        QFETCH(QStringList, words);
        QFETCH(int, column);
        const auto found = ListImport::col(words, header);
        // value_or(-1) turns an empty result into the -1 of the table, so "not found" is compared
        // like any other column.
        QCOMPARE(found.value_or(-1), column);
    }

    // The columns each header finds, seen through the row its data line gives.
    void columns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Row>("row");

        // No hour is given, and the dates without a time below must come out as this same instant.
        const Instant march5 = wall(ams, 1990, 3, 5);
        // There is no message column, so the message is empty and the row is still accepted.
        QTest::newRow("semicolons, no message")
            << u"Full name;Mobile phone;Birthday\nAnn Smith;+31 6 1234;05-03-1990"_s
            << Row{u"Ann Smith"_s, u"+31 6 1234"_s, u""_s, march5};
        QTest::newRow("a name column called Username")
            << u"Username,Email\nann,ann@example.org"_s
            << Row{u"ann"_s, u"ann@example.org"_s, u""_s, std::nullopt};
        // One header may serve two purposes: "Birthday message" is found as message and as date,
        // so "05-03" is both the text and, with the year of today, 5 March 2025.
        QTest::newRow("one cell is message and date")
            << u"Birthday message,Phone\n05-03,+44 20"_s
            << Row{u""_s, u"+44 20"_s, u"05-03"_s, wall(ams, 2025, 3, 5)};
        QTest::newRow("every column, in any order")
            << u"When,Wish,WhatsApp,Name\n05/03/1990,Hi,+1,Bo"_s
            << Row{u"Bo"_s, u"+1"_s, u"Hi"_s, march5};
    }

    void columns()
    {
        QFETCH(QString, text);
        QFETCH(Row, row);
        // The three parts of a result are the rows, the number of lines skipped and the problem,
        // here none.
        QCOMPARE(ListImport::parse(text, ams, midsummer2025), (ListImport::Result{{row}, 0, {}}));
    }

    void problems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no text") << u""_s << emptyFile;
        QTest::newRow("only line breaks") << u"\r\n\n\r"_s << emptyFile;
        // Lines made of delimiters alone vanish when the text is split, so nothing is left to
        // serve as a header and the text counts as empty.
        QTest::newRow("only delimiters") << u",,\n,\r\n"_s << emptyFile;
        // Neither "First" nor "Last" contains a word for a name or an address, and without either
        // column no row could be used.
        QTest::newRow("no name and no address") << u"First,Last\nAnn,Smith"_s << noColumn;
    }

    void problems()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QCOMPARE(ListImport::parse(text, ams, midsummer2025), (ListImport::Result{{}, 0, problem}));
    }

    void headerOnly()
    {
        // A header without rows is no problem: the result is simply empty, unlike a text without a
        // header.
        QCOMPARE(ListImport::parse(u"Name,Phone\r\n"_s, ams, midsummer2025), ListImport::Result{});
    }

    void rowsAndSkippedLines()
    {
        // Two lines have neither name nor address and are skipped: the one of spaces and the one
        // with only a message and a date. One of the two is enough to keep a line, as "Bob" and
        // "+44 20" show. Spaces around cells go, the wide and no-break ones too, but the line
        // break inside the quoted "Carl" stays.
        const QString text =
            u"Name,Phone,Message,Date\r\n"
            " Ann Smith ,\u00a0+31 6 1234\u2003,\"Happy birthday, {first}!\",05-03-1990\r\n"
            "  ,  \r\n"
            "Bob\r\n"
            "\u2003,\u00a0,message only,05-03-1990\r\n"
            ",+44 20,,March 5\r\n"
            "\"Carl\n\",,,\u00a01990-03-05 14:30"_s;
        // "March 5" is not a form the reader knows, so that row is kept with its date left empty.
        // One bad date does not cost the person.
        const ListImport::Result expected{
            {Row{u"Ann Smith"_s, u"+31 6 1234"_s, u"Happy birthday, {first}!"_s,
                 wall(ams, 1990, 3, 5)},
             Row{u"Bob"_s, u""_s, u""_s, std::nullopt},
             Row{u""_s, u"+44 20"_s, u""_s, std::nullopt},
             Row{u"Carl\n"_s, u""_s, u""_s, wall(ams, 1990, 3, 5, 14, 30)}},
            2,
            std::nullopt};
        QCOMPARE(ListImport::parse(text, ams, midsummer2025), expected);
    }

    void date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("wall"); // empty: no date

        QTest::newRow("dd-MM-yyyy HH:mm") << u"05-03-1990 14:30"_s << QList{1990, 3, 5, 14, 30};
        QTest::newRow("dd-MM-yyyy") << u"05-03-1990"_s << QList{1990, 3, 5, 0, 0};
        QTest::newRow("dd/MM/yyyy HH:mm") << u"05/03/1990 09:05"_s << QList{1990, 3, 5, 9, 5};
        QTest::newRow("dd/MM/yyyy") << u"31/12/1999"_s << QList{1999, 12, 31, 0, 0};
        QTest::newRow("yyyy-MM-dd HH:mm") << u"1990-03-05 14:30"_s << QList{1990, 3, 5, 14, 30};
        QTest::newRow("yyyy-MM-dd") << u"1990-03-05"_s << QList{1990, 3, 5, 0, 0};
        QTest::newRow("dd-MM: this year") << u"05-03"_s << QList{2025, 3, 5, 0, 0};
        QTest::newRow("dd/MM: this year") << u"24/12"_s << QList{2025, 12, 24, 0, 0};
        // Without a year the date is a yearly day, so 29 February falls back to the 28th in 2025.
        // With the year written, as in 29/02/2023 below, it is refused.
        QTest::newRow("29 February in a common year") << u"29/02"_s << QList{2025, 2, 28, 0, 0};
        // Clocks in Amsterdam go from 02:00 to 03:00 that night, so 02:30 does not exist. The
        // result is the end of the gap, 03:00, and not 03:30.
        QTest::newRow("in a spring-forward gap")
            << u"30-03-2025 02:30"_s << QList{2025, 3, 30, 3, 0};

        QTest::newRow("month name") << u"March 5"_s << QList<int>{};
        QTest::newRow("31 April") << u"31-04-2020"_s << QList<int>{};
        QTest::newRow("29 February 2023") << u"29/02/2023"_s << QList<int>{};
        // 1500 was a leap year in the Julian calendar but is none by the Gregorian rule, which
        // applies to all years here.
        QTest::newRow("29 February 1500, not a Julian leap day") << u"29-02-1500"_s << QList<int>{};
        // The change to the Gregorian calendar went from 4 to 15 October 1582. With that rule
        // applied to all years, the 10th is a day like any other.
        QTest::newRow("a day the Julian reform skipped")
            << u"10-10-1582"_s << QList{1582, 10, 10, 0, 0};
        QTest::newRow("hour 24") << u"05-03-1990 24:00"_s << QList<int>{};
        QTest::newRow("seconds left over") << u"05-03-1990 14:30:00"_s << QList<int>{};
        // The reader itself allows nothing after the date, not even a space. Trimming is done by
        // parse() before a cell gets here.
        QTest::newRow("a space left over") << u"05-03 "_s << QList<int>{};
        QTest::newRow("ISO with a T") << u"1990-03-05T14:30"_s << QList{1990, 3, 5, 14, 30};
        QTest::newRow("ISO with seconds") << u"1990-03-05T14:30:00"_s << QList<int>{};

        // The forms other exporters write, after the eight.
        QTest::newRow("dd.MM.yyyy") << u"12.08.1992"_s << QList{1992, 8, 12, 0, 0};
        // The day comes first: 5/4/1979 is 5 April, not 4 May.
        QTest::newRow("d/M/yyyy") << u"5/4/1979"_s << QList{1979, 4, 5, 0, 0};
        QTest::newRow("d.M.yyyy") << u"5.4.1979"_s << QList{1979, 4, 5, 0, 0};
        QTest::newRow("d-M-yyyy") << u"5-4-1979"_s << QList{1979, 4, 5, 0, 0};
        QTest::newRow("dots take no time") << u"12.08.1992 10:00"_s << QList<int>{};
        QTest::newRow("no dotted day-month") << u"12.08"_s << QList<int>{};

        // Two-digit years lie in 1946 to 2045, seen from 2025; other short years are not read.
        QTest::newRow("two-digit year, last century") << u"05/03/90"_s << QList{1990, 3, 5, 0, 0};
        // 2046 lies past the window's last year, 2045, so 46 goes back a century, while 45 on the
        // next row is 2045 itself.
        QTest::newRow("two-digit year, window's first") << u"05-03-46"_s << QList{1946, 3, 5, 0, 0};
        QTest::newRow("two-digit year, window's last") << u"05.03.45"_s << QList{2045, 3, 5, 0, 0};
        // Only the right century makes this a date: 2000 is a leap year, while 1900 was not.
        QTest::newRow("two-digit year 00") << u"29/02/00"_s << QList{2000, 2, 29, 0, 0};
        QTest::newRow("two-digit year 00, dotted") << u"12.08.00"_s << QList{2000, 8, 12, 0, 0};
        QTest::newRow("two-digit year 99") << u"31/12/99"_s << QList{1999, 12, 31, 0, 0};
        // Digits of other scripts go to ICU, which reads "00" as the year 0.
        QTest::newRow("ICU: 00") << u"\u0660\u0665/\u0660\u0663/\u0660\u0660"_s
                                 << QList{2000, 3, 5, 0, 0};
        // Fullwidth digits for 5.4.00. The year is placed in the window just as it is when written
        // in plain digits.
        QTest::newRow("ICU: 00, dotted, one-digit day and month")
            << u"\uFF15.\uFF14.\uFF10\uFF10"_s << QList{2000, 4, 5, 0, 0};
        QTest::newRow("ICU: 29 February 00") << u"29/02/\uFF10\uFF10"_s << QList{2000, 2, 29, 0, 0};
        QTest::newRow("ICU: 00 with a time")
            << u"\uFF10\uFF15-\uFF10\uFF13-\uFF10\uFF10 14:30"_s << QList{2000, 3, 5, 14, 30};
        // Placing the year must not let an impossible day through: no year has a 30 February.
        QTest::newRow("ICU: 30 February 00") << u"30/02/\uFF10\uFF10"_s << QList<int>{};
        QTest::newRow("ICU: window's first") << u"05/03/\u0664\u0666"_s << QList{1946, 3, 5, 0, 0};
        QTest::newRow("ICU: window's last") << u"05/03/\u0664\u0665"_s << QList{2045, 3, 5, 0, 0};
        QTest::newRow("ICU: 99") << u"05/03/\u0669\u0669"_s << QList{1999, 3, 5, 0, 0};
        QTest::newRow("ICU: three-digit year") << u"05/03/\u0661\u0669\u0669"_s << QList<int>{};
        // Four digits are a year written in full, and the year 0 is refused. Only a two-digit "00"
        // is placed in a century.
        QTest::newRow("ICU: year 0000") << u"05/03/\uFF10\uFF10\uFF10\uFF10"_s << QList<int>{};
        QTest::newRow("two-digit year with a time")
            << u"05-03-90 14:30"_s << QList{1990, 3, 5, 14, 30};
        QTest::newRow("three-digit year") << u"05-03-199"_s << QList<int>{};
        QTest::newRow("one-digit year") << u"5/4/9"_s << QList<int>{};
        // The leading zeros count as digits, so this is the year 90 and not 1990.
        QTest::newRow("year 0090 as written") << u"05/03/0090"_s << QList{90, 3, 5, 0, 0};
        QTest::newRow("empty") << u""_s << QList<int>{};
    }

    void date()
    {
        QFETCH(QString, text);
        // This local name hides the helper wall(), which is why the helper is called with its
        // namespace below. An empty list stands for no date, so the five indices are used only
        // when it is filled.
        QFETCH(QList<int>, wall);
        const auto expected =
            wall.isEmpty()
                ? std::nullopt
                : std::optional(Support::wall(ams, wall[0], wall[1], wall[2], wall[3], wall[4]));
        QCOMPARE(ListImport::date(text, ams, midsummer2025), expected);
    }

    // The window slides with today: its last year is today's plus 20.
    void twoDigitYearsSlideWithToday_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");

        // The same date with the year in fullwidth digits, so that the ICU path has to place the
        // century exactly as the plain one does.
        const QString icuZero = u"01/01/\uFF10\uFF10"_s;
        for (const QString& zero : {u"01/01/00"_s, icuZero}) {
            const char* path = zero == icuZero ? "ICU" : "plain";
            // From 2079 the window ends in 2099 and starts in 2000, so 00 is 2000. One year later
            // it runs from 2001 to 2100, and 00 becomes 2100.
            QTest::addRow("%s: 00 from 2079", path) << 2079 << zero << 2000;
            QTest::addRow("%s: 00 from 2080", path) << 2080 << zero << 2100;
            // From 1980 the last year is 2000, which 00 just reaches. From 1979 the window is 1900
            // to 1999, so 00 falls to 1900.
            QTest::addRow("%s: 00 from 1980", path) << 1980 << zero << 2000;
            QTest::addRow("%s: 00 from 1979", path) << 1979 << zero << 1900;
        }
        // Seen from 1999 the window is 1920 to 2019: 19 is its last year and 20 its first, a
        // century apart.
        QTest::newRow("19 from 1999") << 1999 << u"01/01/19"_s << 2019;
        QTest::newRow("20 from 1999") << 1999 << u"01/01/20"_s << 1920;
    }

    void twoDigitYearsSlideWithToday()
    {
        QFETCH(int, today);
        QFETCH(QString, text);
        QFETCH(int, year);
        // Takes the current year as a plain number, so the window can be tested without building
        // an instant or a calendar for each year.
        const auto read = ListImport::cellDate(text, today);
        QVERIFY(read);
        QCOMPARE(read->wall.year, year);
    }

    void dayMonthDatesFollowTheCurrentYear()
    {
        // 2024 is a leap year, so the day is kept. The same text gives 28 February when read in
        // 2025.
        QCOMPARE(ListImport::date(u"29-02"_s, ams, wall(ams, 2024, 1, 1)), wall(ams, 2024, 2, 29));
        // New Year's Eve in UTC is already the new year in Amsterdam.
        const Instant lateUtc = wall(Support::calendar("Etc/UTC"), 2025, 12, 31, 23, 30);
        // 23:30 UTC on 31 December 2025 is 00:30 on 1 January 2026 in Amsterdam. The year must
        // come from the user's calendar, otherwise 2025 would be used.
        QCOMPARE(ListImport::date(u"05/03"_s, ams, lateUtc), wall(ams, 2026, 3, 5));
    }

    void wallTimesUseTheSystemZoneData()
    {
        // Egypt brought back summer time in 2023, after ICU 72's zone data: UTC+3, not +2.
        const Calendar cairo = Support::calendar("Africa/Cairo", "en_GB");
        // Noon in Cairo at UTC+3 is 09:00 UTC. Zone data without the summer time would give 10:00
        // UTC.
        const Instant utc9 = wall(Support::calendar("Etc/UTC"), 2025, 7, 1, 9);
        QCOMPARE(ListImport::date(u"01-07-2025 12:00"_s, cairo, midsummer2025), utc9);
        // São Paulo once began summer time at midnight: the day starts at 01:00.
        const Calendar saoPaulo = Support::calendar("America/Sao_Paulo", "en_GB");
        // A date without a time means the start of that day, which is 01:00 here because midnight
        // was skipped.
        QCOMPARE(ListImport::date(u"04-11-2018"_s, saoPaulo, midsummer2025),
                 wall(saoPaulo, 2018, 11, 4, 1));
    }

    void theUserCalendarByDefault()
    {
        // A variable that is not set gives a null array, and one that is set but empty does not.
        // The guard needs the difference to unset or restore it correctly.
        const QByteArray saved = qgetenv("TZ");
        // QCOMPARE returns from the function when it fails, so the restoring is left to a guard.
        // Otherwise the zone would stay changed for the tests that run afterwards.
        const auto restore =
            qScopeGuard([&] { saved.isNull() ? qunsetenv("TZ") : qputenv("TZ", saved); });
        // Kathmandu is 5 hours 45 minutes ahead of UTC, an offset that few systems would have by
        // chance, so a calendar that ignores TZ shows up.
        qputenv("TZ", "Asia/Kathmandu");
        const Instant expected =
            wall(Support::calendar("Asia/Kathmandu", "en_GB"), 1990, 3, 5, 14, 30);
        QCOMPARE(ListImport::date(u"05-03-1990 14:30"_s), expected);
        // value(0) gives an empty row when there is none, so a failed parse fails the comparison
        // and does not read out of range.
        QCOMPARE(ListImport::parse(u"Name,Date\nAnn,05-03-1990 14:30"_s).rows.value(0).date,
                 expected);
    }

    // The reader keeps its formatters and skips patterns whose separators a text lacks; neither
    // may change a result. The reference builds fresh formatters and tries every pattern.
    void readsLikeFreshFormattersTryingEveryPattern()
    {
        // One reader for all the texts, on purpose: anything a text left behind in its formatters
        // would change the reading of a later one.
        ListImport::DateReader reader;
        for (const QString& text : dateLikeTexts()) {
            const auto reading = reader.read(text);
            const auto expected = freshReading(text);
            // A fresh strict calendar refuses the year 0 that "00" parses to; the reader places
            // it as a two-digit year.
            if (reading && reading->yearDigits == 2 && reading->wall.year == 0)
                continue;
            // Both must accept or both refuse. The fields are compared only when there is a
            // reading, and yearDigits is left out because the reference does not count digits.
            QCOMPARE(reading.has_value(), expected.has_value());
            if (expected) {
                QCOMPARE(reading->wall, expected->wall);
                QCOMPARE(reading->hasYear, expected->hasYear);
                QCOMPARE(reading->hasTime, expected->hasTime);
            }
        }
    }

private:
    // The plain reference for DateReader: tries the reader's own patterns in their order and
    // returns the first that takes the whole text. It builds each formatter and calendar anew, so
    // nothing can carry over between texts.
    static std::optional<ListImport::DateReader::Reading> freshReading(const QString& text)
    {
        const icu::UnicodeString input(reinterpret_cast<const UChar*>(text.utf16()),
                                       int32_t(text.size()));
        for (const std::u16string_view pattern : ListImport::DateReader::patterns) {
            UErrorCode status = U_ZERO_ERROR;
            icu::SimpleDateFormat format(
                icu::UnicodeString(pattern.data(), int32_t(pattern.size())), icu::Locale("en_GB"),
                status);
            // Strict parsing is set on the formatter and again on the calendar below: the first
            // governs how the text matches the pattern, the second whether the fields make a real
            // date.
            format.setLenient(false);
            // GMT has no summer time, so each time of day exists and none is moved. The zone is
            // cloned because the calendar takes ownership of it, while the one getGMT() returns
            // belongs to ICU.
            icu::GregorianCalendar fields(icu::TimeZone::getGMT()->clone(), status);
            // Moves the change from the Julian calendar infinitely far back, so the Gregorian
            // rules hold for all years, as date_data() expects for 1500 and 1582.
            fields.setGregorianChange(-std::numeric_limits<double>::max(), status);
            fields.setLenient(false);
            fields.clear();
            // Has to come after clear(), which would wipe it. It stands in when the pattern has no
            // year, and 2000 is a leap year, so "29/02" is a valid day.
            fields.set(UCAL_YEAR, 2000);
            icu::ParsePosition position(0);
            format.parse(input, fields, position);
            // A match must reach the end of the text. Otherwise "05-03-1990 14:30" would already
            // be taken by a pattern for the date alone.
            if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
                continue;
            // The strict calendar checks its fields only when they are asked for, so a day such as
            // 31 April sets status here and not in parse(). ICU counts months from 0, hence the 1
            // added.
            const Calendar::WallTime wall{fields.get(UCAL_EXTENDED_YEAR, status),
                                          fields.get(UCAL_MONTH, status) + 1,
                                          fields.get(UCAL_DATE, status),
                                          fields.get(UCAL_HOUR_OF_DAY, status),
                                          fields.get(UCAL_MINUTE, status),
                                          0,
                                          0};
            // With an impossible date the loop goes on to the next pattern. The patterns without a
            // year, day and month with a separator, are 5 units long, so a longer one has a year,
            // and a colon shows that it has a time.
            if (U_SUCCESS(status))
                return ListImport::DateReader::Reading{
                    wall, std::u16string_view(pattern).size() > 5, 0,
                    std::u16string_view(pattern).find(u':') != std::u16string_view::npos};
        }
        return std::nullopt;
    }

    // Dates of every pattern with characters changed, added and removed, many of them the
    // look-alikes of separators and signs that a lenient parser would take.
    static QStringList dateLikeTexts()
    {
        const QStringList templates{
            u"05-03-1990 14:30"_s, u"05/03/1990 09:05"_s, u"12.08.92"_s, u"5/4/1979"_s,
            u"1990-03-05T14:30"_s, u"1990-03-05 14:30"_s, u"05-03"_s,    u"29/02"_s,
            u"2024-02-29"_s};
        const QString alphabet = u"0129-/: +.,T\u2212\u2010\u2013\uFE63\uFF0D\u2044\uFF1A"
                                 "\u200E\u0661\u0966\t\u00A0\u202FeT"_s;
        // The seed is fixed and the standard defines the sequence of this generator, so each run
        // tests the same texts and a failure can be repeated.
        std::mt19937 random(6);
        // The size must not be 0, as the remainder would then be a division by zero.
        const auto pick = [&](qsizetype size) { return qsizetype(random() % size); };
        QStringList texts = templates;
        for (int i = 0; i < 1500; ++i) {
            QString text = templates[pick(templates.size())];
            // One to three edits keep the texts close to real dates, where a lenient and a strict
            // reading differ. The templates themselves are tested unchanged as well, which makes
            // 1,509 texts.
            for (int edits = 1 + pick(3); edits > 0; --edits) {
                const QChar c = alphabet[pick(alphabet.size())];
                if (text.isEmpty()) {
                    text.append(c);
                    continue;
                }
                // Always an existing position, so an insertion goes before a character and a
                // replacement or removal stays inside the text.
                const qsizetype at = pick(text.size());
                switch (pick(3)) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(at, c);
                    break;
                default:
                    text.remove(at, 1);
                }
            }
            texts.append(text);
        }
        return texts;
    }
};

QTEST_GUILESS_MAIN(TestListImport)
#include "test_listimport.moc"
