/*
 * Checks the model's plain value types: the texts a channel is stored and shown under, how an
 * address is reduced to digits, how a repeat rule is labelled, and what counts as equal. Qt Test
 * runs a slot once per row of its matching _data function, and a QFETCH has to use the name and
 * type its column was added with. Nothing is shared between the slots, so they can run alone or in
 * any order.
 */
#include "model/Calendar.h"
#include "model/Channel.h"
#include "model/PlannedMessage.h"
#include "support/Wall.h"

#include <QSet>
#include <QTest>

class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void channels()
    {
        QStringList raw;
        for (Channel channel : Channels::allCases)
            raw << Channels::rawValue(channel);
        // The whole list is compared at once, so a changed raw value, an added channel or a new
        // order in allCases fails here.
        QCOMPARE(raw, (QStringList{u"whatsapp"_qs, u"whatsappBusiness"_qs, u"messages"_qs,
                                   u"telegram"_qs, u"email"_qs, u"other"_qs}));
        QCOMPARE(Channels::displayName(Channel::messages), u"SMS / iMessage"_qs);
        QCOMPARE(Channels::displayName(Channel::other), u"Another app (you tap to post)"_qs);
        QVERIFY(Channels::isWhatsApp(Channel::whatsappBusiness));
        QVERIFY(!Channels::isWhatsApp(Channel::telegram));
        QCOMPARE(Channels::fromRawValue(u"email"), Channel::email);
        // An unknown raw value gives no channel at all; it does not fall back to Channel::other.
        QCOMPARE(Channels::fromRawValue(u"sms"), std::nullopt);
    }

    void digits_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("digits");
        QTest::newRow("punctuated") << u"+31 (0)6-1234 5678"_qs << u"310612345678"_qs;
        QTest::newRow("letters") << u"abc"_qs << QString();
        QTest::newRow("arabic-indic kept as typed") << u"+٩٧١ ٥٠"_qs << u"٩٧١٥٠"_qs;
        // ½ and ² have a numeric value in Unicode without being decimal digits; both are kept and
        // only the x and the space go.
        QTest::newRow("other numerics") << u"½ x²"_qs << u"½²"_qs;
        QTest::newRow("digit with combining mark stays whole") << u"1\u0301-2"_qs << u"1\u03012"_qs;
    }

    void digits()
    {
        QFETCH(QString, address);
        QFETCH(QString, digits);
        Recipient recipient;
        recipient.address = address;
        QCOMPARE(recipient.digits(), digits);
    }

    void labels_data()
    {
        QTest::addColumn<Repeat>("rule");
        QTest::addColumn<QString>("label");
        QTest::newRow("never") << Repeat::never() << u"Once"_qs;
        QTest::newRow("daily") << Repeat::daily() << u"Every day"_qs;
        QTest::newRow("monthly") << Repeat::monthly() << u"Every month"_qs;
        QTest::newRow("yearly") << Repeat::yearly() << u"Every year"_qs;
        QTest::newRow("every 3") << Repeat::everyDays(3) << u"Every 3 days"_qs;
        QTest::newRow("every 1") << Repeat::everyDays(1) << u"Every day"_qs;
        QTest::newRow("empty week") << Repeat::weekly({}) << u"Every week"_qs;
        // Days are numbered from 1 for Sunday to 7 for Saturday, so 6, 2, 4 means Friday, Monday,
        // Wednesday, and the label puts them in ascending order.
        QTest::newRow("sorted") << Repeat::weekly({6, 2, 4}) << u"Weekly on Mon, Wed, Fri"_qs;
        QTest::newRow("sunday first") << Repeat::weekly({7, 1}) << u"Weekly on Sun, Sat"_qs;
        QTest::newRow("out of range left out")
            << Repeat::weekly({0, 2, 8, -3}) << u"Weekly on Mon"_qs;
    }

    void labels()
    {
        QFETCH(Repeat, rule);
        QFETCH(QString, label);
        QCOMPARE(rule.label(Support::calendar("Europe/Amsterdam", "en_US")), label);
    }

    void equality()
    {
        PlannedMessage a = PlannedMessage::made(Instant{100});
        PlannedMessage b = a;
        QCOMPARE(a, b);
        // The copy has kept the id, so a new id alone is enough to make two messages differ.
        b.id = QUuid::createUuid();
        QVERIFY(a != b);
        QCOMPARE(Repeat::weekly({2, 4}), Repeat::weekly({4, 2}));
        QVERIFY(Repeat::weekly({}) != Repeat::daily());
        QVERIFY(Repeat::everyDays(2) != Repeat::everyDays(3));

        Recipient r;
        Recipient copy = r;
        // Equal recipients must also hash alike to share one entry. isGroup has to take part in
        // equality, or the second insert would leave the size at 1.
        QSet<Recipient> set{r, copy};
        QCOMPARE(set.size(), 1);
        copy.isGroup = true;
        set.insert(copy);
        QCOMPARE(set.size(), 2);
    }

    void freshMessage()
    {
        const PlannedMessage m = PlannedMessage::made(Instant{762512400});
        QCOMPARE(m.rule, Repeat::never());
        QCOMPARE(m.channel, Channel::whatsapp);
        QVERIFY(m.recipients.isEmpty());
        QVERIFY(!m.paused);
        QVERIFY(!m.lastSent);
        QCOMPARE(m.start, Instant{762512400});
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
