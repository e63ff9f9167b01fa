/*
 * Checks the way from a path to text: which files may be opened, how bytes are decoded and how
 * broken vCards are turned into a quoted comma-separated list. Tests with a _data() partner run
 * once for each row of its table, and the files they need are written to a temporary folder that
 * goes away with the test object. The last test checks that a progress callback returning false
 * ends the reading of a file and the splitting of a table.
 */
#include "listimport/ListFile.h"
#include "listimport/Table.h"
#include "listimport/VCard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
namespace ListFile = ListImport::ListFile;

class TestListFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    // Gives back the path of a file that is complete on disk: the QFile is local, so it is flushed
    // and closed when the function returns. A failure ends the whole run through qFatal, as the
    // tests after it would mean nothing.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // write() may store fewer bytes than asked and report that number, so anything but the
        // full size counts as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
        return path;
    }

private Q_SLOTS:
    // Neither check nor read may block on a pipe or run on without end on a device.
    void onlyRegularFilesUpTo100MB_data()
    {
        QTest::addColumn<QString>("path");
        // A piece of the expected problem text. It is searched for anywhere in the message, so
        // words before or after it do not matter.
        QTest::addColumn<QString>("starts");

        const QString fifo = folder.filePath(u"pipe"_s);
        // Nothing ever opens the other end of this pipe, so a plain blocking open for reading
        // would wait for ever. The type of file has to be found out first.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QFile big(folder.filePath(u"big.csv"_s));
        // Only the size matters here: resize() sets it to one byte over the limit without the test
        // having to write 100 MB of content.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(ListFile::sizeLimit + 1));
        const QString notRegular = u"is not a regular file"_s;

        QTest::newRow("pipe") << fifo << notRegular;
        QTest::newRow("folder") << folder.path() << notRegular;
        QTest::newRow("endless device") << u"/dev/zero"_s << notRegular;
        QTest::newRow("over 100 MB") << big.fileName() << u"The file is larger than 100 MB"_s;
        QTest::newRow("missing") << folder.filePath(u"none.csv"_s) << u"could not be read"_s;
    }

    void onlyRegularFilesUpTo100MB()
    {
        QFETCH(QString, path);
        QFETCH(QString, starts);
        // check() gives no value for a file that may be read. That becomes an empty string, which
        // contains none of the expected texts, so a file let through by mistake fails the test.
        QVERIFY(ListFile::check(path).value_or(QString()).contains(starts));
        const ListFile::Bytes read = ListFile::read(path);
        QVERIFY(read.problem.value_or(QString()).contains(starts));
        // With a problem there must be no bytes, not even a first part, so a caller cannot take a
        // cut-off file for a whole one.
        QVERIFY(read.bytes.isEmpty());
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        // False in all rows here: a mark, valid UTF-8 or the pattern of NULs settles the encoding.
        // guessesAndOffersEncodings() covers the case where it is true.
        QTest::addColumn<bool>("guessed");

        QTest::newRow("UTF-8") << "Jos\xc3\xa9"_ba << u"Jos\u00e9"_s << u"UTF-8"_s << false;
        QTest::newRow("UTF-8 with its mark")
            << "\xef\xbb\xbfJos\xc3\xa9"_ba << u"Jos\u00e9"_s << u"UTF-8"_s << false;
        // The length is given because the bytes contain NULs, at which a plain C string would end:
        // two bytes of mark and two for each of the two letters make 6.
        QTest::newRow("UTF-16LE with its mark")
            << QByteArray("\xff\xfeJ\0\xe9\0", 6) << u"J\u00e9"_s << u"UTF-16LE"_s << false;
        QTest::newRow("UTF-16BE with its mark")
            << QByteArray("\xfe\xff\0J\0\xe9", 6) << u"J\u00e9"_s << u"UTF-16BE"_s << false;
        QTest::newRow("nothing") << QByteArray() << QString() << u"UTF-8"_s << false;
        // Valid UTF-8 too, with a NUL in every other byte: UTF-16 without its mark.
        const QString list = u"Name\tPhone\r\nZo\u00eb\t+44 7700 900123\r\n"_s;
        const auto utf16 = [&](QSysInfo::Endian order) {
            QByteArray bytes;
            for (const QChar c : list) {
                const char high = char(c.unicode() >> 8);
                const char low = char(c.unicode() & 0xFF);
                bytes.append(order == QSysInfo::LittleEndian ? low : high);
                bytes.append(order == QSysInfo::LittleEndian ? high : low);
            }
            return bytes;
        };
        QTest::newRow("UTF-16LE without its mark")
            << utf16(QSysInfo::LittleEndian) << list << u"UTF-16LE"_s << false;
        QTest::newRow("UTF-16BE without its mark")
            << utf16(QSysInfo::BigEndian) << list << u"UTF-16BE"_s << false;
        // One NUL in 32 bytes is too few to mean UTF-16, and it stays in the text as a character.
        QTest::newRow("a few NULs in UTF-8 stay UTF-8")
            << QByteArray("Name,Phone\nAnn\0,+31 6 1234 5678\n", 32)
            << QString::fromUtf8(QByteArray("Name,Phone\nAnn\0,+31 6 1234 5678\n", 32))
            << u"UTF-8"_s << false;
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        QFETCH(bool, guessed);
        const ListFile::Decoded decoded = ListFile::decode(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.guessed, guessed);
    }

    // Bytes that are not UTF-8 are offered in a guessed encoding, with others to choose from.
    void guessesAndOffersEncodings()
    {
        // The literal is broken after \xed because the letter a that follows is a hexadecimal
        // digit and would be read as part of the escape.
        const QByteArray latin1 = "Name,Email\nJos\xe9 Garc\xed"
                                  "a,jose@example.org\n"
                                  "Fran\xe7"
                                  "ois L\xe9"
                                  "ger,francois@example.fr\n"_ba;
        const ListFile::Decoded decoded = ListFile::decode(latin1);
        QVERIFY(decoded.guessed);
        QVERIFY(decoded.text.contains(u"Jos\u00e9 Garc\u00eda"_s));
        // The guess itself has to be among the choices, so that the list offered can show the
        // encoding in use as the current one.
        QVERIFY(decoded.choices.contains(decoded.encoding));
        QVERIFY(decoded.choices.contains(u"UTF-8"_s));
        // A spreadsheet's old "CSV (Macintosh)".
        QVERIFY(decoded.choices.contains(u"macintosh"_s));
        QCOMPARE(ListFile::decode("Ren\x8e"_ba, u"macintosh"_s), u"Ren\u00e9"_s);
        // The header "Name,Email" and its line break take 11 characters, so the name starts at
        // position 11. One byte is one character in this encoding.
        QCOMPARE(ListFile::decode(latin1, u"windows-1250"_s)->mid(11, 4), u"Jos\u00e9"_s);
        QCOMPARE(ListFile::decode("\x80"_ba, u"windows-1252"_s), u"\u20ac"_s);
        // An unknown name gives no value, not the text in some other encoding.
        QCOMPARE(ListFile::decode(latin1, u"no such encoding"_s), std::nullopt);
    }

    // Cards cut short or malformed give what they hold, never a crash.
    void brokenVCards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("list");
        // The first line of each converted list. The first three rows have no END:VCARD, so they
        // expect this line alone: a card counts only once it is closed.
        const QString header = u"\"Name\",\"Mobile\",\"E-mail\",\"Birthday\"\n"_s;
        QTest::newRow("a soft break at the very end")
            << u"BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:Ann=3D="_s << header;
        QTest::newRow("a fold at the very end") << u"BEGIN:VCARD\nFN:Ann\n "_s << header;
        QTest::newRow("no end") << u"BEGIN:VCARD\nFN:Ann\nTEL;CELL:+31 6 1234 5678"_s << header;
        // The open quote swallows the colon and the rest of its line, so the number is lost. It
        // must not run on into the next line, where FN still gives the name.
        QTest::newRow("an unclosed quote in the parameters")
            << u"BEGIN:VCARD\nTEL;TYPE=\"cell:+31 6 1234 5678\nFN:Ann\nEND:VCARD\n"_s
            << header + u"\"Ann\",\"\",\"\",\"\"\n"_s;
        // Quotes inside a value are doubled for the list, a backslash with nothing after it stays,
        // and a birthday that is no date is passed on as written.
        QTest::newRow("quotes and a bad escape")
            << u"BEGIN:VCARD\r\nFN:A \"B\" C\\\r\nBDAY:March\r\nEND:VCARD\r\n"_s
            << header + u"\"A \"\"B\"\" C\\\",\"\",\"\",\"March\"\n"_s;
        // The second BEGIN drops Ann, the first END closes Bo, and the END left over must not add
        // an empty person.
        QTest::newRow("a card inside a card restarts it")
            << u"BEGIN:VCARD\nFN:Ann\nBEGIN:VCARD\nFN:Bo\nEND:VCARD\nEND:VCARD\n"_s
            << header + u"\"Bo\",\"\",\"\",\"\"\n"_s;
    }

    void brokenVCards()
    {
        QFETCH(QString, text);
        QFETCH(QString, list);
        QVERIFY(ListImport::VCard::isVCard(text));
        QCOMPARE(ListImport::VCard::toList(text), list);
    }

    void stops()
    {
        const QString path = write("long.csv", QByteArray(3 << 20, 'a'));
        int calls = 0;
        // The callback returns true on its first call and false on its second, so the read must
        // stop part of the way through. The file is 3 MB so that a second call comes at all.
        const ListFile::Bytes read = ListFile::read(path, [&](double) { return ++calls < 2; });
        // Stopping at the user's wish is reported apart from failure, so no problem text may
        // appear.
        QVERIFY(read.stopped && !read.problem);

        // Here the first call already returns false, and the table has to report that it is
        // incomplete. The small table below has no callback and must be complete.
        const ListImport::Table table(QString(3 << 20, u'a'), [](double) { return false; });
        QVERIFY(!table.complete());
        QVERIFY(ListImport::Table(u"a,b\nc"_s).complete());
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "test_list_file.moc"
