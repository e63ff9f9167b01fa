#include "listimport/AddressKind.h"
#include "listimport/Loaded.h"
#include "support/Wall.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ListImport::Preview;
using Support::wall;

namespace {

// What one imported message must be: title, recipient address ("" for a group), channel and
// first time as year, month, day, hour, minute.
struct Expected {
    QString title;
    QString address;
    Channel channel;
    QList<int> start;
    bool yearly;
};

QString fixture(const char* name)
{
    return QStringLiteral(QV_FIXTURES "/") + QString::fromLatin1(name);
}

std::optional<qsizetype> headerColumn(const Preview& preview, const QString& title)
{
    const qsizetype at = preview.header().indexOf(title);
    return at < 0 ? std::nullopt : std::optional(at);
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class TestPreview : public QObject {
    Q_OBJECT

    const Calendar ams = Support::calendar("Europe/Amsterdam", "en_GB");
    // 3 March 2026, 10:15: a birthday on 5 March is two days ahead, one on 29 February past.
    const Instant now = wall(ams, 2026, 3, 3, 10, 15);

    std::shared_ptr<Preview> load(const QString& path, const QList<PlannedMessage>& existing = {})
    {
        const ListImport::Loaded loaded =
            ListImport::load({path, std::nullopt, {}, existing, ams, now}, {});
        if (loaded.problem)
            qWarning() << *loaded.problem;
        return loaded.preview;
    }

private Q_SLOTS:
    // Each exporter's file gives the right people, numbers and dates, with at most one change of
    // choice.
    void exporters_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("address"); // the one change of choice; empty: none
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<int>("leftOut");

        const auto w = Channel::whatsapp;
        QTest::newRow("address book, first as e-mail")
            << fixture("address-book.csv") << u"UTF-8"_s << QString()
            << QList<Expected>{{u"Ann Smith"_s,
                                u"ann@example.org"_s,
                                Channel::email,
                                {2026, 3, 5, 9, 0},
                                true},
                               {u"Carl de Vries"_s,
                                u"carl@example.com"_s,
                                Channel::email,
                                {2027, 2, 28, 9, 0},
                                true}}
            << 1;
        QTest::newRow("address book, then the phones")
            << fixture("address-book.csv") << u"UTF-8"_s << u"Phone 1 - Value"_s
            << QList<Expected>{{u"Ann Smith"_s, u"+31 6 1234 5678"_s, w, {2026, 3, 5, 9, 0}, true},
                               {u"Bea Jones"_s,
                                u"+31 6 8765 4321"_s,
                                w,
                                {2026, 12, 24, 9, 0},
                                true},
                               {u"Carl de Vries"_s,
                                u"+31 20 555 0100"_s,
                                w,
                                {2027, 2, 28, 9, 0},
                                true}}
            << 0;
        // The unreadable 31 February is marked but kept, an hour after the preview.
        QTest::newRow("spreadsheet with semicolons and dotted dates")
            << fixture("spreadsheet-semicolons.csv") << u"UTF-8"_s << QString()
            << QList<Expected>{{u"J\u00fcrgen M\u00fcller"_s,
                                u"+49 151 2345 6789"_s,
                                w,
                                {2026, 8, 12, 9, 0},
                                true},
                               {u"Sophie Martin"_s,
                                u"+33 6 12 34 56 78"_s,
                                w,
                                {2026, 3, 5, 9, 0},
                                true},
                               {u"Piet Bakker"_s, u"06 1234 5678"_s, w, {2026, 4, 5, 9, 0}, true},
                               {u"Lena Kraus"_s,
                                u"+49 160 9876 5432"_s,
                                w,
                                {2026, 3, 3, 11, 15},
                                false}}
            << 0;
        QTest::newRow("UTF-16 tab-separated")
            << fixture("unicode-text.txt") << u"UTF-16LE"_s << QString()
            << QList<Expected>{{u"Zo\u00eb Adams"_s,
                                u"+44 7700 900123"_s,
                                w,
                                {1979, 4, 5, 0, 0},
                                false},
                               {u"\u00c5sa Lindqvist"_s,
                                u"+46 70 123 45 67"_s,
                                w,
                                {1990, 3, 5, 14, 30},
                                false}}
            << 0;
        QTest::newRow("Latin-1") << fixture("latin1.csv") << QString() << QString()
                                 << QList<Expected>{{u"Jos\u00e9 Garc\u00eda"_s,
                                                     u"jose@example.org"_s,
                                                     Channel::email,
                                                     {2026, 12, 24, 9, 0},
                                                     true},
                                                    {u"Fran\u00e7ois L\u00e9ger"_s,
                                                     u"francois@example.fr"_s,
                                                     Channel::email,
                                                     {2027, 1, 1, 9, 0},
                                                     true},
                                                    {u"Ren\u00e9e \u00c5str\u00f6m"_s,
                                                     u"renee@example.se"_s,
                                                     Channel::email,
                                                     {2026, 6, 17, 9, 0},
                                                     true}}
                                 << 0;
    }

    void exporters()
    {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, address);
        QFETCH(QList<Expected>, messages);
        QFETCH(int, leftOut);

        const ListImport::Loaded loaded =
            ListImport::load({file, std::nullopt, {}, {}, ams, now}, {});
        QVERIFY(!loaded.problem);
        if (encoding.isEmpty()) {
            QVERIFY(loaded.guessed);
            QVERIFY2(QStringList({u"ISO-8859-1"_s, u"windows-1252"_s}).contains(loaded.encoding),
                     qPrintable(loaded.encoding));
        } else {
            QCOMPARE(loaded.encoding, encoding);
        }
        Preview& preview = *loaded.preview;
        if (!address.isEmpty()) {
            // What the dialog does when the user picks another address column.
            ListImport::Choices choices = preview.choices();
            choices.columns.address = headerColumn(preview, address);
            choices.channel = Channel::whatsapp;
            preview.setChoices(choices);
        }
        const QList<PlannedMessage> made = preview.checkedMessages();
        QCOMPARE(made.size(), messages.size());
        QCOMPARE(preview.rowCount() - preview.checkedCount(), leftOut);
        for (qsizetype at = 0; at < made.size(); ++at) {
            const PlannedMessage& m = made[at];
            const Expected& e = messages[at];
            QCOMPARE(m.title, e.title);
            QCOMPARE(m.channel, e.channel);
            QCOMPARE(m.recipients.size(), 1);
            QCOMPARE(m.recipients[0].name, e.title);
            QCOMPARE(m.recipients[0].address, e.address);
            QCOMPARE(m.start,
                     wall(ams, e.start[0], e.start[1], e.start[2], e.start[3], e.start[4]));
            QCOMPARE(m.rule, e.yearly ? Repeat::yearly() : Repeat::never());
            QVERIFY(m.paused);
            // A birthday's first time is ahead: nothing is finished or missed at once.
            if (e.yearly)
                QCOMPARE(m.next(now, ams), std::optional(m.start));
        }
    }

    void theInitialColumns()
    {
        const auto book = load(fixture("address-book.csv"));
        const auto& columns = book->choices().columns;
        QCOMPARE(book->header().value(*columns.name), u"Name"_s);
        QCOMPARE(book->header().value(*columns.address), u"E-mail 1 - Value"_s);
        QCOMPARE(book->header().value(*columns.date), u"Birthday"_s);
        QVERIFY(book->choices().birthdays);
        // Bea has no e-mail address; the book has no message column.
        QCOMPARE(int(book->problems(1)), Preview::badAddress | Preview::noText);
    }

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
        QTest::newRow("a person") << u"Ann,+31 6 1234 5678,05-03-1990,Hi"_s << w << 0
                                  << u"WhatsApp to +31 6 1234 5678"_s;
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
            << u"Ann,+31 (6) 1234-5678,14-05-2026 09:30,Hi"_s << w << int(Preview::duplicate)
            << u"WhatsApp to +31 (6) 1234-5678"_s;
        QTest::newRow("no text") << u"Ann,+31 6 1234 5678,05-03-1990,"_s << w
                                 << int(Preview::noText) << u"WhatsApp to +31 6 1234 5678"_s;
        QTest::newRow("only white space for a text")
            << u"Ann,+31 6 1234 5678,05-03-1990,   "_s << w << int(Preview::noText)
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

        Preview preview(std::make_shared<ListImport::Table>(u"Name,Phone,Date,Message\n"_s + row),
                        ams, now, {planned});
        ListImport::Choices choices = preview.choices();
        choices.channel = Channel(channel);
        preview.setChoices(choices);
        QCOMPARE(preview.problems(0), problems);
        QCOMPARE(preview.outcome(0), outcome);
        QCOMPARE(preview.checked(0), (problems & Preview::blocking) == 0);
        if (problems & Preview::unreadDate)
            QCOMPARE(preview.start(0), std::optional(now + 3600));
    }

    // A row without a text is marked and never comes in switched on: the planner would have
    // nothing to send. While the import switches messages on, such a row starts unticked.
    void aRowWithoutTextNeverComesInOn()
    {
        Preview preview(std::make_shared<ListImport::Table>(
                            u"Name,Phone,Message\nAnn,+31 6 1234 5678,Hi\nBo,+31 6 1234 5679,\n"_s),
                        ams, now, {});
        QCOMPARE(preview.problems(1), Preview::noText);
        QCOMPARE(preview.checkedCount(), 2); // paused: the text is written in the editor
        QVERIFY(preview.message(1).paused);

        ListImport::Choices choices = preview.choices();
        choices.paused = false;
        preview.setChoices(choices);
        QVERIFY(preview.checked(0));
        QVERIFY(!preview.checked(1));
        QCOMPARE(preview.checkedCount(), 1);
        QVERIFY(!preview.message(0).paused);
        // Ticked by hand, it still comes in paused.
        preview.setChecked(1, true);
        const QList<PlannedMessage> made = preview.checkedMessages();
        QCOMPARE(made.size(), 2);
        QVERIFY(!made[0].paused);
        QVERIFY(made[1].paused);
        QVERIFY(made[1].text.isEmpty());

        // Without a message column at all (an address book): every row is marked, none left out.
        choices.columns.message.reset();
        choices.paused = true;
        preview.setChoices(choices);
        QCOMPARE(preview.problems(0), Preview::noText);
        QVERIFY(preview.checked(0));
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

    void birthdays_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QList<int>>("start");
        QTest::newRow("later this year") << u"05-03-1990"_s << QList{2026, 3, 5, 7, 45};
        QTest::newRow("earlier today") << u"03-03-1990"_s << QList{2027, 3, 3, 7, 45};
        QTest::newRow("no year") << u"24/12"_s << QList{2026, 12, 24, 7, 45};
        QTest::newRow("two-digit year") << u"01.06.05"_s << QList{2026, 6, 1, 7, 45};
        QTest::newRow("leap day, next in a common year")
            << u"29/02/2000"_s << QList{2027, 2, 28, 7, 45};
    }

    void birthdays()
    {
        QFETCH(QString, cell);
        QFETCH(QList<int>, start);
        Preview preview(
            std::make_shared<ListImport::Table>(u"Name;Phone;Verjaardag\nAnn;;"_s + cell), ams, now,
            {});
        ListImport::Choices choices = preview.choices();
        QVERIFY(choices.birthdays);
        choices.time = {7, 45, 0};
        preview.setChoices(choices);
        QCOMPARE(preview.start(0), wall(ams, start[0], start[1], start[2], start[3], start[4]));
        QCOMPARE(preview.rule(0), Repeat::yearly());
    }
};

QTEST_GUILESS_MAIN(TestPreview)
#include "test_preview.moc"
