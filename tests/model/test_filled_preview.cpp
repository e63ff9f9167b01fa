/*
 * Checks the preview of a message as FilledPreview::list builds it: who gets which text, with
 * notes where a placeholder stays empty or one text serves everyone. The first test flattens every
 * entry into one string so that a row can state the whole result. The second checks which date
 * fills the text once a repeating message is under way.
 */
#include "model/Calendar.h"
#include "model/FilledPreview.h"
#include "model/PlannedMessage.h"
#include "support/Wall.h"

#include <QTest>

// Lets a Channel be stored in a test column and fetched again by its type.
Q_DECLARE_METATYPE(Channel)

class TestFilledPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Recipients as "name|address"; each entry reads "who: text" and its notes after " / ".
    void entries_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // Each WhatsApp recipient gets an entry of their own. Without a name, the entry is headed
        // by the address and a note explains the empty {first}.
        QTest::newRow("WhatsApp fills each person's own")
            << Channel::whatsapp << QStringList{u"Ann Smith|+31 6 1"_qs, u"|+31 6 2"_qs}
            << u"Hello {First}, see you {day} {date}"_qs
            << QStringList{u"Ann Smith: Hello Ann, see you Wednesday 16-12-2026"_qs,
                           u"+31 6 2: Hello , see you Wednesday 16-12-2026 / {first} stays empty: "
                           "this recipient has no name."_qs};
        // E-mail gives a single entry for both people, filled from the first one only.
        QTest::newRow("e-mail to two: the first one's names for both")
            << Channel::email << QStringList{u"Ann Smith|ann@x.test"_qs, u"Bob|bob@x.test"_qs}
            << u"Hello {first} ({name}),"_qs
            << QStringList{u"Ann Smith, Bob: Hello Ann (Ann Smith), / E-mail hands one text to "
                           "everyone: they all get the same text. / {first} and {name} are filled "
                           "from Ann Smith, the first recipient, for everyone."_qs};
        QTest::newRow("Telegram has nobody to fill from")
            << Channel::telegram << QStringList{} << u"Standup in 15 minutes, {first}."_qs
            << QStringList{
                   u"Everyone who reads it in Telegram: Standup in 15 minutes, . / Telegram "
                   "hands one text to everyone: they all get the same text. / {first} "
                   "stays empty: there is no recipient whose name could fill it."_qs};
        // With a single recipient the shared text is already personal, so no note is expected.
        QTest::newRow("one e-mail, nothing to say")
            << Channel::email << QStringList{u"Ann|ann@x.test"_qs} << u"Dear {name}"_qs
            << QStringList{u"Ann: Dear Ann"_qs};
    }

    void entries()
    {
        QFETCH(Channel, channel);
        QFETCH(QStringList, recipients);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);

        const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
        PlannedMessage m;
        m.channel = channel;
        m.text = text;
        m.start = Support::wall(calendar, 2026, 12, 16, 9, 0);
        m.paused = true;
        for (const QString& recipient : recipients) {
            Recipient r;
            // The part before the first bar is the name, and everything after it the address, so
            // "|+31 6 2" gives a recipient without a name.
            r.name = recipient.section(u'|', 0, 0);
            r.address = recipient.section(u'|', 1);
            m.recipients.append(r);
        }
        QStringList joined;
        // The current time passed in is 1e6 seconds, over eleven days, before the start. The
        // expected dates are those of the start, so a text filled from the current time would
        // fail.
        for (const FilledPreview::Entry& entry : FilledPreview::list(m, m.start - 1e6, calendar))
            joined.append((QStringList{entry.who + u": "_qs + entry.text} + entry.notes)
                              .join(QStringLiteral(" / ")));
        QCOMPARE(joined, expected);
    }

    // Unpaused, the dates are those of the next occurrence, not of now.
    void datesOfTheNextTime()
    {
        const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_GB");
        PlannedMessage m;
        m.text = u"{day}"_qs;
        // One recipient without a name is enough to get an entry, since the text uses only the
        // day.
        m.recipients = {Recipient{}};
        m.start = Support::wall(calendar, 2026, 12, 14, 9, 0); // a Monday
        // Day 5 is Thursday, counting from Sunday as 1. From Tuesday noon the next occurrence is
        // 17 December, so the text must say neither Monday, the start, nor Tuesday, the current
        // day.
        m.rule = Repeat::weekly({5});
        const auto entries =
            FilledPreview::list(m, Support::wall(calendar, 2026, 12, 15, 12, 0), calendar);
        // Checked first, because the next line reads the entry at index 0.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].text, u"Thursday"_qs);
    }
};

QTEST_GUILESS_MAIN(TestFilledPreview)
#include "test_filled_preview.moc"
