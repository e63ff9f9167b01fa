/*
 * Checks how the app reads its command line, passing argument lists straight to CommandLine's
 * functions so that no app object or window is involved. The table-driven tests pair a list with
 * the text it should produce, where an empty expectation means no answer or no complaint. The rest
 * check the help text, the new-message request, and the window class's round trip through a
 * C-style argument array and back to a string list.
 */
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
        // Another option stands before --help here, so the question has to be found anywhere after
        // the program's name, not just in first place.
        QTest::newRow("help") << QStringList{u"quillon-vanta"_qs, u"-showLog"_qs, u"--help"_qs}
                              << u"Usage: quillon-vanta"_qs;
        QTest::newRow("-h") << QStringList{u"quillon-vanta"_qs, u"-h"_qs}
                            << u"Usage: quillon-vanta"_qs;
        // QV_VERSION has to be a string literal: the compiler joins it with its neighbours into
        // one UTF-16 text.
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
        // An empty prefix would match any answer, so whether there is an answer at all is compared
        // first.
        QCOMPARE(answer.has_value(), !starts.isEmpty());
        if (answer)
            QVERIFY2(answer->startsWith(starts), qPrintable(*answer));
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("mistake");
        QTest::newRow("none") << QStringList{} << QString();
        // The first -showLog stands where -select takes its value, so a title beginning with a
        // dash must not be reported as missing.
        QTest::newRow("every own option")
            << QStringList{u"-selectFirst"_qs, u"-select"_qs,       u"-showLog"_qs,
                           u"-showLog"_qs,     u"--new-message"_qs, u"--background"_qs}
            << QString();
        QTest::newRow("list as JSON") << QStringList{u"--json"_qs, u"--list"_qs} << QString();
        // A value may be the next word or follow an equals sign. If "offscreen" were not taken
        // together with -platform, it would be reported as an unexpected argument.
        QTest::newRow("Qt's own, one or two dashes, with values")
            << QStringList{u"-platform"_qs, u"offscreen"_qs, u"--style=Fusion"_qs, u"-reverse"_qs,
                           u"--display"_qs, u":1"_qs,        u"-name"_qs,          u"x"_qs}
            << QString();
        QTest::newRow("json alone") << QStringList{u"--json"_qs} << u"--json goes with --list."_qs;
        QTest::newRow("unknown option")
            << QStringList{u"-showLog"_qs, u"--shwo"_qs} << u"Unknown option: --shwo"_qs;
        QTest::newRow("a stray word") << QStringList{u"Mum"_qs} << u"Unexpected argument: Mum"_qs;
        QTest::newRow("select without a title")
            << QStringList{u"-select"_qs} << u"-select needs a value."_qs;
        QTest::newRow("platform without a name")
            << QStringList{u"-platform"_qs} << u"-platform needs a value."_qs;
    }
    void mistakes()
    {
        QFETCH(QStringList, given);
        QFETCH(QString, mistake);
        // The rows leave out the program's name, which is put in front here because the check
        // expects a whole command line.
        const auto found = CommandLine::mistake(QStringList{u"quillon-vanta"_qs} + given);
        QCOMPARE(found.value_or(QString()), mistake);
    }

    // The help names every setting the app reads from the environment.
    void helpListsTheSettings()
    {
        const QString help = CommandLine::usage();
        for (const char* name :
             {"QVN_DATA_DIR", "QVN_WHATSAPP_ID", "QVN_WHATSAPP_BUSINESS_ID", "QVN_WHATSAPP_WEB"})
            QVERIFY2(help.contains(QLatin1String(name)), name);
    }

    void newMessage()
    {
        QVERIFY(CommandLine::newMessage({u"quillon-vanta"_qs, u"--new-message"_qs}));
        QVERIFY(!CommandLine::newMessage({u"quillon-vanta"_qs, u"-selectFirst"_qs}));
    }

    // The window class goes in after the program and comes out where the platform left it.
    void windowClass()
    {
        // Writable arrays, because argv holds char pointers and C++ does not let a string literal
        // become one.
        char program[] = "quillon-vanta";
        char select[] = "-select";
        char title[] = "Mum";
        char* argv[] = {program, select, title};
        const std::vector<char*> with = CommandLine::withWindowClass(3, argv);
        QStringList given;
        for (char* arg : with) {
            // The closing null ends the array as in main's argv and is no argument, so it stays
            // out of the list.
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
        // Three arguments and the closing null make 4; an added -name pair would make 6.
        QCOMPARE(CommandLine::withWindowClass(3, named).size(), 4u);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
