#include "app/SingleInstance.h"
#include "store/DataFolder.h"
#include "support/PlanFiles.h"
#include "support/SmallDisk.h"

#include <cerrno>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

using Support::SmallDisk;
using Claim = SingleInstance::Claim;

namespace {

bool answers(const QString& folder)
{
    return SingleInstance::reachable(folder);
}

QStringList locksIn(const QString& folder)
{
    return QDir(folder).entryList({u"*.lock"_qs}, QDir::Files);
}

// The same folder at a second path, as `mount --bind` makes it.
class BindMount {
public:
    BindMount(const QString& from, const QString& to) : m_to(QFile::encodeName(to))
    {
        QDir().mkpath(to);
        m_mounted = ::mount(QFile::encodeName(from).constData(), m_to.constData(), nullptr, MS_BIND,
                            nullptr) == 0;
        m_error = errno;
    }
    ~BindMount()
    {
        if (m_mounted)
            ::umount2(m_to.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return qt_error_string(m_error); }

private:
    QByteArray m_to;
    bool m_mounted = false;
    int m_error = 0;
};

// Two starts of the real app over one plan, each in its own environment and working folder.
struct Starts {
    QProcessEnvironment first;
    QProcessEnvironment second;
    // The data folder as the first start names it.
    QString data;
    // Why the environment cannot be made here; empty when it can.
    QString skip;
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<BindMount> bind;

    void prepare(QProcess& one, QProcess& two, const QTemporaryDir& root) const
    {
        for (QProcess* app : {&one, &two}) {
            const QString folder = root.filePath(app == &one ? u"one"_qs : u"two"_qs);
            QDir().mkpath(folder);
            app->setWorkingDirectory(folder);
            app->setProcessEnvironment(app == &one ? first : second);
        }
    }
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test has a runtime folder of its own, as a login session does.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(runtime());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }

    void secondHandsOverToFirst()
    {
        const QString data = m_root->filePath(u"data"_qs);
        SingleInstance first(data);
        QCOMPARE(first.claim(), Claim::run);
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        QSignalSpy newMessage(&first, &SingleInstance::newMessageRequested);

        SingleInstance second(data);
        QCOMPARE(second.claim(), Claim::anotherRuns);
        QVERIFY(second.handOver());
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(second.handOver(SingleInstance::Request::newMessage));
        QTRY_COMPARE(newMessage.count(), 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().front().toString(), QString());

        // The launcher's activation token travels with the request (Wayland lets the first
        // window forward only with it); one that cannot travel whole leaves the request plain.
        QVERIFY(second.handOver(SingleInstance::Request::show, u"gnome-shell/42_7:0x1f"_qs));
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(shown.last().front().toString(), u"gnome-shell/42_7:0x1f"_qs);
        QVERIFY(second.handOver(SingleInstance::Request::newMessage, u"two words"_qs));
        QTRY_COMPARE(newMessage.count(), 2);
        QCOMPARE(newMessage.last().front().toString(), QString());
        QVERIFY(second.handOver(SingleInstance::Request::show, QString(600, u'x')));
        QTRY_COMPARE(shown.count(), 3);
        QCOMPARE(shown.last().front().toString(), QString());

        // The same folder reached through a link is the same plan.
        QVERIFY(QFile::link(data, m_root->filePath(u"link"_qs)));
        SingleInstance throughLink(m_root->filePath(u"link"_qs));
        QCOMPARE(throughLink.claim(), Claim::anotherRuns);

        // Another data folder is another plan: it runs on its own.
        SingleInstance elsewhere(m_root->filePath(u"other"_qs));
        QCOMPARE(elsewhere.claim(), Claim::run);
    }

    // Every lock a start can reach is taken: the data folder's own, and the runtime folder's,
    // named after the folder's device and inode rather than a path that another start may not
    // share.
    void everyReachableLockIsTaken()
    {
        const QString data = m_root->filePath(u"data"_qs);
        {
            SingleInstance running(data);
            QCOMPARE(running.claim(), Claim::run);
            QCOMPARE(locksIn(runtime()),
                     QStringList{u"quillon-vanta-%1.lock"_qs.arg(SingleInstance::keyOf(data))});
            QCOMPARE(locksIn(data), QStringList{u"instance.lock"_qs});
        }
        QVERIFY(locksIn(runtime()).isEmpty());
        QVERIFY(locksIn(data).isEmpty());

        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance running(data);
        QCOMPARE(running.claim(), Claim::run);
        QCOMPARE(locksIn(data), QStringList{u"instance.lock"_qs});
    }

    // A folder is named by what it is, not by the path that reached it.
    void theKeyFollowsTheFolderNotItsPath()
    {
        const QString data = m_root->filePath(u"data"_qs);
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::link(data, m_root->filePath(u"link"_qs)));
        const QString key = SingleInstance::keyOf(data);
        QCOMPARE(SingleInstance::keyOf(m_root->filePath(u"link"_qs)), key);
        QCOMPARE(SingleInstance::keyOf(data + u"/../data"_qs), key);
        // Another folder is another plan.
        QVERIFY(QDir().mkpath(m_root->filePath(u"other"_qs)));
        QVERIFY(SingleInstance::keyOf(m_root->filePath(u"other"_qs)) != key);
    }

    // A lock left by a process that died does not keep the app from starting.
    void staleLockIsTakenOver()
    {
        const QString data = m_root->filePath(u"data"_qs);
        QString path;
        QByteArrayList lines;
        {
            SingleInstance held(data);
            QCOMPARE(held.claim(), Claim::run);
            path = QDir(runtime()).filePath(locksIn(runtime()).constFirst());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            lines = file.readAll().split('\n');
        }
        QProcess gone;
        gone.start(u"/bin/true"_qs, {});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // A lock as a real holder writes it, with the holder's process id replaced.
        lines[0] = QByteArray::number(pid);
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lines.join('\n'));
        lock.close();
        SingleInstance next(data);
        QCOMPARE(next.claim(), Claim::run);
    }

    // The real app started twice, from two working folders and often in two environments (a
    // login session and cron, two runtime folders, one folder through a bind mount), each one
    // where the lock once failed: the second start shows the first one's window and exits, so
    // one planner runs.
    void theAppRunsOncePerPlan_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::newRow("relative XDG_DATA_HOME") << u"relative-xdg"_qs;
        QTest::newRow("empty QVN_DATA_DIR") << u"empty-qvn"_qs;
        QTest::newRow("a runtime folder, then none") << u"runtime-then-none"_qs;
        QTest::newRow("two runtime folders") << u"two-runtimes"_qs;
        QTest::newRow("two runtime folders, read-only data folder") << u"two-runtimes-ro"_qs;
        QTest::newRow("one folder through a bind mount") << u"bind-mount"_qs;
        QTest::newRow("read-only data folder") << u"read-only"_qs;
        QTest::newRow("full disk under the data folder") << u"full"_qs;
        QTest::newRow("read-only data folder, no runtime folder") << u"no-lock"_qs;
        QTest::newRow("no lock, two temporary folders") << u"no-lock-two-tmp"_qs;
    }

    void theAppRunsOncePerPlan()
    {
        QFETCH(QString, environment);
        Starts starts = startsIn(environment);
        if (!starts.skip.isEmpty())
            QSKIP(qPrintable(starts.skip));

        QProcess first;
        QProcess second;
        starts.prepare(first, second, *m_root);
        first.start(QStringLiteral(QV_APP_BINARY), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(answers(starts.data), 30000);

        second.start(QStringLiteral(QV_APP_BINARY), {});
        QVERIFY2(second.waitForFinished(15000), "the second start runs a planner of its own");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        // The first one is still the one a later start reaches.
        QVERIFY(answers(starts.data));
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }

    // Two starts at the same moment, where only the socket can decide and where a start has no
    // runtime folder: exactly one runs, the other hands over to it.
    void simultaneousStartsRunOnePlanner_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::newRow("no lock at all") << u"no-lock"_qs;
        QTest::newRow("a runtime folder and none") << u"runtime-then-none"_qs;
    }

    void simultaneousStartsRunOnePlanner()
    {
        QFETCH(QString, environment);
        Starts starts = startsIn(environment);
        if (!starts.skip.isEmpty())
            QSKIP(qPrintable(starts.skip));
        // A race is lost now and then: several trials.
        for (int trial = 0; trial < 8; ++trial) {
            QProcess first;
            QProcess second;
            starts.prepare(first, second, *m_root);
            first.start(QStringLiteral(QV_APP_BINARY), {});
            second.start(QStringLiteral(QV_APP_BINARY), {});
            QVERIFY(first.waitForStarted() && second.waitForStarted());
            const auto ended = [&] {
                return int(first.state() == QProcess::NotRunning) +
                       int(second.state() == QProcess::NotRunning);
            };
            QTRY_VERIFY2_WITH_TIMEOUT(ended() == 1, qPrintable(u"trial %1"_qs.arg(trial)), 30000);
            QProcess& running = first.state() == QProcess::Running ? first : second;
            QProcess& handedOver = &running == &first ? second : first;
            QCOMPARE(handedOver.exitCode(), 0);
            QVERIFY(answers(starts.data));
            running.terminate();
            QVERIFY(running.waitForFinished(30000));
        }
    }

    // --new-message (the desktop entry's action) opens the window on a new, paused message:
    // in the app that runs already, or in the one it starts.
    void newMessageFromTheCommandLine_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("app running") << true;
        QTest::newRow("first start") << false;
    }

    void newMessageFromTheCommandLine()
    {
        QFETCH(bool, running);
        const QString data = m_root->filePath(u"data"_qs);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        variables.insert(u"XDG_RUNTIME_DIR"_qs, runtime());
        variables.insert(u"QVN_DATA_DIR"_qs, data);
        QProcess first;
        QProcess second;
        first.setProcessEnvironment(variables);
        second.setProcessEnvironment(variables);

        first.start(QStringLiteral(QV_APP_BINARY), running ? QStringList() : newMessageArgument);
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(answers(data), 30000);
        if (running) {
            second.start(QStringLiteral(QV_APP_BINARY), newMessageArgument);
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitCode(), 0);
        }
        std::optional<PlanFile::Saved> plan;
        QTRY_VERIFY_WITH_TIMEOUT((plan = Support::readPlan(data)) && plan->messages.size() == 1,
                                 30000);
        QCOMPARE(plan->messages[0].title, u"New message"_qs);
        QVERIFY(plan->messages[0].paused);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }

private:
    const QStringList newMessageArgument{u"--new-message"_qs};

    QString runtime() const { return m_root->filePath(u"runtime"_qs); }

    Starts startsIn(const QString& environment) const
    {
        Starts s;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        variables.insert(u"HOME"_qs, m_root->filePath(u"home"_qs));
        variables.insert(u"XDG_RUNTIME_DIR"_qs, runtime());
        variables.remove(u"QVN_DATA_DIR"_qs);
        variables.remove(u"XDG_DATA_HOME"_qs);
        s.data = m_root->filePath(u"home/.local/share/QuillonVanta"_qs);
        const bool onDisk = environment == u"two-runtimes-ro"_qs ||
                            environment == u"read-only"_qs || environment == u"full"_qs ||
                            environment.startsWith(u"no-lock"_qs);
        if (environment == u"relative-xdg"_qs) {
            variables.insert(u"XDG_DATA_HOME"_qs, u"share"_qs);
        } else if (environment == u"empty-qvn"_qs) {
            variables.insert(u"QVN_DATA_DIR"_qs, QString());
        } else if (onDisk) {
            s.data = m_root->filePath(u"disk"_qs);
            const bool readOnly = environment != u"full"_qs;
            s.disk = std::make_unique<SmallDisk>(s.data, readOnly ? SmallDisk::Access::readOnly
                                                                  : SmallDisk::Access::writable);
            if (!s.disk->mounted())
                s.skip = u"Mounting a tmpfs was refused (%1); needs root."_qs.arg(s.disk->error());
            else if (!readOnly && !SmallDisk::fill(s.data + u"/filler"_qs, 0))
                s.skip = u"The disk could not be filled."_qs;
            variables.insert(u"QVN_DATA_DIR"_qs, s.data);
            if (environment.startsWith(u"no-lock"_qs))
                variables.remove(u"XDG_RUNTIME_DIR"_qs);
        } else {
            variables.insert(u"QVN_DATA_DIR"_qs, s.data);
        }
        s.first = variables;
        s.second = variables;

        if (environment == u"runtime-then-none"_qs) {
            s.second.remove(u"XDG_RUNTIME_DIR"_qs);
        } else if (environment.startsWith(u"two-runtimes"_qs)) {
            const QString other = m_root->filePath(u"runtime-2"_qs);
            QDir().mkpath(other);
            s.second.insert(u"XDG_RUNTIME_DIR"_qs, other);
        } else if (environment == u"bind-mount"_qs) {
            QDir().mkpath(s.data);
            const QString alias = m_root->filePath(u"alias"_qs);
            s.bind = std::make_unique<BindMount>(s.data, alias);
            if (!s.bind->mounted())
                s.skip = u"Bind mounting was refused (%1); needs root."_qs.arg(s.bind->error());
            s.second.insert(u"QVN_DATA_DIR"_qs, alias);
        } else if (environment == u"no-lock-two-tmp"_qs) {
            for (auto [start, name] :
                 {std::pair{&s.first, u"tmp-1"_qs}, std::pair{&s.second, u"tmp-2"_qs}}) {
                QDir().mkpath(m_root->filePath(name));
                start->insert(u"TMPDIR"_qs, m_root->filePath(name));
            }
        }
        return s;
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
