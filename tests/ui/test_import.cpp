#include "ui/MainWindow.h"
#include "UiFixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

const QString goodList = u"Name,Number,Message,Birthday\n"
                         "Ann Smith,+31 6 1234 5678,Happy birthday {first}!,14-05-2025 09:30\n"
                         "Sales team,,See you at nine,\n"
                         ",,nobody to send to,\n"
                         ",+44 20 7946 0000,Hello,\n"_qs;

QString note(const QString& imported, const QString& skipped)
{
    return u"Imported "_qs + imported + u" messages (left out: "_qs + skipped +
           u"). They are paused; open each, check it, and switch it on."_qs;
}

// A window whose file dialog hands over a file with the given bytes.
struct Importing {
    UiFixture f;
    MainWindow window{f.planner};
    QString path = f.folder.filePath(u"list.csv"_qs);

    Importing()
    {
        window.setFileChooser([this](QWidget*) { return std::optional<QString>(path); });
    }
    void write(const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString shownNote() const
    {
        auto* label = window.findChild<QLabel*>(u"importNote"_qs);
        return label->isVisibleTo(&window) ? label->text() : QString();
    }
};

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsBecomePausedOneOffWhatsAppMessages()
    {
        Importing i;
        const auto existing = UiFixture::message(u"Existing"_qs, i.f.at(4, 9));
        i.f.setMessages({existing});
        i.window.show();
        i.window.setPick(existing.id);
        i.write(goodList.toUtf8());
        i.window.importList();

        const auto& messages = i.f.store().messages();
        QCOMPARE(messages.size(), 4);
        QCOMPARE(messages[0].id, existing.id);

        const PlannedMessage& ann = messages[1];
        QCOMPARE(ann.title, u"Ann Smith"_qs);
        QCOMPARE(ann.text, u"Happy birthday {first}!"_qs);
        QCOMPARE(ann.start, Support::wall(i.f.calendar, 2025, 5, 14, 9, 30));
        QCOMPARE(ann.recipients.size(), 1);
        QCOMPARE(ann.recipients[0].name, u"Ann Smith"_qs);
        QCOMPARE(ann.recipients[0].address, u"+31 6 1234 5678"_qs);
        QVERIFY(!ann.recipients[0].isGroup);

        const PlannedMessage& team = messages[2];
        QCOMPARE(team.title, u"Sales team"_qs);
        QVERIFY(team.recipients[0].isGroup);
        QVERIFY(team.recipients[0].address.isEmpty());
        QCOMPARE(team.start, i.f.clock.now() + 3600);

        const PlannedMessage& number = messages[3];
        QCOMPARE(number.title, u"+44 20 7946 0000"_qs);
        QVERIFY(number.recipients[0].name.isEmpty());
        QVERIFY(!number.recipients[0].isGroup);

        for (qsizetype at = 1; at < messages.size(); ++at) {
            const PlannedMessage& m = messages[at];
            QVERIFY(m.paused);
            QCOMPARE(m.rule, Repeat::never());
            QCOMPARE(m.channel, Channel::whatsapp);
            QVERIFY(m.subject.isEmpty() && !m.lastSent);
        }

        QCOMPARE(i.window.importNote(), note(u"3"_qs, u"1"_qs));
        QCOMPARE(i.shownNote(), i.window.importNote());
        QCOMPARE(i.window.pick(), std::nullopt);
        QVERIFY(i.window.newIds().isEmpty());

        // The same file again adds every row again, under new ids.
        i.window.importList();
        QCOMPARE(messages.size(), 7);
        QCOMPARE(messages[4].title, messages[1].title);
        QVERIFY(messages[4].id != messages[1].id);
        QVERIFY(messages[4].recipients[0].id != messages[1].recipients[0].id);
    }

    void notes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one row") << QByteArray("Name;Phone\nAnn;0612345678\n")
                                 << note(u"1"_qs, u"0"_qs);
        QTest::newRow("no usable row")
            << QByteArray("Name,Number,Message\n,,hello\n,,again\n") << note(u"0"_qs, u"2"_qs);
        QTest::newRow("empty file") << QByteArray() << u"The file is empty."_qs;
        QTest::newRow("no columns")
            << QByteArray("a,b\n1,2\n")
            << u"No column called Name, Number, Phone or Email was found in the first line."_qs;
    }

    void notes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        Importing i;
        const auto existing = UiFixture::message(u"Existing"_qs, i.f.at(4, 9));
        i.f.setMessages({existing});
        i.window.setPick(existing.id);
        i.write(file);
        i.window.importList();
        QCOMPARE(i.window.importNote(), expected);
        QCOMPARE(i.window.pick(), std::nullopt);
        if (!expected.startsWith(u"Imported 1"_qs))
            QCOMPARE(i.f.store().messages().size(), 1);
    }

    // Cancelling, an unreadable file and one that is not UTF-8 change nothing at all.
    void nothingChanges()
    {
        Importing i;
        i.write(goodList.toUtf8());
        i.window.importList();
        const QString earlier = i.window.importNote();
        const auto messages = i.f.store().messages();
        i.window.setPick(messages[0].id);

        i.window.setFileChooser([](QWidget*) { return std::optional<QString>(); });
        i.window.importList();
        i.window.setFileChooser([&](QWidget*) { return std::optional<QString>(i.path + u"x"_qs); });
        i.window.importList();
        i.write("Name,Number\nJos\xe9,0612345678\n"); // Latin-1
        i.window.setFileChooser([&](QWidget*) { return std::optional<QString>(i.path); });
        i.window.importList();

        QCOMPARE(i.f.store().messages(), messages);
        QCOMPARE(i.window.importNote(), earlier);
        QCOMPARE(i.window.pick(), messages[0].id);
    }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
