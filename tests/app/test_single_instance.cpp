#include "app/SingleInstance.h"
#include "store/DataFolder.h"
#include "support/PlanFiles.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Support::SmallDisk;

namespace {

bool answers(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(folder));
    return socket.waitForConnected(200);
}

QStringList locksIn(const QString& folder)
{
    return QDir(folder).entryList({u"*.lock"_qs}, QDir::Files);
}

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
        QVERIFY(first.claim());
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        QSignalSpy newMessage(&first, &SingleInstance::newMessageRequested);

        SingleInstance second(data);
        QVERIFY(!second.claim());
        QVERIFY(second.handOver());
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(second.handOver(SingleInstance::Request::newMessage));
        QTRY_COMPARE(newMessage.count(), 1);
        QCOMPARE(shown.count(), 1);

        // The same folder reached through a link is the same plan.
        QVERIFY(QFile::link(data, m_root->filePath(u"link"_qs)));
        SingleInstance throughLink(m_root->filePath(u"link"_qs));
        QVERIFY(!throughLink.claim());

        // Another data folder is another plan: it runs on its own.
        SingleInstance elsewhere(m_root->filePath(u"other"_qs));
        QVERIFY(elsewhere.claim());
    }

    // The lock is taken in the runtime folder, where it can be even when the data folder
    // cannot hold a file; without a runtime folder the data folder holds it.
    void theLockLivesInTheRuntimeFolder()
    {
        const QString data = m_root->filePath(u"data"_qs);
        {
            SingleInstance running(data);
            QVERIFY(running.claim());
            QCOMPARE(locksIn(runtime()).size(), 1);
            QVERIFY(locksIn(data).isEmpty());
        }
        QVERIFY(locksIn(runtime()).isEmpty());

        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance running(data);
        QVERIFY(running.claim());
        QCOMPARE(locksIn(data), QStringList{u"instance.lock"_qs});
    }

    // A lock left by a process that died does not keep the app from starting.
    void staleLockIsTakenOver()
    {
        const QString data = m_root->filePath(u"data"_qs);
        QString path;
        QByteArrayList lines;
        {
            SingleInstance held(data);
            QVERIFY(held.claim());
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
        QVERIFY(next.claim());
    }

    // The real app started twice, from two working folders, under environments where the lock
    // once failed: the second start shows the first one's window and exits, so one planner runs.
    void theAppRunsOncePerPlan_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::newRow("relative XDG_DATA_HOME") << u"relative-xdg"_qs;
        QTest::newRow("empty QVN_DATA_DIR") << u"empty-qvn"_qs;
        QTest::newRow("read-only data folder") << u"read-only"_qs;
        QTest::newRow("full disk under the data folder") << u"full"_qs;
        QTest::newRow("read-only data folder, no runtime folder") << u"no-lock"_qs;
    }

    void theAppRunsOncePerPlan()
    {
        QFETCH(QString, environment);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        variables.insert(u"HOME"_qs, m_root->filePath(u"home"_qs));
        variables.insert(u"XDG_RUNTIME_DIR"_qs, runtime());
        variables.remove(u"QVN_DATA_DIR"_qs);
        variables.remove(u"XDG_DATA_HOME"_qs);
        QString data = m_root->filePath(u"home/.local/share/QuillonVanta"_qs);
        std::unique_ptr<SmallDisk> disk;
        if (environment == u"relative-xdg"_qs) {
            variables.insert(u"XDG_DATA_HOME"_qs, u"share"_qs);
        } else if (environment == u"empty-qvn"_qs) {
            variables.insert(u"QVN_DATA_DIR"_qs, QString());
        } else {
            data = m_root->filePath(u"disk"_qs);
            const bool readOnly = environment != u"full"_qs;
            disk = std::make_unique<SmallDisk>(data, readOnly ? SmallDisk::Access::readOnly
                                                              : SmallDisk::Access::writable);
            if (!disk->mounted())
                QSKIP(qPrintable(
                    u"Mounting a tmpfs was refused (%1); needs root."_qs.arg(disk->error())));
            if (!readOnly)
                QVERIFY(SmallDisk::fill(data + u"/filler"_qs, 0));
            variables.insert(u"QVN_DATA_DIR"_qs, data);
            if (environment == u"no-lock"_qs)
                variables.remove(u"XDG_RUNTIME_DIR"_qs);
        }

        QProcess first;
        QProcess second;
        for (QProcess* app : {&first, &second}) {
            const QString workingFolder = m_root->filePath(app == &first ? u"one"_qs : u"two"_qs);
            QDir().mkpath(workingFolder);
            app->setWorkingDirectory(workingFolder);
            app->setProcessEnvironment(variables);
        }
        first.start(QStringLiteral(QV_APP_BINARY), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(answers(data), 30000);

        second.start(QStringLiteral(QV_APP_BINARY), {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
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

    std::unique_ptr<QTemporaryDir> m_root;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
