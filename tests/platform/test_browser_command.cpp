// The command that hands a link to a running browser keeps that browser's profile (and, for a
// Chromium run as root, its sandbox switch) and nothing else of its command line.
#include "platform/linux/BrowserCommand.h"
#include "platform/linux/BrowserPackaging.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The first two tests are table-driven on made-up command lines, cgroups and info files, so no
// browser is needed; the last one reads a live process, the test itself.
class TestBrowserCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheProfile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("expected");
        // Already percent-encoded, and it has to come out character for character as it went in.
        const QString link =
            u"https://web.whatsapp.com/send?phone=31612345678&text=Hi%20J%C3%B6rg"_s;
        const QString chromium = u"/usr/lib/chromium/chromium"_s;
        const QString firefox = u"/usr/lib/firefox-esr/firefox-esr"_s;
        // The space in the directory's name checks that arguments stay whole: they travel as a
        // list and are not split again.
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
        // Here the value is an argument of its own, so the option and the one after it are kept
        // together, while --new-instance is dropped.
        QTest::newRow("Firefox, profile as a separate argument")
            << firefox << QStringList{firefox, u"--profile"_s, u"/home/u/ff"_s, u"--new-instance"_s}
            << QStringList{firefox, u"--profile"_s, u"/home/u/ff"_s, link};
        QTest::newRow("Firefox, named profile")
            << firefox << QStringList{firefox, u"-P"_s, u"work"_s}
            << QStringList{firefox, u"-P"_s, u"work"_s, link};
        // The option must go too. If it stayed, the link appended next would stand where the
        // profile is expected.
        QTest::newRow("an option without its value at the end")
            << firefox << QStringList{firefox, u"-profile"_s} << QStringList{firefox, link};
    }

    void keepsTheProfile()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, expected);
        // The link is taken from the end of the expected list, so each row has to end with it.
        const QUrl link(expected.back());
        QCOMPARE(BrowserCommand::forLink(program, commandLine, link), expected);
    }

    // Snaps and Flatpaks are started again through their launchers: their program path is
    // inside the package (or the sandbox) and fails when run from outside.
    void startsPackagedBrowsersThroughTheirLaunchers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("cgroup");
        QTest::addColumn<QString>("flatpakInfo");
        QTest::addColumn<QStringList>("expected");
        // A scope that points to no package, for the rows in which something else must decide.
        const QString plainScope =
            u"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox-4242.scope\n"_s;
        // The name is the path component after /snap/: firefox, and not the revision 4793 behind
        // it.
        QTest::newRow("a snap, by its program")
            << u"/snap/firefox/4793/usr/lib/firefox/firefox"_s << plainScope << QString()
            << QStringList{u"/snap/bin/firefox"_s};
        // The program path says nothing of a snap, so the name comes from the scope:
        // snap.chromium.chromium-1f2e gives chromium.
        QTest::newRow("a snap, by its scope when its program reads otherwise")
            << u"/usr/lib/chromium-browser/chrome"_s
            << u"0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.chromium.chromium-1f2e.scope\n"_s
            << QString() << QStringList{u"/snap/bin/chromium"_s};
        // The path under /app exists just inside the sandbox. The id after "name=" becomes the
        // argument of "flatpak run".
        QTest::newRow("a Flatpak, by its sandbox's info file")
            << u"/app/lib/firefox/firefox"_s
            << u"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.mozilla.firefox-51.scope\n"_s
            << u"[Application]\nname=org.mozilla.firefox\nruntime=runtime/org.freedesktop.Platform/x86_64/23.08\n\n[Instance]\ninstance-id=123\n"_s
            << QStringList{u"flatpak"_s, u"run"_s, u"org.mozilla.firefox"_s};
        // The same key in another section names something else, so the section has to be tracked
        // while reading; the program is then started directly.
        QTest::newRow("a name= outside [Application] is not the id")
            << u"/usr/lib/chromium/chromium"_s << plainScope
            << u"[Runtime]\nname=org.freedesktop.Platform\n"_s
            << QStringList{u"/usr/lib/chromium/chromium"_s};
        QTest::newRow("an ordinary program")
            << u"/usr/lib/firefox-esr/firefox-esr"_s << plainScope << QString()
            << QStringList{u"/usr/lib/firefox-esr/firefox-esr"_s};
    }

    void startsPackagedBrowsersThroughTheirLaunchers()
    {
        QFETCH(QString, program);
        QFETCH(QString, cgroup);
        QFETCH(QString, flatpakInfo);
        QFETCH(QStringList, expected);
        QCOMPARE(BrowserPackaging::launcher(program, cgroup, flatpakInfo), expected);
        // With the profile kept and the link last.
        const QUrl link(u"https://web.whatsapp.com/send?phone=1"_s);
        // The first entry is the program's own path, which the launcher replaces. The Flatpak row
        // thus becomes flatpak, run, org.mozilla.firefox, -P, work and the link.
        const QStringList commandLine{program, u"-P"_s, u"work"_s};
        const QStringList kept{u"-P"_s, u"work"_s, link.toString()};
        QCOMPARE(BrowserCommand::forLauncher(expected, commandLine, link), expected + kept);
    }

    void readsARunningProcess()
    {
        // This very process: its program, and the link last.
        const QUrl link(u"http://127.0.0.1:9/send?phone=1"_s);
        // Its own process id is one that surely exists and whose program path is known
        // independently, from Qt.
        const std::optional<QStringList> command =
            BrowserCommand::forProcess(qint32(QCoreApplication::applicationPid()), link);
        QVERIFY(command);
        QCOMPARE(command->front(), QCoreApplication::applicationFilePath());
        // Compared in fully encoded form, the one suited to a command-line argument.
        QCOMPARE(command->back(), link.toString(QUrl::FullyEncoded));
        // Process 0 cannot be read, which gives no command rather than one with an empty program.
        QVERIFY(!BrowserCommand::forProcess(0, link));
    }
};

QTEST_GUILESS_MAIN(TestBrowserCommand)
#include "test_browser_command.moc"
