/*
 * Drives PlanStore against real folders and compares what it holds in memory with what stands in
 * "plan.json". Each test function and data row starts from a fresh temporary folder, makes a store
 * on a path there, assigns messages or log entries, and then reads the file back with the helpers
 * below, past the store. Several tests then construct a second store on the same folder to see
 * what a restart would load. The helper classes watch renames through inotify, restore the
 * environment, and fork a process that can be killed in the middle of a save.
 */
#include "store/PlanFile.h"
#include "store/PlanStore.h"
#include "store/SamplePlan.h"
#include "support/SmallDisk.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <random>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using PlanFile::Saved;
using Support::SmallDisk;

namespace {

const QString planName = QStringLiteral("plan.json");

// A file that cannot be opened gives an empty array, just as an empty file does, so a check that
// must tell the two apart also looks at the file's existence or type.
QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces what the file held. The folder must exist already; a short or failed write ends the
// whole run, because the test would otherwise check a state it never set up.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// Makes a file look untouched for two hours.
void age(const QString& path)
{
    const timespec then{::time(nullptr) - 7200, 0};
    // The pair is the access time followed by the modification time, and both get the same old
    // value.
    const timespec times[2] = {then, then};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        qFatal("cannot age %s", qPrintable(path));
}

// Hidden and system entries are listed so that stray temporary files and named pipes show up too.
// The order by name lets a test compare the result with a literal list.
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Keeps the order of the records, so comparing two results checks the sequence as well as which
// records are there.
template <typename Record> QList<QUuid> ids(const QList<Record>& records)
{
    QList<QUuid> list;
    for (const Record& record : records)
        list.append(record.id);
    return list;
}

// Counts the saves that reach a folder: each one renames a finished file onto "plan.json".
// Anything that changed "plan.json" in place is counted apart, as a fault.
class WriteCounter {
public:
    // Non-blocking, so that take() ends when the queue is empty instead of waiting for another
    // event. The watch is on the folder because a rename puts a new file under the name, while a
    // watch on the old file would stay with the old one. The folder must exist by now.
    explicit WriteCounter(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_MODIFY);
    }
    ~WriteCounter() { ::close(m_fd); }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    // The saves since the last call; the kernel queues the events during the rename itself.
    int take()
    {
        int saves = 0;
        alignas(inotify_event) char buffer[8192];
        ssize_t length;
        // One read returns as many whole events as fit in the buffer. The loop ends when the queue
        // is drained and read() gives -1.
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event about the folder itself has no name and a `len` of 0. Writes to a
                // temporary file also raise IN_MODIFY, but under another name, so they are not
                // counted here.
                if (event->len && planName == QLatin1StringView(event->name)) {
                    saves += (event->mask & IN_MOVED_TO) ? 1 : 0;
                    m_inPlace += (event->mask & IN_MODIFY) ? 1 : 0;
                }
                // Events vary in size: the fixed header is followed by `len` bytes of name,
                // padding included. A step of the header size alone would land inside the name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return saves;
    }

    // A running total that take() adds to and never resets, so call take() first to bring it up to
    // date.
    int inPlace() const { return m_inPlace; }

private:
    int m_fd;
    int m_inPlace = 0;
};

// Sets environment variables and the working folder for one test and puts them back after.
class Environment {
public:
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
        QDir::setCurrent(m_current);
    }

    // A null value unsets the variable.
    void set(const char* name, const QString& value)
    {
        // Only the first call for a name records its value. A second call would otherwise save the
        // test's own value as the original.
        if (!m_saved.contains(name))
            m_saved[name] = qEnvironmentVariableIsSet(name)
                                ? std::optional<QByteArray>(qgetenv(name))
                                : std::nullopt;
        // Null and empty differ here: an empty string leaves the variable set with no content,
        // which the data folder tests treat as a case of its own.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }

private:
    // A nullopt entry means the variable was not set before, so the destructor unsets it again
    // rather than leaving it empty.
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
    // Taken at construction, so the object must be made before the test changes the working
    // folder.
    QString m_current = QDir::currentPath();
};

// A forked copy of this process that saves two plans in turn through `store` until it is
// killed, and reports each save on a pipe, so that the test waits for progress, never for time.
class SavingChild {
public:
    // The child works on its own copy of the store's memory, so the parent's `store` never sees
    // these assignments; the two processes share only the files and the pipe.
    SavingChild(PlanStore& store, const QList<PlannedMessage> (&plans)[2])
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            qFatal("pipe: %s", std::strerror(errno));
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipe[0]);
            // Never outlive a test that failed before it could kill this process.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int round = 0; round < 100000; ++round) {
                // Round 0 saves plans[0], round 1 saves plans[1], round 2 plans[0] again, so the
                // file keeps changing between two known contents.
                store.setMessages(plans[round % 2]);
                // Sent only after setMessages has returned, so one byte stands for one finished
                // call.
                if (::write(pipe[1], "s", 1) != 1)
                    break;
            }
            ::_exit(0);
        }
        ::close(pipe[1]);
        // The parent has closed its write end, so if the child dies, reading here gives end of
        // file and awaitSaves() returns false instead of blocking forever.
        m_saves = pipe[0];
    }
    ~SavingChild() { kill(); }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // Blocks until `count` reports have come in. A count of 0 returns true at once, which lets a
    // kill land before or during the first save.
    bool awaitSaves(int count)
    {
        char report;
        for (int seen = 0; seen < count; ++seen) {
            if (::read(m_saves, &report, 1) != 1)
                return false;
        }
        return true;
    }

    // True when it died of the kill, not of anything else.
    bool kill()
    {
        // A test calls kill() itself and the destructor calls it again, so the second call must do
        // nothing. Passing the -1 left in m_pid on to ::kill would signal every process this one
        // is allowed to signal.
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGKILL);
        // Waiting reaps the child and also makes sure that it has stopped touching the folder
        // before the caller looks at the files.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_saves);
        m_pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_saves = -1;
};

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot whose name ends in
// "_data" supplies the rows for the slot it is named after, and the helpers above the slots
// section are not run as tests.
class TestPlanStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString base() const { return m_dir->path(); }
    // Only a path: init() does not create it. A test that needs the folder before the store exists
    // makes it with mkpath() or putPlan().
    QString folder() const { return base() + QStringLiteral("/data"); }
    QString plan() const { return folder() + u'/' + planName; }

    // Decodes the file itself instead of asking the store, so it shows what was really saved. It
    // ends the run if the file is missing or damaged.
    Saved onDisk() const
    {
        auto result = PlanFile::decode(contents(plan()));
        if (!std::holds_alternative<Saved>(result))
            qFatal("the plan file does not decode");
        return std::get<Saved>(std::move(result));
    }

    // The content must be encodable, because the result of encode() is used without a check.
    void putPlan(const Saved& saved) const
    {
        QDir().mkpath(folder());
        put(plan(), *PlanFile::encode(saved));
    }

private Q_SLOTS:
    // Runs before each test function and before each data row. Assigning the new folder destroys
    // the previous QTemporaryDir, which removes its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void freshStartWritesNothingUntilTheFirstAssignment()
    {
        // Three levels below a folder that does not exist either, so the constructor has to create
        // the whole chain while still leaving it empty.
        const QString deep = folder() + QStringLiteral("/not/yet/there");
        PlanStore store(deep);
        QVERIFY(store.messages().isEmpty());
        QVERIFY(store.log().isEmpty());
        QCOMPARE(store.url(), deep + u'/' + planName);
        QVERIFY(QFileInfo(deep).isDir());
        QCOMPARE(names(deep), QStringList());

        const auto messages = Sample::messages(3);
        store.setMessages(messages);
        QCOMPARE(names(deep), QStringList{planName});
        PlanStore restarted(deep);
        QCOMPARE(restarted.messages(), messages);
    }

    // Qt Test calls this before init(), when base() does not yet belong to the row that will run.
    // The rows therefore carry the marker "<base>", which dataFolder() replaces.
    void dataFolder_data()
    {
        QTest::addColumn<QString>("qvn"); // null: unset
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected"); // below the test's base folder
        const QString unset;
        const QString home = QStringLiteral("home/.local/share/QuillonVanta");
        // Both variables are set here, and the expected folder shows that QVN_DATA_DIR wins over
        // XDG_DATA_HOME.
        QTest::newRow("QVN_DATA_DIR, a folder that does not exist yet")
            << QStringLiteral("<base>/given/deep") << QStringLiteral("<base>/xdg")
            << QStringLiteral("given/deep");
        QTest::newRow("QVN_DATA_DIR relative to the working folder")
            << QStringLiteral("rel/dir") << unset << QStringLiteral("cwd/rel/dir");
        // The tilde is an ordinary character here, so the plan lands in a folder literally named
        // "~" inside the working folder.
        QTest::newRow("QVN_DATA_DIR unchanged, no tilde expansion")
            << QStringLiteral("~/plans") << unset << QStringLiteral("cwd/~/plans");
        // An empty value is no choice: two starts from two folders must meet at one plan.
        QTest::newRow("QVN_DATA_DIR empty is the default") << QStringLiteral("") << unset << home;
        QTest::newRow("XDG_DATA_HOME")
            << unset << QStringLiteral("<base>/xdg") << QStringLiteral("xdg/QuillonVanta");
        QTest::newRow("XDG_DATA_HOME unset") << unset << unset << home;
        QTest::newRow("XDG_DATA_HOME empty") << unset << QStringLiteral("") << home;
        QTest::newRow("XDG_DATA_HOME relative is ignored")
            << unset << QStringLiteral("relative") << home;
    }

    void dataFolder()
    {
        QFETCH(QString, qvn);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        // With a base of /tmp/t, "<base>/xdg" becomes "/tmp/t/xdg". Null is passed on as null, so
        // that Environment::set() unsets the variable.
        const auto based = [&](QString value) {
            return value.isNull() ? value : value.replace(QStringLiteral("<base>"), base());
        };
        QDir().mkpath(base() + QStringLiteral("/cwd"));
        // Must come before setCurrent() to remember the original folder. Being declared before the
        // store, it is also destroyed after it.
        Environment environment;
        environment.set("QVN_DATA_DIR", based(qvn));
        environment.set("XDG_DATA_HOME", based(xdg));
        // The rows that fall back to the default look below HOME, so this keeps them inside the
        // temporary folder and away from the real user's data.
        environment.set("HOME", base() + QStringLiteral("/home"));
        QDir::setCurrent(base() + QStringLiteral("/cwd"));

        PlanStore store;
        const QString dataFolder = base() + u'/' + expected;
        QCOMPARE(store.url(), dataFolder + u'/' + planName);
        QVERIFY(QFileInfo(dataFolder).isDir());
        store.setLog(Sample::log(1));
        QVERIFY(QFileInfo::exists(dataFolder + u'/' + planName));
    }

    void aFolderThatCannotBeMadeFailsSilently()
    {
        // A regular file stands where a parent folder is needed. Creating a folder below it fails
        // even for root, whom a mere permission bit would not stop.
        put(base() + QStringLiteral("/file"), "x");
        PlanStore store(base() + QStringLiteral("/file/data"));
        const auto messages = Sample::messages(2);
        store.setMessages(messages);
        QCOMPARE(store.messages(), messages);
    }

    void observersHearBeforeAndAfter()
    {
        PlanStore store(folder());
        QStringList heard;
        // Gives the number of messages and log entries in the file at the moment of the signal, or
        // "none" while there is no file.
        const auto onDiskNow = [&] {
            return QFileInfo::exists(plan()) ? QString::number(onDisk().messages.size()) + u'/' +
                                                   QString::number(onDisk().log.size())
                                             : QStringLiteral("none");
        };
        const auto hear = [&](const char* what) {
            heard << QStringLiteral("%1 %2/%3, file %4")
                         .arg(QLatin1StringView(what))
                         .arg(store.messages().size())
                         .arg(store.log().size())
                         .arg(onDiskNow());
        };
        connect(&store, &PlanStore::messagesAboutToChange, this, [&] { hear("before"); });
        connect(&store, &PlanStore::messagesChanged, this, [&] { hear("after"); });
        connect(&store, &PlanStore::logAboutToChange, this, [&] { hear("before log"); });
        connect(&store, &PlanStore::logChanged, this, [&] { hear("after log"); });

        store.setMessages(Sample::messages(3));
        store.setLog(Sample::log(2));
        // The "before" lines still show the old counts in memory and on disk. The "after" lines
        // show the new counts in both, as in "after 3/0, file 3/0", so the file must be written
        // before the changed signal goes out.
        QCOMPARE(heard, (QStringList{QStringLiteral("before 0/0, file none"),
                                     QStringLiteral("after 3/0, file 3/0"),
                                     QStringLiteral("before log 3/0, file 3/0"),
                                     QStringLiteral("after log 3/2, file 3/2")}));
    }

    void oneAssignmentIsOneWrite()
    {
        QDir().mkpath(folder());
        WriteCounter writes(folder());
        PlanStore store(folder());
        // Opening a store on an empty folder must not save anything.
        QCOMPARE(writes.take(), 0);

        auto messages = Sample::messages(5);
        store.setMessages(messages);
        QCOMPARE(writes.take(), 1);
        messages[2].title = QStringLiteral("Changed");
        store.setMessages(messages);
        QCOMPARE(writes.take(), 1);
        QCOMPARE(onDisk().messages, messages);
        // Forms kept from the first save are reused, and write what a fresh encoding writes.
        QCOMPARE(contents(plan()), PlanFile::encode({messages, {}}).value());

        // Two assignments in a row are not merged: each must reach the disk as its own save.
        store.setLog(Sample::log(3));
        store.setLog(Sample::log(4));
        QCOMPARE(writes.take(), 2);
        QCOMPARE(onDisk().log.size(), 4);
        QCOMPARE(writes.inPlace(), 0);
    }

    void startWithAValidFileRewritesItOnceTrimmed()
    {
        const Saved saved{Sample::messages(4), Sample::log(700)};
        putPlan(saved);
        // Created after the fixture is written and before the store, so it counts the save made at
        // load and nothing else.
        WriteCounter writes(folder());
        PlanStore store(folder());
        QCOMPARE(writes.take(), 1);
        QCOMPARE(store.messages(), saved.messages);
        QCOMPARE(ids(store.log()), ids(saved.log));
        // The store keeps all 700 entries in memory, while the rewritten file drops the first 200
        // and holds the newest 500.
        QCOMPARE(ids(onDisk().log), ids(saved.log.sliced(200)));
    }

    void fileKeepsTheNewest500LogEntries_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("500, all of them") << 500;
        QTest::newRow("501, the oldest left out") << 501;
        QTest::newRow("700, entries 201 to 700") << 700;
    }

    void fileKeepsTheNewest500LogEntries()
    {
        QFETCH(int, count);
        const auto log = Sample::log(count);
        // For 501 entries this is sliced(1), which leaves out just the oldest; for 500 it is
        // sliced(0), which keeps them all.
        const auto newest = ids(log.sliced(std::max(0, count - 500)));
        {
            // The inner scope destroys this store before the next one starts. While it lives it
            // still holds every entry, and only the restart is down to what the file kept.
            PlanStore store(folder());
            store.setLog(log);
            QCOMPARE(store.log().size(), count);
            QCOMPARE(ids(onDisk().log), newest);
        }
        PlanStore restarted(folder());
        QCOMPARE(ids(restarted.log()), newest);
    }

    void unreadableFileIsSetAsideAndSurvives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind"); // of what stands at "plan.json"
        const QString file = QStringLiteral("file");
        QTest::newRow("invalid JSON") << QByteArray(R"({"messages":[{"id":)") << file;
        QTest::newRow("another shape") << QByteArray(R"({"messages":{},"log":[]})") << file;
        QTest::newRow("empty") << QByteArray() << file;
        QTest::newRow("a folder by that name") << QByteArray("kept") << QStringLiteral("folder");
        // Reading one would wait for a writer forever.
        QTest::newRow("a named pipe") << QByteArray() << QStringLiteral("pipe");
    }

    void unreadableFileIsSetAsideAndSurvives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        const bool folderInstead = kind == QStringLiteral("folder");
        // For the "folder" kind, this creates a folder at the very path where the plan file
        // belongs.
        QDir().mkpath(folderInstead ? plan() : folder());
        if (kind == QStringLiteral("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(plan()).constData(), 0600), 0);
        else
            put(folderInstead ? plan() + QStringLiteral("/inside") : plan(), bytes);
        // The pipe is judged by its type alone, because opening it to read would block. For a
        // file, isFile() is needed as well: contents() gives empty bytes for a missing file, which
        // would match the "empty" row.
        const auto holdsTheOriginal = [&](const QString& path) {
            const QFileInfo info(path);
            if (folderInstead)
                return contents(path + QStringLiteral("/inside")) == bytes;
            if (kind == QStringLiteral("pipe"))
                return info.exists() && !info.isFile() && !info.isDir();
            return info.isFile() && contents(path) == bytes;
        };
        const auto messages = Sample::messages(3);
        QString aside;
        {
            PlanStore store(folder());
            QVERIFY(store.messages().isEmpty());
            QVERIFY(store.log().isEmpty());
            // Moved aside at once, under the name the store gives.
            const QStringList loaded = names(folder());
            QCOMPARE(loaded.size(), 1);
            aside = loaded.first();
            QCOMPARE(QFileInfo(*store.unreadableKeptAs()).fileName(), aside);

            store.setMessages(messages);
            const QStringList after = names(folder());
            // "plan.json" sorts first because it is a prefix of the other name.
            QCOMPARE(after, (QStringList{planName, aside}));
            QVERIFY2(QRegularExpression(QStringLiteral(R"(^plan\.json\.unreadable-\d{8}T\d{6}Z$)"))
                         .match(aside)
                         .hasMatch(),
                     qPrintable(aside));
            QVERIFY(holdsTheOriginal(folder() + u'/' + aside));
            QCOMPARE(onDisk().messages, messages);

            // A further save must neither move the original again nor add another file.
            store.setLog(Sample::log(2));
            QCOMPARE(names(folder()), after);
        }
        PlanStore restarted(folder());
        QCOMPARE(restarted.messages(), messages);
        QVERIFY(holdsTheOriginal(folder() + u'/' + aside));
        // By now "plan.json" is valid, so the restart sets nothing aside and the folder still has
        // two entries.
        QCOMPARE(names(folder()).size(), 2);
    }

    // Only an old leftover of our own is removed: a fresh one may be a write in flight (another
    // instance's, or another computer's in a synced folder).
    void leftoversOfAnInterruptedSaveAreRemovedAtStart()
    {
        putPlan({Sample::messages(1), {}});
        // Listed in the order that names() returns. The entry with nothing after "saving-" and the
        // one starting with "notes" are old too, yet must stay, so age alone is not enough for
        // removal: the name has to fit as well.
        const QStringList kept{QStringLiteral("notes.saving-123456"), planName,
                               QStringLiteral("plan.json.saving-"),
                               QStringLiteral("plan.json.saving-Fresh1"),
                               QStringLiteral("plan.json.unreadable-20250101T000000Z")};
        const QString old = QStringLiteral("plan.json.saving-Ab12Cd");
        for (const QString& name : kept + QStringList{old}) {
            // Writing "x" here would destroy the valid plan that putPlan() has just made.
            if (name == planName)
                continue;
            put(folder() + u'/' + name, "x");
            if (name != u"plan.json.saving-Fresh1"_qs)
                age(folder() + u'/' + name);
        }
        PlanStore store(folder());
        QCOMPARE(names(folder()), kept);
    }

    void aPlanThatCannotBeEncodedLeavesTheFileAlone()
    {
        PlanStore store(folder());
        const auto messages = Sample::messages(3);
        store.setMessages(messages);
        const QByteArray before = contents(plan());

        auto broken = messages;
        // JSON has no number for NaN, so this one value makes the whole plan impossible to encode.
        broken[1].start = Instant{std::nan("")};
        store.setMessages(broken);
        QCOMPARE(contents(plan()), before);
        // Memory takes the new list even though the save failed. NaN is not equal to itself, so
        // comparing the lists would fail, and isnan() is used instead.
        QVERIFY(std::isnan(store.messages()[1].start.sinceReference));

        // One failed save must not block later ones: the next plan that can be encoded is written
        // again.
        store.setMessages(messages);
        QCOMPARE(onDisk().messages, messages);
    }

    void aFullDiskLeavesTheOldFileAsItWas()
    {
        SmallDisk disk(folder());
        if (!disk.mounted())
            QSKIP(
                qPrintable(QStringLiteral("Mounting a small tmpfs was refused (%1); the full-disk "
                                          "case needs root or CAP_SYS_ADMIN.")
                               .arg(disk.error())));
        PlanStore store(folder());
        store.setMessages(Sample::messages(20));
        const QByteArray before = contents(plan());
        const QString filler = folder() + QStringLiteral("/filler");
        // Room for part of the next file: the first write comes back short.
        QVERIFY(SmallDisk::fill(filler, 16 * 1024));

        // Attached after the first successful save, so it counts only the changes from here on.
        QSignalSpy problems(&store, &PlanStore::saveProblemChanged);
        const auto messages = Sample::messages(400);
        store.setMessages(messages);
        QCOMPARE(contents(plan()), before);
        // The failed save must also clear away its own temporary file, which would otherwise take
        // up space on the full disk.
        QCOMPARE(names(folder()), (QStringList{QStringLiteral("filler"), planName}));
        QCOMPARE(store.messages(), messages);
        // The failure is known, with its reason, and heard of once while it lasts.
        QCOMPARE(store.saveProblem(), u"could not write: No space left on device"_qs);
        store.setLog(Sample::log(50));
        QCOMPARE(contents(plan()), before);
        // The second save fails for the same reason, so the problem has not changed and no second
        // signal is due.
        QCOMPARE(problems.count(), 1);

        QVERIFY(QFile::remove(filler));
        const auto log = Sample::log(60);
        // Only the log is assigned, yet the 400 messages that could not be written before must
        // arrive too, since each save writes the whole plan.
        store.setLog(log);
        QCOMPARE(onDisk().messages, messages);
        QCOMPARE(ids(onDisk().log), ids(log));
        QCOMPARE(store.saveProblem(), std::nullopt);
        // The second signal reports that the problem is gone.
        QCOMPARE(problems.count(), 2);
    }

    // Two messages with one id (a hand-edited or merged file): the later one gets a fresh id at
    // load, and nothing else in the file changes.
    void aRepeatedIdIsRenewedAtLoad()
    {
        auto messages = Sample::messages(4);
        // The ids now run A, B, A, A. The first A and B must survive, and the last two messages
        // must each get a new id of their own.
        messages[2].id = messages[0].id;
        messages[3].id = messages[0].id;
        const auto log = Sample::log(2);
        putPlan({messages, log});

        PlanStore store(folder());
        const auto loaded = store.messages();
        QCOMPARE(loaded.size(), 4);
        QCOMPARE(loaded[0].id, messages[0].id);
        const QList<QUuid> loadedIds = ids(loaded);
        QCOMPARE(QSet<QUuid>(loadedIds.begin(), loadedIds.end()).size(), 4);
        for (int i = 0; i < 4; ++i) {
            PlannedMessage expected = messages[i];
            // Taking over the loaded id leaves every other field to be compared with the original.
            expected.id = loaded[i].id;
            QCOMPARE(loaded[i], expected);
        }
        // The fresh ids must be saved at load, or each start would hand out different ones.
        QCOMPARE(onDisk().messages, loaded);
        QCOMPARE(ids(onDisk().log), ids(log));
    }

    // An unreadable plan is moved aside at load, so that the name the window gives at once is
    // the file's; saves leave it where it is.
    void theUnreadableFileIsMovedAtLoad()
    {
        QDir().mkpath(folder());
        put(plan(), "{not json");
        PlanStore store(folder());
        // Attached after the move has happened in the constructor, so the final count of 0 shows
        // that later saves do not change the name.
        QSignalSpy moved(&store, &PlanStore::unreadableKeptAsChanged);
        QVERIFY(store.unreadableKeptAs());
        const QString keptAs = *store.unreadableKeptAs();
        QCOMPARE(QFileInfo(keptAs).absolutePath(), QFileInfo(plan()).absolutePath());
        QVERIFY(QFileInfo(keptAs).fileName().startsWith(u"plan.json.unreadable-"_qs));
        QCOMPARE(contents(keptAs), QByteArray("{not json"));
        QVERIFY(!QFileInfo::exists(plan()));
        store.setMessages(Sample::messages(1));
        QCOMPARE(contents(keptAs), QByteArray("{not json"));
        QCOMPARE(store.unreadableKeptAs(), keptAs);
        QCOMPARE(moved.count(), 0);
    }

    // A crash can land anywhere in a save. What is left must always be a whole plan, and the
    // next start must clear away the temporary file.
    void killedWhileSavingLeavesNoTornFile()
    {
        // In memory where the machine offers it: a kill leaves the same page cache either way, and
        // without waits for the disk the trials are quick and land in every step of a save.
        QTemporaryDir memory(QStringLiteral("/dev/shm/quillon-vanta-test-XXXXXX"));
        // The local `folder` and `plan` hide the member functions of the same names, hence
        // this->folder() for the fallback.
        const QString folder = memory.isValid() ? memory.path() : this->folder();
        const QString plan = folder + u'/' + planName;
        // The sizes differ so that the number of messages alone tells which whole plan was loaded,
        // and neither can be mistaken for an empty start.
        const QList<PlannedMessage> plans[] = {Sample::messages(5), Sample::messages(30)};
        PlanStore saver(folder);
        // The fixed seed repeats the same save counts in each run; the exact moment of each kill
        // still varies.
        std::mt19937 random(7);
        for (int trial = 0; trial < 300; ++trial) {
            SavingChild child(saver, plans);
            // Waits for 0, 1 or 2 finished saves, so the kill falls around the first, second or
            // third.
            QVERIFY2(child.awaitSaves(int(random() % 3)), "the child stopped saving");
            QVERIFY2(child.kill(), "the child was not killed");

            // A torn file would not load, and the store would start empty.
            const bool saved = QFileInfo::exists(plan);
            // Left long ago, as far as the next start can tell.
            for (const QString& name : QDir(folder).entryList({planName + u".saving-*"_qs}))
                age(folder + u'/' + name);
            PlanStore restarted(folder);
            const auto count = restarted.messages().size();
            // Without a file before the restart, an empty store is right, because the kill came
            // before the first rename. Once a file exists, only 5 or 30 messages will do.
            QVERIFY2(!saved || count == 5 || count == 30,
                     qPrintable(QStringLiteral("torn file in trial %1").arg(trial)));
            const QStringList left = names(folder);
            QVERIFY2(left.isEmpty() || left == QStringList{planName}, qPrintable(left.join(u' ')));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlanStore)
#include "test_planstore.moc"
