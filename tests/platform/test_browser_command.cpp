// The command that hands a link to a running browser keeps that browser's profile (and, for a
// Chromium run as root, its sandbox switch) and nothing else of its command line.
#include "platform/linux/BrowserCommand.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBrowserCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheProfile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("expected");
        const QString link =
            u"https://web.whatsapp.com/send?phone=31612345678&text=Hi%20J%C3%B6rg"_s;
        const QString chromium = u"/usr/lib/chromium/chromium"_s;
        const QString firefox = u"/usr/lib/firefox-esr/firefox-esr"_s;
        QTest::newRow("Chromium, its flags and first page dropped")
            << chromium
            << QStringList{chromium,
                           u"--force-renderer-accessibility"_s,
                           u"--user-data-dir=/tmp/p q"_s,
                           u"--profile-directory=Work"_s,
                           u"--no-sandbox"_s,
                           u"https://example.org/"_s}
            << QStringList{chromium, u"--user-data-dir=/tmp/p q"_s, u"--profile-directory=Work"_s,
                           u"--no-sandbox"_s, link};
        QTest::newRow("Chromium on its default profile")
            << chromium << QStringList{chromium} << QStringList{chromium, link};
        QTest::newRow("Firefox, profile as a separate argument")
            << firefox << QStringList{firefox, u"--profile"_s, u"/home/u/ff"_s, u"--new-instance"_s}
            << QStringList{firefox, u"--profile"_s, u"/home/u/ff"_s, link};
        QTest::newRow("Firefox, named profile")
            << firefox << QStringList{firefox, u"-P"_s, u"work"_s}
            << QStringList{firefox, u"-P"_s, u"work"_s, link};
        QTest::newRow("an option without its value at the end")
            << firefox << QStringList{firefox, u"-profile"_s} << QStringList{firefox, link};
    }

    void keepsTheProfile()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, expected);
        const QUrl link(expected.back());
        QCOMPARE(BrowserCommand::forLink(program, commandLine, link), expected);
    }

    void readsARunningProcess()
    {
        // This very process: its program, and the link last.
        const QUrl link(u"http://127.0.0.1:9/send?phone=1"_s);
        const std::optional<QStringList> command =
            BrowserCommand::forProcess(qint32(QCoreApplication::applicationPid()), link);
        QVERIFY(command);
        QCOMPARE(command->front(), QCoreApplication::applicationFilePath());
        QCOMPARE(command->back(), link.toString(QUrl::FullyEncoded));
        QVERIFY(!BrowserCommand::forProcess(0, link));
    }
};

QTEST_GUILESS_MAIN(TestBrowserCommand)
#include "test_browser_command.moc"
