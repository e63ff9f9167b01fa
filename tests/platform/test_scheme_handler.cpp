// The handler of a link's scheme, looked up the way xdg-open looks it up, checked against the
// real xdg-mime run in the same folders: each case is a small XDG tree (configuration and data
// folders of the user and the system) in a temporary folder, laid out as desktops lay them out.

#include "platform/linux/SchemeHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Tree = QList<QPair<QString, QString>>; // path in the temporary folder, its text

// A desktop entry as applications install them; `extra` adds lines to its group.
QString entry(const QString& name, const QString& exec, const QString& mimeTypes,
              const QString& extra = {})
{
    // The arguments go in as one set, so a % inside a value is never taken for a place marker.
    // "%u" has no digit, so arg() leaves it as the field code that stands for the link: with
    // qv-app the line reads "Exec=qv-app %u". Lines in `extra` must bring their own newline.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %u\nMimeType=%3\n%4")
        .arg(name, exec, mimeTypes, extra);
}

// Ends in the semicolon that xdg-mime's scan looks for. Must stay above `phone`, which is built
// from it when the program starts.
const QString smsType = QStringLiteral("x-scheme-handler/sms;");
// A cache that exists but says nothing of sms, so a lookup has to go on past it.
const QString browserCache =
    QStringLiteral("[MIME Cache]\nx-scheme-handler/http=browser.desktop;\n");
const QString browser = entry(QStringLiteral("Browser"), QStringLiteral("qv-app"),
                              QStringLiteral("x-scheme-handler/http;"));
const QString phone = entry(QStringLiteral("Phone link"), QStringLiteral("qv-app"), smsType);

// The value goes in as given: the cases pass it both with and without a closing semicolon, and
// either must be understood.
QString defaults(const QString& value)
{
    return QStringLiteral("[Default Applications]\nx-scheme-handler/sms=%1\n").arg(value);
}

} // namespace

// Checks SchemeHandler against two oracles: `gio mime` for GNOME and `xdg-mime query default` for
// the lookup xdg-open does itself. Qt Test runs the slots in the order they are declared, which
// keeps the GIO test first. That test changes this process's environment for good, while the
// table-driven one hands each lookup an environment built from nothing, so the changes don't reach
// its cases.
class TestSchemeHandler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: GIO reads this process's folders once, at its first use.
    void gnomeAsksGio();
    // Qt Test pairs this with followsXdgOpen by the _data suffix and runs that test once for each
    // row added here.
    void followsXdgOpen_data();
    void followsXdgOpen();
};

// On GNOME xdg-open runs `gio open`: GIO knows the entries mimeinfo.cache lists, not one that
// only declares the scheme. `gio mime`, run in the same folders, is the oracle.
void TestSchemeHandler::gnomeAsksGio()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = root.path() + u'/';
    // The tg entry is listed in the cache, while the sms entry only declares its scheme. Both run
    // sh, a command found on the normal PATH, because this test creates no qv-app.
    const Tree tree{{QStringLiteral("sys/applications/mimeinfo.cache"),
                     QStringLiteral("[MIME Cache]\nx-scheme-handler/tg=chat.desktop;\n")},
                    {QStringLiteral("sys/applications/chat.desktop"),
                     entry(QStringLiteral("Chat"), QStringLiteral("sh"),
                           QStringLiteral("x-scheme-handler/tg;"))},
                    {QStringLiteral("data/applications/phone.desktop"),
                     entry(QStringLiteral("Phone link"), QStringLiteral("sh"), smsType)}};
    for (const auto& [path, text] : tree) {
        QVERIFY(QDir().mkpath(QFileInfo(base + path).path()));
        QFile file(base + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when it goes out of scope at the end of each round;
        // the lookups below therefore read complete files.
        file.write(text.toUtf8());
    }
    // Folder names relative to the temporary folder; the loop below makes them absolute. Those the
    // tree puts no file in are never created, which stands for a user without such settings.
    const QList<QPair<const char*, QString>> folders{
        {"HOME", QStringLiteral("home")},           {"XDG_CONFIG_HOME", QStringLiteral("config")},
        {"XDG_CONFIG_DIRS", QStringLiteral("etc")}, {"XDG_DATA_HOME", QStringLiteral("data")},
        {"XDG_DATA_DIRS", QStringLiteral("sys")},   {"XDG_RUNTIME_DIR", QStringLiteral("run")}};
    // Set in the process itself and not only in `env`, because GIO works inside this process and
    // reads its variables. This has to come before the first lookup.
    for (const auto& [name, folder] : folders)
        qputenv(name, (base + folder).toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // A copy, taken after the variables are set so that it holds the same folders GIO sees.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    for (const QString& scheme : {QStringLiteral("sms"), QStringLiteral("tg")}) {
        // Given no environment of its own, gio inherits this process's and so searches the same
        // folders.
        QProcess gio;
        gio.start(QStringLiteral("gio"),
                  {QStringLiteral("mime"), QStringLiteral("x-scheme-handler/") + scheme});
        // False as well when gio can't be started, so a machine without it fails here instead of
        // passing for one that knows no handler.
        QVERIFY(gio.waitForFinished(20000));
        // The search minds case: for a type nobody opens, gio writes "No default applications",
        // which must not match.
        const bool known = QString::fromUtf8(gio.readAllStandardOutput())
                               .contains(QStringLiteral("Default application"));
        // Pins the oracle first: sms must be unknown and tg known. Without this, gio and the
        // lookup could agree on a tree that tests nothing.
        QCOMPARE(known, scheme == u"tg");
        QCOMPARE(SchemeHandler::find(scheme, env),
                 known ? std::optional<QString>(QStringLiteral("Chat")) : std::nullopt);
    }
    // Where xdg-open uses its own lookup, the entry outside the cache opens sms: links.
    QProcessEnvironment generic = env;
    generic.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
    // Only the variable's presence counts, since nothing here starts a server on :99. Without it
    // the lookup would find no handler for sms.
    generic.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    QCOMPARE(SchemeHandler::find(QStringLiteral("sms"), generic), QStringLiteral("Phone link"));
}

// `entry` and `handler` are separate columns because the two steps can differ: xdg-mime may name
// an entry that is missing or whose command can't be run, and then no handler is found. For such a
// row the columns read, for example, "old.desktop" and "-".
void TestSchemeHandler::followsXdgOpen_data()
{
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
    QTest::addColumn<QString>("entry");   // what xdg-mime prints; empty for nothing
    QTest::addColumn<QString>("handler"); // the name found; "-" for none

    // A desktop without a lookup of its own, so the answer comes from the xdg-mime rules and not
    // from GIO.
    const QString generic = QStringLiteral("X-Generic");
    // The first part of each path picks the variable it is found through: sys is XDG_DATA_DIRS,
    // data is XDG_DATA_HOME, config is XDG_CONFIG_HOME and etc is XDG_CONFIG_DIRS.
    const QString sysApps = QStringLiteral("sys/applications/");
    const QString userApps = QStringLiteral("data/applications/");

    // Both entries could open the link; the answer Chat shows that the user's choice beats the
    // system's cache.
    QTest::newRow("the user's default in mimeapps.list")
        << Tree{{QStringLiteral("config/mimeapps.list"), defaults(QStringLiteral("chat.desktop;"))},
                {userApps + QStringLiteral("chat.desktop"),
                 entry(QStringLiteral("Chat"), QStringLiteral("qv-app"), smsType)},
                {sysApps + QStringLiteral("mimeinfo.cache"),
                 QStringLiteral("[MIME Cache]\nx-scheme-handler/sms=phone.desktop;\n")},
                {sysApps + QStringLiteral("phone.desktop"), phone}}
        << generic << QStringLiteral("chat.desktop") << QStringLiteral("Chat");
    QTest::newRow("only in the system's mimeinfo.cache")
        << Tree{{sysApps + QStringLiteral("mimeinfo.cache"),
                 QStringLiteral("[MIME Cache]\nx-scheme-handler/sms=phone.desktop;\n")},
                {sysApps + QStringLiteral("phone.desktop"), phone}}
        << generic << QStringLiteral("phone.desktop") << QStringLiteral("Phone link");
    // What GIO does not see: an entry installed without updating the cache.
    QTest::newRow("declared by an entry the cache does not list")
        << Tree{{sysApps + QStringLiteral("mimeinfo.cache"), browserCache},
                {sysApps + QStringLiteral("browser.desktop"), browser},
                {userApps + QStringLiteral("phone.desktop"), phone}}
        << generic << QStringLiteral("phone.desktop") << QStringLiteral("Phone link");
    // The entry without a preference comes first by name, so taking the first match would wrongly
    // give Phone link.
    QTest::newRow("two declare it: the higher InitialPreference")
        << Tree{{sysApps + QStringLiteral("a-phone.desktop"), phone},
                {sysApps + QStringLiteral("b-chat.desktop"),
                 entry(QStringLiteral("Chat"), QStringLiteral("qv-app"), smsType,
                       QStringLiteral("InitialPreference=3\n"))}}
        << generic << QStringLiteral("b-chat.desktop") << QStringLiteral("Chat");
    QTest::newRow("nothing opens it")
        << Tree{{sysApps + QStringLiteral("mimeinfo.cache"), browserCache},
                {sysApps + QStringLiteral("browser.desktop"), browser}}
        << generic << QString() << QStringLiteral("-");
    // xdg-mime's scan looks for the type followed by its separator.
    QTest::newRow("a MimeType line without its last semicolon")
        << Tree{{userApps + QStringLiteral("phone.desktop"),
                 entry(QStringLiteral("Phone link"), QStringLiteral("qv-app"),
                       QStringLiteral("x-scheme-handler/sms"))}}
        << generic << QString() << QStringLiteral("-");
    // The missing default is passed over and the search goes on to the cache. Compare the row
    // where the cache itself names a missing entry: there the name is still printed.
    QTest::newRow("a default naming a missing entry")
        << Tree{{QStringLiteral("config/mimeapps.list"), defaults(QStringLiteral("gone.desktop;"))},
                {sysApps + QStringLiteral("mimeinfo.cache"),
                 QStringLiteral("[MIME Cache]\nx-scheme-handler/sms=phone.desktop;\n")},
                {sysApps + QStringLiteral("phone.desktop"), phone}}
        << generic << QStringLiteral("phone.desktop") << QStringLiteral("Phone link");
    // The entry exists, so xdg-mime settles on it without looking at its command. The handler is
    // none because qv-not-installed is nowhere on the PATH.
    QTest::newRow("a default whose command is not installed")
        << Tree{{QStringLiteral("config/mimeapps.list"), defaults(QStringLiteral("old.desktop"))},
                {userApps + QStringLiteral("old.desktop"),
                 entry(QStringLiteral("Old"), QStringLiteral("qv-not-installed"), smsType)}}
        << generic << QStringLiteral("old.desktop") << QStringLiteral("-");
    QTest::newRow("the cache names an entry that is gone")
        << Tree{{sysApps + QStringLiteral("mimeinfo.cache"),
                 QStringLiteral("[MIME Cache]\nx-scheme-handler/sms=gone.desktop;\n")}}
        << generic << QStringLiteral("gone.desktop") << QStringLiteral("-");
    // xdg-mime's lookup reads neither key: xdg-open still starts these.
    QTest::newRow("a Hidden entry declares it")
        << Tree{{userApps + QStringLiteral("phone.desktop"),
                 entry(QStringLiteral("Phone link"), QStringLiteral("qv-app"), smsType,
                       QStringLiteral("Hidden=true\n"))}}
        << generic << QStringLiteral("phone.desktop") << QStringLiteral("Phone link");
    QTest::newRow("a NoDisplay entry is the default")
        << Tree{{QStringLiteral("config/mimeapps.list"), defaults(QStringLiteral("phone.desktop"))},
                {userApps + QStringLiteral("phone.desktop"),
                 entry(QStringLiteral("Phone link"), QStringLiteral("qv-app"), smsType,
                       QStringLiteral("NoDisplay=true\n"))}}
        << generic << QStringLiteral("phone.desktop") << QStringLiteral("Phone link");
    // The list's name starts with the desktop's name in lower case: LXQt reads lxqt-mimeapps.list.
    QTest::newRow("the desktop's own list before the common one")
        << Tree{{QStringLiteral("config/mimeapps.list"), defaults(QStringLiteral("phone.desktop"))},
                {QStringLiteral("config/lxqt-mimeapps.list"),
                 defaults(QStringLiteral("chat.desktop"))},
                {userApps + QStringLiteral("phone.desktop"), phone},
                {userApps + QStringLiteral("chat.desktop"),
                 entry(QStringLiteral("Chat"), QStringLiteral("qv-app"), smsType)}}
        << QStringLiteral("LXQt") << QStringLiteral("chat.desktop") << QStringLiteral("Chat");
    // The dash in the entry's name stands for a folder: kde4-phone.desktop is found as
    // kde4/phone.desktop.
    QTest::newRow("a system default, in a vendor folder")
        << Tree{{QStringLiteral("etc/mimeapps.list"),
                 defaults(QStringLiteral("kde4-phone.desktop"))},
                {sysApps + QStringLiteral("kde4/phone.desktop"), phone}}
        << generic << QStringLiteral("kde4-phone.desktop") << QStringLiteral("Phone link");
    // Both files lie in one folder and name entries that work, so the answer tells which was read
    // first.
    QTest::newRow("defaults.list before mimeinfo.cache")
        << Tree{{sysApps + QStringLiteral("defaults.list"),
                 defaults(QStringLiteral("chat.desktop"))},
                {sysApps + QStringLiteral("mimeinfo.cache"),
                 QStringLiteral("[MIME Cache]\nx-scheme-handler/sms=phone.desktop;\n")},
                {sysApps + QStringLiteral("phone.desktop"), phone},
                {sysApps + QStringLiteral("chat.desktop"),
                 entry(QStringLiteral("Chat"), QStringLiteral("qv-app"), smsType)}}
        << generic << QStringLiteral("chat.desktop") << QStringLiteral("Chat");
}

void TestSchemeHandler::followsXdgOpen()
{
    QFETCH(Tree, tree);
    QFETCH(QString, desktop);
    // Hides the helper entry() for the rest of this function.
    QFETCH(QString, entry);
    QFETCH(QString, handler);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = root.path() + u'/';
    for (const auto& [path, text] : tree) {
        QVERIFY(QDir().mkpath(QFileInfo(base + path).path()));
        QFile file(base + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // The one command the entries run, on the PATH.
    QVERIFY(QDir().mkpath(base + QStringLiteral("bin")));
    QFile app(base + QStringLiteral("bin/qv-app"));
    QVERIFY(app.open(QIODevice::WriteOnly));
    app.write("#!/bin/sh\n");
    app.close();
    // A new file isn't executable, and a command that can't be run counts as not installed.
    app.setPermissions(app.permissions() | QFile::ExeOwner);

    // Starts empty, so no desktop variable of the machine running the test can steer xdg-mime or
    // the lookup.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), base + QStringLiteral("home"));
    // The system folders stay on the PATH because xdg-mime is a shell script that needs the usual
    // tools.
    env.insert(QStringLiteral("PATH"), base + QStringLiteral("bin:/usr/bin:/bin"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("config"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), base + QStringLiteral("etc"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), base + QStringLiteral("sys"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("run"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    QProcess xdgMime;
    xdgMime.setProcessEnvironment(env);
    xdgMime.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("x-scheme-handler/sms")});
    QVERIFY(xdgMime.waitForFinished(20000));
    // Trimming drops the closing newline, so no answer becomes an empty string, equal to the empty
    // `entry` of such rows.
    const QString oracle = QString::fromUtf8(xdgMime.readAllStandardOutput()).trimmed();
    QCOMPARE(oracle, entry); // the case is what it claims to be

    // Compared with the real tool's output and not just the table, so a change in xdg-mime shows
    // up as well.
    const std::optional<QString> ours =
        SchemeHandler::xdgMimeDefault(QStringLiteral("x-scheme-handler/sms"), env);
    QCOMPARE(ours.value_or(QString()), oracle);

    const std::optional<QString> found = SchemeHandler::find(QStringLiteral("sms"), env);
    QCOMPARE(found.value_or(QStringLiteral("-")), handler);

    // Without a display xdg-open tries browsers only.
    env.remove(QStringLiteral("DISPLAY"));
    // Holds for every row, even those with a handler above, since no tree offers a browser for
    // sms.
    QCOMPARE(SchemeHandler::find(QStringLiteral("sms"), env), std::nullopt);
}

// Needs no display: the main function creates a QCoreApplication, which is enough for QProcess.
QTEST_GUILESS_MAIN(TestSchemeHandler)
#include "test_scheme_handler.moc"
