#include "app/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("starts");
        QTest::newRow("none") << QStringList{u"quillon-vanta"_qs} << QString();
        QTest::newRow("launch arguments")
            << QStringList{u"quillon-vanta"_qs, u"-select"_qs, u"Mum"_qs, u"-showLog"_qs}
            << QString();
        QTest::newRow("help") << QStringList{u"quillon-vanta"_qs, u"-showLog"_qs, u"--help"_qs}
                              << u"Usage: quillon-vanta"_qs;
        QTest::newRow("-h") << QStringList{u"quillon-vanta"_qs, u"-h"_qs}
                            << u"Usage: quillon-vanta"_qs;
        QTest::newRow("version") << QStringList{u"quillon-vanta"_qs, u"--version"_qs}
                                 << u"quillon-vanta " QV_VERSION ""_qs;
        // The program's own name is not a question.
        QTest::newRow("program") << QStringList{u"--help"_qs} << QString();
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, starts);
        const std::optional<QString> answer = CommandLine::answer(arguments);
        QCOMPARE(answer.has_value(), !starts.isEmpty());
        if (answer)
            QVERIFY2(answer->startsWith(starts), qPrintable(*answer));
    }

    void newMessage()
    {
        QVERIFY(CommandLine::newMessage({u"quillon-vanta"_qs, u"--new-message"_qs}));
        QVERIFY(!CommandLine::newMessage({u"quillon-vanta"_qs, u"-selectFirst"_qs}));
    }

    // The window class goes in after the program and comes out where the platform left it.
    void windowClass()
    {
        char program[] = "quillon-vanta";
        char select[] = "-select";
        char title[] = "Mum";
        char* argv[] = {program, select, title};
        const std::vector<char*> with = CommandLine::withWindowClass(3, argv);
        QStringList given;
        for (char* arg : with) {
            if (arg)
                given.append(QString::fromLocal8Bit(arg));
        }
        QCOMPARE(with.back(), nullptr);
        QCOMPARE(given, QStringList({u"quillon-vanta"_qs, u"-name"_qs,
                                     QLatin1String(CommandLine::appId), u"-select"_qs, u"Mum"_qs}));
        QCOMPARE(CommandLine::withoutWindowClass(given),
                 QStringList({u"quillon-vanta"_qs, u"-select"_qs, u"Mum"_qs}));

        // A name of the user's own stands.
        char name[] = "-name";
        char own[] = "mine";
        char* named[] = {program, name, own};
        QCOMPARE(CommandLine::withWindowClass(3, named).size(), 4u);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
