/*
 * Checks the two steps that put a message text into a link. LinkText::encode escapes the text so
 * that it can stand as one value inside a link, and LinkText::url turns the finished link into a
 * QUrl without escaping anything twice. One test sends a text through both steps and decodes it
 * again, as a receiving application would.
 */
#include "model/LinkText.h"

#include <QTest>
#include <QUrlQuery>

class TestLinkText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Letters, combining marks and numbers of any script stay readable, and the rest is escaped as
    // the bytes of its UTF-8 form.
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("punctuation and spaces")
            << u"Hi, 50% off!"_qs << u"Hi%2C%2050%25%20off%21"_qs;
        QTest::newRow("letters of every script stay")
            << u"Café Привет 東京"_qs << u"Café%20Привет%20東京"_qs;
        QTest::newRow("combining mark stays") << u"e\u0301"_qs << u"e\u0301"_qs;
        QTest::newRow("numbers stay, other digits too") << u"2² ٣"_qs << u"2²%20٣"_qs;
        QTest::newRow("link syntax") << u"a&b?c#d+e=f/g"_qs << u"a%26b%3Fc%23d%2Be%3Df%2Fg"_qs;
        // Even the characters that URLs allow unescaped are escaped here, so only letters, marks
        // and numbers pass through.
        QTest::newRow("unreserved punctuation") << u"-._~"_qs << u"%2D%2E%5F%7E"_qs;
        QTest::newRow("line breaks") << u"a\nb\r"_qs << u"a%0Ab%0D"_qs;
        QTest::newRow("symbol, several bytes") << u"€"_qs << u"%E2%82%AC"_qs;
        QTest::newRow("emoji by its four bytes") << u"😀"_qs << u"%F0%9F%98%80"_qs;
        QTest::newRow("empty") << QString() << QString();
        // Half of a surrogate pair has no UTF-8 form, so the whole result is empty rather than cut
        // short, even though "ok" could be encoded.
        QTest::newRow("lone surrogate cannot be encoded")
            << (u"ok"_qs + QChar(0xD83D)) << QString();
        QTest::newRow("lone low surrogate") << (QChar(0xDE00) + u"ok"_qs) << QString();
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(LinkText::encode(text), encoded);
    }

    void url_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("encoded");
        // The existing escapes must survive as they are; escaping the percent signs again would
        // turn %2C into %252C.
        QTest::newRow("already encoded stays")
            << u"sms:+491701234567&body=Hi%2C%2050%25%20off%21"_qs
            << QByteArray("sms:+491701234567&body=Hi%2C%2050%25%20off%21");
        QTest::newRow("kept letters become UTF-8")
            << u"whatsapp://send?phone=31612345678&text=Café%20мир"_qs
            << QByteArray("whatsapp://send?phone=31612345678&text=Caf%C3%A9%20%D0%BC%D0%B8%D1%80");
        QTest::newRow("digits of another script in the number")
            << u"whatsapp://send?phone=٩٧١&text=a"_qs
            << QByteArray("whatsapp://send?phone=%D9%A9%D9%A7%D9%A1&text=a");
        QTest::newRow("space in an address")
            << u"mailto: a@x.org?subject=Hi"_qs << QByteArray("mailto:%20a@x.org?subject=Hi");
        // The first hash starts the fragment, and a further one may not appear inside it, so it
        // becomes %23.
        QTest::newRow("second hash")
            << u"tg://msg?text=a#b#c"_qs << QByteArray("tg://msg?text=a#b%23c");
        QTest::newRow("brackets outside a host") << u"sms:[1]"_qs << QByteArray("sms:%5B1%5D");
        QTest::newRow("brackets of a host") << u"http://[::1]/x"_qs << QByteArray("http://[::1]/x");
        // A percent sign without two hex digits after it is not an escape. It is taken as text and
        // becomes %25, leaving "zz" as it was.
        QTest::newRow("percent without digits")
            << u"sms:50%&body=%zz"_qs << QByteArray("sms:50%25&body=%25zz");
    }

    void url()
    {
        QFETCH(QString, link);
        QFETCH(QByteArray, encoded);
        const std::optional<QUrl> url = LinkText::url(link);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), encoded);
    }

    // What the receiving application decodes is exactly the text, whatever it holds.
    void textArrivesWhole()
    {
        // Holds the characters that would split or alter a query if left alone: & and # end the
        // value, + and % can be read as something else.
        const QString text = u"Hi Zoë, 50% off & more?\n#1 +2 = 3 😀 東京 e\u0301"_qs;
        // Only the text is encoded, never the whole link, whose own & and = must keep their
        // meaning.
        const std::optional<QUrl> url =
            LinkText::url(u"whatsapp://send?phone=1&text="_qs + LinkText::encode(text));
        QVERIFY(url);
        QCOMPARE(QUrlQuery(*url).queryItemValue(u"text"_qs, QUrl::FullyDecoded), text);
    }

    // A link that cannot be parsed gives no value, so callers can tell it from a usable one.
    void notALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("empty") << QString();
        QTest::newRow("empty scheme") << u":nope"_qs;
        QTest::newRow("space in a host") << u"http://exa mple.com/"_qs;
        QTest::newRow("unclosed host bracket") << u"http://[bad/"_qs;
    }

    void notALink()
    {
        QFETCH(QString, link);
        QCOMPARE(LinkText::url(link), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestLinkText)
#include "test_linktext.moc"
