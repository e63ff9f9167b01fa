#include "listimport/Preview.h"
#include "support/Wall.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ListImport::Preview;
using Support::wall;

class TestPreview : public QObject {
    Q_OBJECT

    const Calendar ams = Support::calendar("Europe/Amsterdam", "en_GB");
    // 3 March 2026, 10:15: a birthday on 5 March is two days ahead, one on 29 February past.
    const Instant now = wall(ams, 2026, 3, 3, 10, 15);

private Q_SLOTS:
    // A header word in the wrong column gives way; a given name beside a family name joins it.
    void columnsGiveWay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("date");

        QTest::newRow("phonetic name before the phone")
            << u"First Name,Last Name,Phonetic First Name,Phone 1 - Label,Phone 1 - Value\n"
               "Ann,Smith,,Mobile,+31 6 1234 5678\n"_s
            << u"Ann Smith"_s << u"+31 6 1234 5678"_s << QString();
        QTest::newRow("no date under the first date word")
            << u"Name,Date added,Phone,Birthday\nAnn,yesterday,+31 6 1234 5678,05.03.1990\n"_s
            << u"Ann"_s << u"+31 6 1234 5678"_s << u"05.03.1990"_s;
        QTest::newRow("the first-named columns where they hold their role")
            << u"Name,Phone,Date\nAnn,+31 6 1234 5678,\nBo,+31 6 1234 5679,05-03\n"_s << u"Ann"_s
            << u"+31 6 1234 5678"_s << QString();
    }

    void columnsGiveWay()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, date);
        const Preview preview(std::make_shared<ListImport::Table>(text), ams, now, {});
        QCOMPARE(preview.name(0), name);
        QCOMPARE(preview.address(0), address);
        QCOMPARE(preview.dateText(0), date);
    }

    // A header wider or longer than a list of people has is cut, so that the choices stay
    // readable and cost little; the columns within it still work.
    void aHugeHeaderIsCut()
    {
        QString text = u"Name,Birthday "_s + QString(5000, u'x');
        for (int column = 2; column < 1500; ++column)
            text += u",c"_s + QString::number(column);
        text += u",Phone\n\"A\"\"nn\",05-03-1990,,+31 6 1234 5678\n"_s;
        const Preview preview(std::make_shared<ListImport::Table>(text), ams, now, {});
        QCOMPARE(preview.header().size(), 1000);
        QCOMPARE(preview.header()[1].size(), 200);
        QCOMPARE(preview.choices().columns.date, std::optional<qsizetype>(1));
        QVERIFY(preview.choices().birthdays);
        QCOMPARE(preview.choices().columns.address, std::nullopt); // past the 1,000th column
        QCOMPARE(preview.name(0), u"A\"nn"_s);
        QCOMPARE(preview.start(0), wall(ams, 2026, 3, 5, 9, 0));
    }

    void rowProblems_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("problems");
        QTest::addColumn<QString>("outcome");

        const int w = int(Channel::whatsapp);
        QTest::newRow("a person") << u"Ann,+31 6 1234 5678,05-06-2026,Hi"_s << w << 0
                                  << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("no date") << u"Ann,+31 6 1234 5678,,Hi"_s << w << 0
                                 << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("a date in the past")
            << u"Ann,+31 6 1234 5678,05-03-1990,Hi"_s << w << int(Preview::pastDate)
            << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("a day and month already past this year")
            << u"Ann,+31 6 1234 5678,01/02,Hi"_s << w << int(Preview::pastDate)
            << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("a yearless date ahead")
            << u"Ann,+31 6 1234 5678,--07-14,Hi"_s << w << 0 << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("Outlook's no date")
            << u"Ann,+31 6 1234 5678,0/0/00,Hi"_s << w << 0 << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("a group") << u"Book club,,,Hi"_s << w << 0
                                 << u"WhatsApp group \"Book club\""_s;
        QTest::newRow("nobody") << u",,05-03-1990,Hi"_s << w << int(Preview::noRecipient)
                                << u"WhatsApp group \"\""_s;
        QTest::newRow("a label for a number")
            << u"Ann,* Home,,Hi"_s << w << int(Preview::badAddress) << u"WhatsApp to * Home"_s;
        QTest::newRow("a number for e-mail")
            << u"Ann,+31 6 1234 5678,,Hi"_s << int(Channel::email) << int(Preview::badAddress)
            << u"E-mail to +31 6 1234 5678"_s;
        QTest::newRow("SMS needs a number") << u"Ann,,,Hi"_s << int(Channel::messages)
                                            << int(Preview::badAddress) << u"SMS to Ann"_s;
        QTest::newRow("a date not read")
            << u"Ann,+31 6 1234 5678,March 5,Hi"_s << w << int(Preview::unreadDate)
            << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("a three-digit year")
            << u"Ann,+31 6 1234 5678,05-03-199,Hi"_s << w << int(Preview::unreadDate)
            << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("already planned")
            << u"Ann,+31 (6) 1234-5678,14-05-2026 09:30,See you"_s << w << int(Preview::duplicate)
            << u"WhatsApp to +31 (6) 1234-5678"_s;
        QTest::newRow("no text") << u"Ann,+31 6 1234 5678,,"_s << w << int(Preview::noText)
                                 << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("only white space for a text")
            << u"Ann,+31 6 1234 5678,,   "_s << w << int(Preview::noText)
            << u"WhatsApp to +31 6 1234 5678"_s;
    }

    void rowProblems()
    {
        QFETCH(QString, row);
        QFETCH(int, channel);
        QFETCH(int, problems);
        QFETCH(QString, outcome);
        PlannedMessage planned;
        planned.recipients = {Recipient{QUuid::createUuid(), u"A"_s, u"+31612345678"_s, false}};
        planned.start = wall(ams, 2026, 5, 14, 9, 30);
        planned.text = u"See you"_s;

        Preview preview(std::make_shared<ListImport::Table>(u"Name,Phone,Date,Message\n"_s + row),
                        ams, now, {planned});
        ListImport::Choices choices = preview.choices();
        choices.channel = Channel(channel);
        preview.setChoices(choices);
        QCOMPARE(preview.problems(0), problems);
        QCOMPARE(preview.outcome(0), outcome);
        QCOMPARE(preview.checked(0), problems == 0);
        if (problems & Preview::unreadDate)
            QCOMPARE(preview.start(0), std::optional(now + 3600));
    }

    // A row without a text is marked and unticked, paused or not: it would send nothing. One text
    // for every row without its own fixes that; a row ticked by hand still comes in paused.
    void aRowWithoutTextIsLeftOut()
    {
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name,Phone,Message\nAnn,+31 6 1234 5678,Hi\nBo,+31 6 1234 5679,\n"_s),
                        ams, now, {});
        QCOMPARE(preview.problems(1), Preview::noText);
        QCOMPARE(preview.checkedCount(), 1);

        ListImport::Choices choices = preview.choices();
        choices.paused = false;
        preview.setChoices(choices);
        QVERIFY(!preview.checked(1));
        preview.setChecked(1, true);
        QList<PlannedMessage> made = preview.checkedMessages();
        QCOMPARE(made.size(), 2);
        QVERIFY(!made[0].paused);
        QVERIFY(made[1].paused);
        QVERIFY(made[1].text.isEmpty());

        // Without a message column (an address book), one text for all, placeholders kept.
        Preview book(std::make_shared<ListImport::Table>(
                         u"Name,Phone\nAnn,+31 6 1234 5678\nBo,+31 6 1234 5679\n"_s),
                     ams, now, {});
        QCOMPARE(book.checkedCount(), 0);
        choices = book.choices();
        choices.text = u"  Happy birthday, {first}! "_s;
        book.setChoices(choices);
        QCOMPARE(book.problems(0), 0);
        QCOMPARE(book.text(1), u"Happy birthday, {first}!"_s);
        made = book.checkedMessages();
        QCOMPARE(made.size(), 2);
        QCOMPARE(made[1].text, u"Happy birthday, {first}!"_s);
    }

    // The user's ticks outlast a change of choices; the count follows them.
    void ticksSurviveChoices()
    {
        Preview preview(
            std::make_shared<ListImport::Table>(
                u"Name,Phone,Email,Message\nAnn,+31 6 1234 5678,a@b.nl,Hi\nBo,,b@c.nl,Hi\n"_s),
            ams, now, {});
        QCOMPARE(preview.checkedCount(), 2);
        preview.setChecked(0, false);
        QCOMPARE(preview.checkedCount(), 1);
        ListImport::Choices choices = preview.choices();
        choices.columns.address = 2;
        choices.channel = Channel::email;
        choices.paused = false;
        preview.setChoices(choices);
        QVERIFY(!preview.checked(0));
        QCOMPARE(preview.checkedCount(), 1);
        const auto made = preview.checkedMessages();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0].recipients[0].address, u"b@c.nl"_s);
        QVERIFY(!made[0].paused);
    }

    // With Birthdays on, a date makes a yearly message from its next anniversary; a row without
    // one, or with one that cannot be read, is marked and unticked.
    void birthdays_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QList<int>>("start"); // empty: the row has a problem
        QTest::addColumn<int>("problems");
        QTest::newRow("later this year") << u"05-03-1990"_s << QList{2026, 3, 5, 7, 45} << 0;
        QTest::newRow("earlier today") << u"03-03-1990"_s << QList{2027, 3, 3, 7, 45} << 0;
        QTest::newRow("no year") << u"24/12"_s << QList{2026, 12, 24, 7, 45} << 0;
        QTest::newRow("two-digit year") << u"01.06.05"_s << QList{2026, 6, 1, 7, 45} << 0;
        QTest::newRow("yearless, with dashes") << u"--07-14"_s << QList{2026, 7, 14, 7, 45} << 0;
        QTest::newRow("yearless, packed") << u"--0714"_s << QList{2026, 7, 14, 7, 45} << 0;
        QTest::newRow("yearless, already past") << u"--01-02"_s << QList{2027, 1, 2, 7, 45} << 0;
        QTest::newRow("leap day, next in a common year")
            << u"29/02/2000"_s << QList{2027, 2, 28, 7, 45} << 0;
        QTest::newRow("yearless leap day") << u"--02-29"_s << QList{2027, 2, 28, 7, 45} << 0;
        QTest::newRow("empty") << QString() << QList<int>{} << int(Preview::noBirthday);
        QTest::newRow("Outlook's none") << u"0/0/00"_s << QList<int>{} << int(Preview::noBirthday);
        QTest::newRow("zeros in full")
            << u"00.00.0000"_s << QList<int>{} << int(Preview::noBirthday);
        QTest::newRow("not a date") << u"July 14"_s << QList<int>{} << int(Preview::unreadDate);
        QTest::newRow("not a yearless date")
            << u"--13-01"_s << QList<int>{} << int(Preview::unreadDate);
    }

    void birthdays()
    {
        QFETCH(QString, cell);
        QFETCH(QList<int>, start);
        QFETCH(int, problems);
        Preview preview(
            std::make_shared<ListImport::Table>(
                u"Name;Phone;Verjaardag;Text\nAnn;+31 6 1234 5678;"_s + cell + u";Hi"_s),
            ams, now, {});
        ListImport::Choices choices = preview.choices();
        QVERIFY(choices.birthdays);
        choices.time = {7, 45, 0};
        preview.setChoices(choices);
        QCOMPARE(int(preview.problems(0)), problems);
        QCOMPARE(preview.checked(0), problems == 0);
        if (problems != 0)
            return;
        QCOMPARE(preview.start(0), wall(ams, start[0], start[1], start[2], start[3], start[4]));
        QCOMPARE(preview.rule(0), Repeat::yearly());
    }

    // A 29 February birthday comes on the 29th in leap years and on the day the yearly rule
    // gives in the others, once a year, counted the way the planner counts.
    void leapDayBirthdays_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QList<int>>("days"); // the day in February of 2027, 2028, ... 2033
        const QList<int> days{28, 29, 28, 28, 28, 29, 28};
        QTest::newRow("with a year") << u"29-02-2000"_s << days;
        QTest::newRow("without") << u"--02-29"_s << days;
    }

    void leapDayBirthdays()
    {
        QFETCH(QString, cell);
        QFETCH(QList<int>, days);
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name,Phone,Birthday,Text\nAnn,+31 6 1234 5678,"_s + cell + u",Hi"_s),
                        ams, now, {});
        const PlannedMessage m = preview.message(0);
        QCOMPARE(m.rule, Repeat::yearly());
        // The planner's first candidate: past its claim, or the start itself.
        auto at = m.next(m.lastSent.value_or(m.start - 1), ams);
        QVERIFY(at && *at > now);
        for (qsizetype year = 0; year < days.size(); ++year) {
            QVERIFY(at);
            QCOMPARE(*at, wall(ams, 2027 + int(year), 2, days[year], 9, 0));
            at = m.next(*at, ams);
        }
    }

    // Importing the same list again finds every row already planned, whatever the import's own
    // time: rows without a date, with one not read, and birthdays.
    void importingTwiceFindsDuplicates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no date column")
            << u"Name,Phone,Message\nAnn,+31 6 1234 5678,Hi\nBook club,,Hello\n"_s;
        QTest::newRow("dates not read, ticked by hand")
            << u"Name,Phone,Date,Message\nAnn,+31 6 1234 5678,soon,Hi\n"_s;
        QTest::newRow("birthdays") << u"Name,Phone,Birthday,Message\nAnn,+31 6 1234 5678,"
                                      "29/02/1990,Hi\nBo,+31 6 1234 5679,--07-14,Hey\n"_s;
        QTest::newRow("one-offs on a date")
            << u"Name,Phone,Date,Message\nAnn,+31 6 1234 5678,05-06-2026 10:00,Hi\n"_s;
    }

    void importingTwiceFindsDuplicates()
    {
        QFETCH(QString, text);
        const auto table = std::make_shared<ListImport::Table>(text);
        Preview first(table, ams, now, {});
        for (qsizetype row = 0; row < first.rowCount(); ++row)
            first.setChecked(row, true);
        const QList<PlannedMessage> planned = first.checkedMessages();
        QCOMPARE(planned.size(), first.rowCount());

        // A day later, with the first import's messages in the plan.
        Preview again(table, ams, now + 86400, planned);
        for (qsizetype row = 0; row < again.rowCount(); ++row) {
            QVERIFY(again.problems(row) & Preview::duplicate);
            QVERIFY(!again.checked(row));
        }
        // Another text is another message.
        PlannedMessage other = planned[0];
        other.text = u"Something else"_s;
        const Preview different(table, ams, now + 86400, {other});
        QVERIFY(!(different.problems(0) & Preview::duplicate));
    }

    // Day and month order: read from the column where a number above 12 tells, else the
    // locale's; the choice reads every date of the column that way.
    void dateOrder_data()
    {
        QTest::addColumn<QString>("dates");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("monthFirst");
        QTest::addColumn<QList<int>>("first"); // month and day of the first row
        QTest::newRow("a second number above 12")
            << u"3/5/1990\n12/25/1990"_s << u"en_GB"_s << true << QList{3, 5};
        QTest::newRow("a first number above 12")
            << u"3/5/1990\n25/12/1990"_s << u"en_US"_s << false << QList{5, 3};
        QTest::newRow("undecided, a British locale")
            << u"3/5/1990"_s << u"en_GB"_s << false << QList{5, 3};
        QTest::newRow("undecided, an American locale")
            << u"3/5/1990"_s << u"en_US"_s << true << QList{3, 5};
        QTest::newRow("ISO dates decide nothing")
            << u"1990-03-05"_s << u"en_US"_s << true << QList{3, 5};
    }

    void dateOrder()
    {
        QFETCH(QString, dates);
        QFETCH(QString, locale);
        QFETCH(bool, monthFirst);
        QFETCH(QList<int>, first);
        QString text = u"Name,Phone,Birthday,Message\n"_s;
        for (const QString& date : dates.split(u'\n'))
            text += u"Ann,+31 6 1234 5678,"_s + date + u",Hi\n"_s;
        const Calendar calendar =
            Support::calendar("Europe/Amsterdam", locale.toLatin1().constData());
        const Preview preview(std::make_shared<ListImport::Table>(text), calendar, now, {});
        QCOMPARE(preview.choices().monthFirst, monthFirst);
        QCOMPARE(preview.problems(0), 0);
        const auto start = calendar.wallTime(*preview.start(0));
        QCOMPARE((QList{start->month, start->day}), first);
        if (preview.rowCount() > 1)
            QCOMPARE(preview.problems(1), 0);
    }

    // An address book's phones: the mobile one whichever slot holds it, in several languages;
    // else the first number; the first of several in one cell; a person without any is no group.
    void mobileFromTheTypeColumns_data()
    {
        QTest::addColumn<QString>("types"); // "type:value" per slot, separated by "|"
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("problems");
        QTest::newRow("second slot")
            << u"Home:+31 20 555 0101|Mobile:+31 6 1234 5678"_s << u"+31 6 1234 5678"_s << 0;
        QTest::newRow("German") << u"Privat:+49 30 1234567|Handy:+49 151 2345 6789"_s
                                << u"+49 151 2345 6789"_s << 0;
        QTest::newRow("Spanish") << u"Casa:+34 91 555 0101|M\u00f3vil:+34 612 345 678"_s
                                 << u"+34 612 345 678"_s << 0;
        QTest::newRow("cell") << u"Work:+1 212 555 0101|Cell:+1 917 555 0123"_s
                              << u"+1 917 555 0123"_s << 0;
        QTest::newRow("two in one cell")
            << u"Mobile:+31 6 1234 5678 ::: +31 6 1111 2222|:"_s << u"+31 6 1234 5678"_s << 0;
        QTest::newRow("no mobile: the first number")
            << u"Home:+31 20 555 0101|Work:+31 20 555 0102"_s << u"+31 20 555 0101"_s << 0;
        QTest::newRow("no number at all") << u":|:"_s << QString() << int(Preview::noAddress);
    }

    void mobileFromTheTypeColumns()
    {
        QFETCH(QString, types);
        QFETCH(QString, address);
        QFETCH(int, problems);
        QString line = u"Ann,Hi"_s;
        for (const QString& slot : types.split(u'|'))
            line += u","_s + slot.section(u':', 0, 0) + u","_s + slot.section(u':', 1);
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name,Message,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,"
                            "Phone 2 - Value\n"_s +
                            line),
                        ams, now, {});
        QCOMPARE(preview.phoneSlots().size(), size_t(2));
        ListImport::Choices choices = preview.choices();
        choices.columns.mobile = true;
        preview.setChoices(choices);
        QCOMPARE(preview.address(0), address);
        QCOMPARE(int(preview.problems(0)), problems);
        QCOMPARE(preview.message(0).recipients[0].isGroup, false);
    }

    // A list without an address column is no list of groups unless the user says so.
    void groupsAreNeverGuessed()
    {
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name;Telefonnummer privat;Geburtstag;Text\nAnn;;05.06.1990;Hi\n"_s),
                        ams, now, {});
        // The German phone column is found; its empty cell is a group only under it.
        QCOMPARE(preview.choices().columns.address, std::optional<qsizetype>(1));
        ListImport::Choices choices = preview.choices();
        choices.columns.address.reset();
        preview.setChoices(choices);
        QCOMPARE(preview.problems(0), Preview::noAddress);
        QVERIFY(!preview.message(0).recipients[0].isGroup);
        choices.groups = true;
        preview.setChoices(choices);
        QCOMPARE(preview.problems(0), 0);
        QVERIFY(preview.message(0).recipients[0].isGroup);
        QCOMPARE(preview.outcome(0), u"WhatsApp group \"Ann\""_s);
    }

    // A birthday split over Birth Year, Birth Month and Birth Day columns is one date; the year
    // may be missing.
    void splitBirthdayColumns()
    {
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name,Phone,Message,Birth Year,Birth Month,Birth Day\n"
                            "Ann,+31 6 1234 5678,Hi,1990,3,5\nBo,+31 6 1234 5679,Hi,,12,24\n"
                            "Cy,+31 6 1234 5670,Hi,,,\nDi,+31 6 1234 5671,Hi,1990,May,5\n"_s),
                        ams, now, {});
        const ListImport::Choices& choices = preview.choices();
        QCOMPARE(choices.columns.splitDate, (std::array<qsizetype, 3>{3, 4, 5}));
        QVERIFY(choices.birthdays);
        QCOMPARE(preview.dateText(0), u"1990-03-05"_s);
        QCOMPARE(preview.start(0), wall(ams, 2026, 3, 5, 9, 0));
        QCOMPARE(preview.start(1), wall(ams, 2026, 12, 24, 9, 0));
        QCOMPARE(preview.rule(1), Repeat::yearly());
        QCOMPARE(preview.problems(2), Preview::noBirthday);
        QCOMPARE(preview.problems(3), Preview::unreadDate);
        QCOMPARE(preview.checkedCount(), 2);
    }

    // A name over several lines becomes one line: `--list` shows one message a line.
    void lineBreaksInNamesFold()
    {
        const Preview preview(
            std::make_shared<ListImport::Table>(
                u"Given Name,Family Name,Phone,Message\n\"Ann\r\nMarie\",\"de\nVries\",+31 6 1234 5678,\"Hi\nthere\"\n"_s),
            ams, now, {});
        const PlannedMessage m = preview.message(0);
        QCOMPARE(m.title, u"Ann Marie de Vries"_s);
        QCOMPARE(m.recipients[0].name, u"Ann Marie de Vries"_s);
        QCOMPARE(m.text, u"Hi\nthere"_s); // the message keeps its lines
    }

    // A large list is built in parts at once: every ticked row comes in once, in the file's
    // order, with its own number and a message id of its own; unticked rows stay out.
    void aLargeListKeepsItsOrder()
    {
        constexpr int rows = 23'456;
        QString text = u"Name,Phone,Message\n"_s;
        for (int i = 0; i < rows; ++i)
            text += u"P%1,+31 6 %2,Hi %1\n"_s.arg(i).arg(10'000'000 + i);
        Preview preview(std::make_shared<ListImport::Table>(text), ams, now, {});
        preview.setChecked(7, false);
        const QList<PlannedMessage> made = preview.checkedMessages();
        QCOMPARE(made.size(), rows - 1);
        QSet<QUuid> ids;
        for (qsizetype at = 0; at < made.size(); ++at) {
            const int row = int(at < 7 ? at : at + 1);
            QCOMPARE(made[at].title, u"P%1"_s.arg(row));
            QCOMPARE(made[at].text, u"Hi %1"_s.arg(row));
            ids.insert(made[at].id);
        }
        QCOMPARE(ids.size(), made.size());
    }
};

QTEST_GUILESS_MAIN(TestPreview)
#include "test_preview.moc"
