/*
 * Checks the --list command from two sides: ListCommand is called in process for its arguments and
 * its rendering, and the built app is started as a child process for its exit code, its two output
 * streams and what it leaves on disk. The process tests share one path: a temporary folder gets a
 * plan.json, or something in its place, app() runs the binary with QVN_DATA_DIR set to that
 * folder, and the returned Run is compared. A test that needs a folder makes its own, so the tests
 * can run in any order. The exit codes expected are 0 for a listing, 1 for a plan that cannot be
 * read and 2 for a mistyped command line.
 */
#include "app/ListCommand.h"
#include "model/Calendar.h"
#include "platform/SystemClock.h"
#include "support/PlanFiles.h"
#include "support/Wall.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// The recipient's name comes from the title, so "Soon" gives "Soon person" and an expected line
// shows at once which message it belongs to. The address is the same for every message.
PlannedMessage message(const QString& title, Instant start, Repeat rule, bool paused = false)
{
    PlannedMessage m;
    m.title = title;
    m.start = start;
    m.rule = rule;
    m.paused = paused;
    Recipient r;
    r.name = title + u" person"_qs;
    r.address = u"+31 6 1234 5678"_qs;
    m.recipients = {r};
    return m;
}

// The defaults stand for a run that never finished: -1 is none of the exit codes the tests expect,
// so a hang fails the comparison instead of passing as an empty listing.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// The real app, with no display it could open: --list must need none. A `locale` stands for the
// user's (LC_ALL), else the environment's is kept.
Run app(const QString& folder, const QStringList& arguments, const QString& locale = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) {
        environment.insert(u"LC_ALL"_qs, locale);
        environment.insert(u"LANG"_qs, locale);
        // LANGUAGE can outrank LC_ALL when a program picks its language, so a value from the
        // developer's own session must not reach the child.
        environment.insert(u"LANGUAGE"_qs, QString());
    }
    environment.insert(u"QVN_DATA_DIR"_qs, folder);
    // Naming xcb keeps Qt from choosing a platform that works without a display. With both display
    // variables gone, a --list that set up a GUI would abort and show in the exit code.
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    environment.remove(u"DISPLAY"_qs);
    environment.remove(u"WAYLAND_DISPLAY"_qs);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QV_APP_BINARY), arguments);
    // False means that the app did not start or ran past 30 seconds. A child still running is
    // killed when process goes out of scope.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// A slot whose name ends in _data fills the table for the slot named without that ending, which
// then runs once for each row.
class TestListCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arguments()
    {
        const char* plain[] = {"app", "--list"};
        // --json comes before --list here: the order of the two must not matter.
        const char* json[] = {"app", "--json", "--list"};
        const char* none[] = {"app", "-select", "x"};
        QCOMPARE(ListCommand::requested(2, plain), ListCommand::Format::text);
        QCOMPARE(ListCommand::requested(3, json), ListCommand::Format::json);
        QCOMPARE(ListCommand::requested(3, none), std::nullopt);
    }

    // In order of next time, paused ones by theirs too, and those with none last; the file is
    // read, never written.
    void listsThePlanReadOnly()
    {
        const Instant now = SystemClock::shared().now();
        QTemporaryDir folder;
        PlanFile::Saved plan;
        // Given in the order Done, Later, Soon and expected back as Soon, Later, Done. The daily
        // message began ten days ago, so its next time is at most about a day away, ahead of Later
        // at two days; Done was due once, three days ago. The gaps are in days so that the seconds
        // the child needs to start cannot change the order.
        plan.messages = {
            message(u"Done"_qs, now - 86400 * 3, Repeat::never()),
            message(u"Later"_qs, now + 86400 * 2, Repeat::never(), true),
            message(u"Soon"_qs, now - 86400 * 10, Repeat::daily()),
        };
        QVERIFY(Support::writePlan(folder.path(), plan));
        const QString path = folder.filePath(u"plan.json"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        const QDateTime modified = QFileInfo(path).lastModified();

        const Run text = app(folder.path(), {u"--list"_qs});
        QCOMPARE(text.code, 0);
        const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // The fields are time, title, channel, people and state. Field 0 is skipped because it
        // changes with the clock and the locale; the tab at the end stands before an empty state,
        // as this message is not paused.
        QCOMPARE(lines[0].section(u'\t', 1, 4), u"Soon\tWhatsApp\tSoon person\t"_qs);
        QCOMPARE(lines[1].section(u'\t', 1, 4), u"Later\tWhatsApp\tLater person\tpaused"_qs);
        QCOMPARE(lines[2].section(u'\t', 0, 1), u"no next time\tDone"_qs);

        const Run json = app(folder.path(), {u"--list"_qs, u"--json"_qs});
        QCOMPARE(json.code, 0);
        const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(array.size(), 3);
        const QJsonObject later = array[1].toObject();
        QCOMPARE(later[u"title"_qs].toString(), u"Later"_qs);
        QCOMPARE(later[u"paused"_qs].toBool(), true);
        QCOMPARE(later[u"channel"_qs].toString(), u"whatsapp"_qs);
        QCOMPARE(later[u"recipients"_qs].toArray()[0].toObject()[u"address"_qs].toString(),
                 u"+31 6 1234 5678"_qs);
        // The ISO text holds whole seconds while the start may carry a fraction, so a start at
        // 1000.7 is compared as 1000. Comparing seconds since the epoch keeps the zone's offset
        // out of it.
        QCOMPARE(
            QDateTime::fromString(later[u"next"_qs].toString(), Qt::ISODate).toSecsSinceEpoch(),
            qint64(std::floor(plan.messages[1].start.unixSeconds())));
        // The key has to be there with a null value: a missing key would read as undefined, for
        // which isNull() is false.
        QVERIFY(array[2].toObject()[u"next"_qs].isNull());

        // The bytes are read again through the handle opened before the runs. The time is looked
        // up anew by path, which would also show a new file renamed into place, and the listing
        // would show a file left beside the plan.
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"plan.json"_qs});
    }

    // The ids are the file's own, letter for letter, and a name that holds the separator is
    // quoted so that the people can be told apart.
    void idsAndNamesAsStored()
    {
        const Instant now = SystemClock::shared().now();
        QTemporaryDir folder;
        PlanFile::Saved plan;
        PlannedMessage m = message(u"Team"_qs, now + 3600, Repeat::never());
        Recipient smith;
        smith.name = u"Smith, Ann"_qs;
        smith.address = u"+31 6 1111 2222"_qs;
        Recipient quote;
        quote.name = u"Bo \"Bear\""_qs;
        quote.address = u"+31 6 3333 4444"_qs;
        // Added after the recipient that message() made, so the listing has three people in this
        // order.
        m.recipients.append({smith, quote});
        plan.messages = {m};
        QVERIFY(Support::writePlan(folder.path(), plan));
        QFile file(folder.filePath(u"plan.json"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken from the written file rather than from m, since the file's spelling is the one the
        // output must repeat.
        const QString storedId = QJsonDocument::fromJson(file.readAll())
                                     .object()[u"messages"_qs]
                                     .toArray()[0]
                                     .toObject()[u"id"_qs]
                                     .toString();
        QVERIFY(!storedId.isEmpty());

        const Run json = app(folder.path(), {u"--list"_qs, u"--json"_qs});
        QCOMPARE(json.code, 0);
        QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject()[u"id"_qs],
                 storedId);

        // Field 3 is the people, joined by a comma and a space. "Team person" needs no quotes, the
        // comma in "Smith, Ann" calls for them, and a quote mark inside a name calls for them too
        // and is doubled, so Bo "Bear" becomes "Bo ""Bear""".
        const Run text = app(folder.path(), {u"--list"_qs});
        QCOMPARE(text.out.section(u'\t', 3, 3),
                 u"Team person, \"Smith, Ann\", \"Bo \"\"Bear\"\"\""_qs);
    }

    // A mistyped command line says what is wrong and how to ask, and starts nothing.
    void mistakesExitWithTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("--json alone") << QStringList{u"--json"_qs} << u"--json goes with"_qs;
        QTest::newRow("unknown option") << QStringList{u"--lsit"_qs} << u"--lsit"_qs;
    }
    void mistakesExitWithTheUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const Run run = app(folder.path(), arguments);
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(said) && run.err.contains(u"Usage: quillon-vanta"_qs),
                 qPrintable(run.err));
        // The run must end before it creates a plan or a lock in the data folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // What the command line prints is in the user's language, the help included; Portuguese of a
    // region with no list of its own reads Brazil's rather than English.
    void printsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("planUnreadable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty plan") << u"pt_BR.UTF-8"_qs << QStringList{u"--list"_qs} << false
                                    << u"Nenhuma mensagem programada.\n"_qs;
        QTest::newRow("unreadable plan")
            << u"pt_BR.UTF-8"_qs << QStringList{u"--list"_qs} << true
            << u"Esperava-se um array, mas foi encontrado um número."_qs;
        QTest::newRow("help") << u"pt_BR.UTF-8"_qs << QStringList{u"--help"_qs} << false
                              << u"Uso: quillon-vanta"_qs;
        QTest::newRow("help in Portugal")
            << u"pt_PT.UTF-8"_qs << QStringList{u"--help"_qs} << false << u"Uso: quillon-vanta"_qs;
        QTest::newRow("a language without a list") << u"de_DE.UTF-8"_qs << QStringList{u"--list"_qs}
                                                   << false << u"No planned messages.\n"_qs;
    }

    void printsInTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, arguments);
        QFETCH(bool, planUnreadable);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        if (planUnreadable) {
            QFile file(folder.filePath(u"plan.json"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Valid JSON with a number where the list of messages belongs, so the failure comes
            // from the type check and not from the parser. The file is closed at the end of this
            // block, before the app reads it.
            file.write("{\"messages\": 3, \"log\": []}");
        }
        const Run run = app(folder.path(), arguments, locale);
        // Listings and errors go to different streams; joined, one check serves each row.
        const QString said = run.out + run.err;
        QVERIFY2(said.contains(expected), qPrintable(said));
    }

    // A plan that cannot be read is said so, and nothing is touched; no plan lists nothing.
    void unreadablePlan()
    {
        QTemporaryDir folder;
        QCOMPARE(app(folder.path(), {u"--list"_qs}).out, u"No planned messages.\n"_qs);
        // With no plan the JSON is still an array, so a script can parse it without a special
        // case.
        QCOMPARE(app(folder.path(), {u"--list"_qs, u"--json"_qs}).out.trimmed(), u"[\n]"_qs);

        QFile file(folder.filePath(u"plan.json"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"messages\": 3, \"log\": []}");
        // Closed by hand because file lives until the end of the test, and unwritten bytes would
        // leave the app an empty plan.
        file.close();
        const Run run = app(folder.path(), {u"--list"_qs});
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(u"messages"_qs), qPrintable(run.err));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"plan.json"_qs});
    }

    // Only a regular file of sensible size is read: a pipe would hang the command and a link to
    // a device would fill the memory.
    void onlyARegularFileIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a pipe") << u"fifo"_qs << u"not a regular file"_qs;
        QTest::newRow("a link to /dev/zero") << u"zero"_qs << u"not a regular file"_qs;
        QTest::newRow("a folder") << u"folder"_qs << u"not a regular file"_qs;
        QTest::newRow("larger than a plan can be") << u"huge"_qs << u"larger than 256 MB"_qs;
    }

    void onlyARegularFileIsRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir folder;
        const QString plan = folder.filePath(u"plan.json"_qs);
        if (kind == u"fifo"_qs) {
            // Opening a pipe for reading waits for a writer, and none comes here. An app that
            // tried would run into the time limit in app() and return -1.
            QCOMPARE(::mkfifo(QFile::encodeName(plan).constData(), 0600), 0);
        } else if (kind == u"zero"_qs) {
            // The path itself is a link, so the check has to look at what it leads to.
            QVERIFY(QFile::link(u"/dev/zero"_qs, plan));
        } else if (kind == u"folder"_qs) {
            QVERIFY(QDir().mkdir(plan));
        } else {
            // Sparse: it takes no room on the disk.
            QFile file(plan);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused.
            QVERIFY(file.resize(PlanFile::sizeLimit + 1));
        }
        const Run run = app(folder.path(), {u"--list"_qs});
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(why), qPrintable(run.err));
    }

    // The offset in the JSON is the zone's at that time, summer or winter.
    void offsets()
    {
        // A fixed zone and locale make the expected text the same on every machine.
        const Calendar calendar = Support::calendar("Europe/Amsterdam", "en_US");
        const QList<PlannedMessage> messages{
            message(u"Summer"_qs, Support::wall(calendar, 2026, 7, 1, 9), Repeat::never()),
            message(u"Winter"_qs, Support::wall(calendar, 2026, 1, 1, 9), Repeat::never())};
        // Before both messages, so each still has a next time. Summer is given first and must come
        // out second.
        const Instant now = Support::wall(calendar, 2025, 12, 1);
        const QJsonArray array =
            QJsonDocument::fromJson(
                ListCommand::render(messages, ListCommand::Format::json, now, calendar).toUtf8())
                .array();
        // Both are 9:00 on the wall in Amsterdam, which is one hour ahead of UTC in January and
        // two in July; an offset taken from now, in December, would get the July one wrong.
        QCOMPARE(array[0].toObject()[u"next"_qs].toString(), u"2026-01-01T09:00:00+01:00"_qs);
        QCOMPARE(array[1].toObject()[u"next"_qs].toString(), u"2026-07-01T09:00:00+02:00"_qs);
        QCOMPARE(ListCommand::render(messages, ListCommand::Format::text, now, calendar),
                 u"1/1/2026 9:00 AM\tWinter\tWhatsApp\tWinter person\t\n"
                 "7/1/2026 9:00 AM\tSummer\tWhatsApp\tSummer person\t\n"_qs);
    }
};

// Runs the tests on a QCoreApplication, so the test program needs no display either.
QTEST_GUILESS_MAIN(TestListCommand)
#include "test_list_command.moc"
