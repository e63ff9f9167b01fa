/*
 * Loads contact lists as other programs export them through ListImport::load and checks the
 * messages that come out, with the calendar and the current time fixed so that the expected dates
 * stay put. Qt Test calls exporters() once for each row that exporters_data() adds: it loads the
 * file, takes a copy of the preview's choices, makes at most one change, hands the copy back with
 * setChoices() and only then compares checkedMessages() and the number of rows left out.
 * theInitialColumns() looks at the choices as loading leaves them, before a change is made.
 */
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
    // Must hold all five numbers, since exporters() reads indices 0 to 4 without checking the
    // size: {2026, 3, 5, 9, 0} is 5 March 2026, 09:00.
    QList<int> start;
    // Picks the rule the message must have, Repeat::yearly() or Repeat::never(). When true, the
    // next time seen from now must also be the first time.
    bool yearly;
};

// QV_FIXTURES has to be a string literal, because it is joined to the slash when the code is
// compiled. Names go through fromLatin1, so plain ASCII file names come out unchanged.
QString fixture(const char* name)
{
    return QStringLiteral(QV_FIXTURES "/") + QString::fromLatin1(name);
}

// Matches the whole header text exactly, so a change such as "address:Phone 1 - Value" must spell
// the header as the file does. The -1 that indexOf gives for an absent title becomes an empty
// optional, the form in which the column choice is stored.
std::optional<qsizetype> headerColumn(const Preview& preview, const QString& title)
{
    const qsizetype at = preview.header().indexOf(title);
    return at < 0 ? std::nullopt : std::optional(at);
}

} // namespace

// Has to stand at global scope, outside the anonymous namespace, and after the complete type,
// because the macro specialises a template of Qt's own. The test table carries QList<Expected>
// through Qt's type system.
Q_DECLARE_METATYPE(Expected)

class TestExporters : public QObject {
    Q_OBJECT

    const Calendar ams = Support::calendar("Europe/Amsterdam", "en_GB");
    // 3 March 2026, 10:15: a birthday on 5 March is two days ahead, one on 29 February past.
    const Instant now = wall(ams, 2026, 3, 3, 10, 15);

    // For tests that only need the preview. A problem is printed as a warning and does not fail
    // the test here, so the reason is in the log when a later check on the preview goes wrong.
    // exporters() calls ListImport::load itself because it also checks the encoding and the guess.
    std::shared_ptr<Preview> load(const QString& path, const QList<PlannedMessage>& existing = {})
    {
        // The calendar and the time are passed in, so "ahead" and "past" are judged from 3 March
        // 2026 and not from the day the test runs.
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
        // The types here must match those in the QFETCH lines of exporters(), and each row below
        // streams its values in this order.
        QTest::addColumn<QString>("file");
        // An empty encoding means that the file's bytes leave room for doubt: exporters() then
        // wants the guessed flag set and accepts either of two Western encodings. A name here must
        // match exactly.
        QTest::addColumn<QString>("encoding");
        // The one change of choice: "address:<header>", "mobile", "birthdays"; empty: none.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<Expected>>("messages");
        // Rows of the preview that are not checked, counted as rowCount() minus checkedCount(). It
        // catches a row that vanished altogether, which the list of messages alone would not show.
        QTest::addColumn<int>("leftOut");

        const auto w = Channel::whatsapp;
        // Bea has no e-mail address, so she is the one left out. Ann's 5 March is two days ahead
        // and stays in 2026. Carl's 29 February is already past in 2026, and 2027 has no such day,
        // so his first time is 28 February 2027.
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
        // The same file with its address column switched to the phones: Bea now has an address and
        // joins the messages, so the number left out falls from 1 to 0 while the dates of the
        // other two stay as they were.
        QTest::newRow("address book, then the phones")
            << fixture("address-book.csv") << u"UTF-8"_s << u"address:Phone 1 - Value"_s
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
        // The unreadable 31 February is marked and left out.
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
                               {u"Piet Bakker"_s, u"06 1234 5678"_s, w, {2026, 4, 5, 9, 0}, true}}
            << 1;
        // Dates of birth under "Date": past, until Birthdays is switched on.
        QTest::newRow("UTF-16 tab-separated")
            << fixture("unicode-text.txt") << u"UTF-16LE"_s << u"birthdays"_s
            << QList<Expected>{{u"Zo\u00eb Adams"_s,
                                u"+44 7700 900123"_s,
                                w,
                                {2026, 4, 5, 9, 0},
                                true},
                               {u"\u00c5sa Lindqvist"_s,
                                u"+46 70 123 45 67"_s,
                                w,
                                {2026, 3, 5, 9, 0},
                                true}}
            << 0;
        // The mobile number from whichever slot holds it, the first of two in one cell; a
        // yearless birthday; a name over two lines on one; 29 February on the 28th in 2027; a
        // person without a number left out, not made a group.
        QTest::newRow("Google Contacts")
            << fixture("google-contacts.csv") << u"UTF-8"_s << u"mobile"_s
            << QList<Expected>{{u"Ann Smith"_s, u"+31 6 1234 5678"_s, w, {2026, 7, 14, 9, 0}, true},
                               {u"Bea Jones"_s,
                                u"+31 6 8765 4321"_s,
                                w,
                                {2026, 12, 24, 9, 0},
                                true},
                               {u"Carl de Vries"_s,
                                u"+31 6 2222 3333"_s,
                                w,
                                {2027, 2, 28, 9, 0},
                                true}}
            << 1;
        // Month-first dates, the mobile column among many phones, "0/0/00" for no birthday.
        QTest::newRow("Outlook")
            << fixture("outlook.csv") << QString() << QString()
            << QList<Expected>{{u"Ann Smith"_s, u"+1 917 555 0123"_s, w, {2026, 3, 5, 9, 0}, true},
                               {u"Bob Brown"_s,
                                u"+1 773 555 0144"_s,
                                w,
                                {2026, 12, 25, 9, 0},
                                true}}
            << 1;
        // German headers: Handy is the number, Vorname + Nachname the name, Nachricht the text.
        QTest::newRow("German spreadsheet with a BOM")
            << fixture("german-contacts.csv") << u"UTF-8"_s << QString()
            << QList<Expected>{{u"J\u00fcrgen M\u00fcller"_s,
                                u"+49 151 2345 6789"_s,
                                w,
                                {2026, 8, 12, 9, 0},
                                true},
                               {u"Anna Schmidt"_s,
                                u"+49 160 9876 5432"_s,
                                w,
                                {2026, 3, 5, 9, 0},
                                true}}
            << 0;
        // vCards: Android's 2.1 (quoted-printable in its charset, soft breaks, a photo), Apple's
        // 3.0 (folded lines, escapes, an omitted year) and 4.0 (number URIs, a yearless date).
        QTest::newRow("vCard 2.1")
            << fixture("android-2.1.vcf") << u"UTF-8"_s << QString()
            << QList<
                   Expected>{{u"J\u00fcrgen M\u00fcller-L\u00fcdenscheidt von Gro\u00dfhennersdorf"_s,
                              u"+49 151 2345 6789"_s,
                              w,
                              {2026, 8, 12, 9, 0},
                              true},
                             {u"Jos\u00e9 Garc\u00eda"_s,
                              u"+34 612 345 678"_s,
                              w,
                              {2027, 2, 28, 9, 0},
                              true}}
            << 1;
        // The comma in "Smith, Jr." is part of the name, so the title must keep it and not break
        // off there.
        QTest::newRow("vCard 3.0") << fixture("apple-3.0.vcf") << u"UTF-8"_s << QString()
                                   << QList<Expected>{{u"Ann Marie Smith, Jr."_s,
                                                       u"+31 6 1234 5678"_s,
                                                       w,
                                                       {2026, 7, 14, 9, 0},
                                                       true},
                                                      {u"Carl de Vries"_s,
                                                       u"+31 6 2222 3333"_s,
                                                       w,
                                                       {2027, 2, 28, 9, 0},
                                                       true}}
                                   << 0;
        // The hyphens of the number stay as they are: addresses are compared as text, so
        // "+31-6-8765-4321" and the same digits with spaces would count as different.
        QTest::newRow("vCard 4.0")
            << fixture("contacts-4.0.vcf") << u"UTF-8"_s << QString()
            << QList<Expected>{{u"Bea Jones"_s, u"+31-6-8765-4321"_s, w, {2026, 7, 14, 9, 0}, true}}
            << 0;
        // The accented letters in these names have the same bytes in ISO-8859-1 and windows-1252,
        // which differ only from 0x80 to 0x9F, so either guess gives the right titles. 1 January
        // is past on 3 March 2026 and therefore moves to 2027, while 17 June and 24 December stay
        // in 2026.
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

    // Follows one row from file to messages. The order matters: the encoding is settled by
    // loading, the choices are changed next, and the messages are asked for last, since they
    // depend on the choices.
    void exporters()
    {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, change);
        QFETCH(QList<Expected>, messages);
        QFETCH(int, leftOut);

        const ListImport::Loaded loaded =
            ListImport::load({file, std::nullopt, {}, {}, ams, now}, {});
        // QVERIFY returns from the function when it fails, so the preview is dereferenced further
        // down only after a load without a problem.
        QVERIFY(!loaded.problem);
        if (encoding.isEmpty()) {
            QVERIFY(loaded.guessed);
            // The encoding is passed as the failure message, so a wrong guess is named in the
            // output where a bare QVERIFY would show only the expression.
            QVERIFY2(QStringList({u"ISO-8859-1"_s, u"windows-1252"_s}).contains(loaded.encoding),
                     qPrintable(loaded.encoding));
        } else {
            QCOMPARE(loaded.encoding, encoding);
        }
        // A reference into the object that loaded shares, so loaded has to live to the end of the
        // test. It is const itself, but the preview it points to can still be changed.
        Preview& preview = *loaded.preview;
        // What the dialog does on the change; a list without texts gets one for all rows.
        ListImport::Choices choices = preview.choices();
        // Set for each file, including the German one that has texts of its own. The text of the
        // messages is not compared below, so replacing it hides nothing that this test looks at.
        choices.text = u"Happy birthday, {first}!"_s;
        if (change.startsWith(u"address:")) {
            // The 8 is the length of "address:", so "address:Phone 1 - Value" leaves "Phone 1 -
            // Value". A header that is not in the file would clear the address column, and the
            // count of messages below would then show it.
            choices.columns.address = headerColumn(preview, change.sliced(8));
            // The channel has to change along with the column: the address book starts out as
            // e-mail, and its phone numbers are expected as WhatsApp messages.
            choices.channel = Channel::whatsapp;
        } else if (change == u"mobile") {
            // The mobile choice draws on the phone slots, so a file in which none were found
            // should fail here, where the cause is plain, and not later as a wrong count.
            QVERIFY(!preview.phoneSlots().empty());
            choices.columns.mobile = true;
            choices.channel = Channel::whatsapp;
        } else if (change == u"birthdays") {
            choices.birthdays = true;
        }
        // The changes so far are in a local copy. Without this call the preview would still work
        // with the choices it was loaded with.
        preview.setChoices(choices);
        const QList<PlannedMessage> made = preview.checkedMessages();
        // Must come before the loop, which runs over made but indexes messages with the same
        // number. Equal sizes keep that index in range.
        QCOMPARE(made.size(), messages.size());
        QCOMPARE(preview.rowCount() - preview.checkedCount(), leftOut);
        for (qsizetype at = 0; at < made.size(); ++at) {
            const PlannedMessage& m = made[at];
            const Expected& e = messages[at];
            QCOMPARE(m.title, e.title);
            QCOMPARE(m.channel, e.channel);
            // One person gives one recipient, not a group. The check also guards the two uses of
            // recipients[0] that follow.
            QCOMPARE(m.recipients.size(), 1);
            QCOMPARE(m.recipients[0].name, e.title);
            QCOMPARE(m.recipients[0].address, e.address);
            // The first time as the planner finds it, from the start or past a claim.
            const auto first = m.next(m.lastSent.value_or(m.start - 1), ams);
            // Year, month, day, hour and minute are compared as one instant in the Amsterdam
            // calendar. The search for first begins just before the start, or at lastSent when the
            // message has one, so a birthday that is already past gives its coming date.
            QCOMPARE(first, wall(ams, e.start[0], e.start[1], e.start[2], e.start[3], e.start[4]));
            QCOMPARE(m.rule, e.yearly ? Repeat::yearly() : Repeat::never());
            // Each imported message must arrive paused, with a yearly rule or without.
            QVERIFY(m.paused);
            // A birthday's first time is ahead: nothing is finished or missed at once.
            if (e.yearly)
                QCOMPARE(m.next(now, ams), first);
        }
    }

    // Nothing calls setChoices() here, so this shows what the importer picks by itself: of the
    // e-mail and phone columns in the address book it starts with the first e-mail column. value()
    // gives an empty string for an index outside the header, which then fails the comparison.
    void theInitialColumns()
    {
        const auto book = load(fixture("address-book.csv"));
        const auto& columns = book->choices().columns;
        QCOMPARE(book->header().value(*columns.name), u"Name"_s);
        QCOMPARE(book->header().value(*columns.address), u"E-mail 1 - Value"_s);
        QCOMPARE(book->header().value(*columns.date), u"Birthday"_s);
        // On without any change here, unlike the UTF-16 file above, whose birthdays stand under
        // "Date" and need the choice made by hand.
        QVERIFY(book->choices().birthdays);
        // Bea has no e-mail address; the book has no message column.
        QCOMPARE(int(book->problems(1)), Preview::badAddress | Preview::noText);
        // A German book: its mobile ("Handy") column, not a group per person.
        const auto german = load(fixture("german-contacts.csv"));
        QCOMPARE(german->header().value(*german->choices().columns.address), u"Handy"_s);
        // Row 0 is the first person, not the header line. The sentence names both channel and
        // number, so it would also show a wrong channel beside the right column.
        QCOMPARE(german->outcome(0), u"WhatsApp to +49 151 2345 6789"_s);
    }
};

// Supplies main() with a core application only, so the tests run without a display. The moc
// include below is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestExporters)
#include "test_exporters.moc"
