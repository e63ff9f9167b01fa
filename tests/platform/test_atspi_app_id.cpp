/*
 * Checks how a process is tied to an application id, mostly from fixed text and without starting
 * any client. The cgroup and environment tests feed in data in the form Linux gives it and compare
 * the ids taken out. The override test covers the other side, the ids to look for, which an
 * environment variable can replace. The last test puts both together on process ids, where finding
 * no id must not count as a match.
 */
#include "platform/linux/AtspiAppId.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAtspiAppId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromCgroup_data()
    {
        QTest::addColumn<QByteArray>("cgroup");
        QTest::addColumn<QString>("id");
        // The path shared by most rows; a row appends the unit name, the part that carries the id.
        const QByteArray slice = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/";
        // The launcher name in front and the process number behind are both dropped:
        // app-gnome-X-4242.scope gives X.
        QTest::newRow("desktop scope") << slice + "app-gnome-net.whatsapp.WhatsApp-4242.scope\n"
                                       << u"net.whatsapp.WhatsApp"_s;
        QTest::newRow("flatpak scope") << slice + "app-flatpak-com.example.Chat-31337.scope\n"
                                       << u"com.example.Chat"_s;
        QTest::newRow("no launcher") << slice + "app-org.example.Chat-77.scope\n"
                                     << u"org.example.Chat"_s;
        // The part from "@" on names an instance of the unit and is not part of the id.
        QTest::newRow("service with instance") << slice + "app-kde-org.example.Chat@a1b2.service\n"
                                               << u"org.example.Chat"_s;
        QTest::newRow("plain service") << slice + "app-org.example.Chat.service\n"
                                       << u"org.example.Chat"_s;
        // systemd writes a dash inside a name as \x2d, because plain dashes separate the parts.
        // Unescaping has to follow the splitting, or "my-chat" would be cut in two.
        QTest::newRow("escaped dash") << slice + "app-gnome-org.example.my\\x2dchat-12.scope\n"
                                      << u"org.example.my-chat"_s;
        QTest::newRow("older desktops")
            << QByteArray("0::/user.slice/user-1000.slice/user@1000.service/"
                          "gnome-launched-org.example.Chat.desktop-901.scope\n")
            << u"org.example.Chat"_s;
        // The id comes from the "0::" line, although other lines stand before it. This row also
        // has no line break at the end.
        QTest::newRow("legacy hierarchies before the unified line")
            << "12:pids:/\n1:name=systemd:/\n" + slice + "app-gnome-org.example.Chat-5.scope"
            << u"org.example.Chat"_s;
        QTest::newRow("session scope")
            << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n") << QString();
        // Ends in a number like an application's scope but lacks the "app-" in front, so it yields
        // no id.
        QTest::newRow("terminal-started") << slice + "vte-spawn-1234.scope\n" << QString();
        QTest::newRow("unreadable") << QByteArray() << QString();
    }

    void fromCgroup()
    {
        QFETCH(QByteArray, cgroup);
        QFETCH(QString, id);
        QCOMPARE(AtspiAppId::fromCgroup(cgroup), id);
    }

    void fromEnvironment()
    {
        static const char raw[] = "HOME=/home/a\0"
                                  "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/"
                                  "net.whatsapp.WhatsApp.desktop\0"
                                  "GIO_LAUNCHED_DESKTOP_FILE_PID=9\0"
                                  "FLATPAK_ID=com.example.Chat\0";
        // The entries are separated by NUL bytes, so the length is passed explicitly; otherwise
        // the array would end after HOME. The 1 taken off is the terminator that the compiler
        // adds.
        const QByteArray environment(raw, sizeof raw - 1);
        // The directory and ".desktop" are stripped from the path. The _PID entry gives nothing,
        // though its name starts like the one before it.
        QCOMPARE(AtspiAppId::fromEnvironment(environment),
                 (QStringList{u"net.whatsapp.WhatsApp"_s, u"com.example.Chat"_s}));
        // The nine characters of the entry and its NUL make 10.
        QCOMPARE(AtspiAppId::fromEnvironment(QByteArray("PATH=/bin\0", 10)), QStringList{});
    }

    void overrides()
    {
        QCOMPARE(AtspiAppId::wanted(u"net.whatsapp.WhatsApp"_s),
                 QStringList{u"net.whatsapp.WhatsApp"_s});
        qputenv("QVN_WHATSAPP_BUSINESS_ID", " com.example.Chat , org.example.Other,");
        // The spaces are trimmed, the empty entry after the last comma is dropped, and the
        // identifier asked for is not in the list itself.
        QCOMPARE(AtspiAppId::wanted(u"net.whatsapp.WhatsAppSMB"_s),
                 (QStringList{u"com.example.Chat"_s, u"org.example.Other"_s}));
        // Each variable speaks for its own identifier only.
        QCOMPARE(AtspiAppId::wanted(u"net.whatsapp.WhatsApp"_s),
                 QStringList{u"net.whatsapp.WhatsApp"_s});
        qunsetenv("QVN_WHATSAPP_BUSINESS_ID");
    }

    void processMatches()
    {
        // This test runs under no application id of its own.
        QVERIFY(!AtspiAppId::processMatches(qint32(QCoreApplication::applicationPid()),
                                            {u"net.whatsapp.WhatsApp"_s}));
        // No id can be found for process 0, and that must not match an empty wanted id.
        QVERIFY(!AtspiAppId::processMatches(0, {QString()}));
    }
};

QTEST_GUILESS_MAIN(TestAtspiAppId)
#include "test_atspi_app_id.moc"
