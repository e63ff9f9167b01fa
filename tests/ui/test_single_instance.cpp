#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondHandsOverToFirst()
    {
        QTemporaryDir folder;
        const QString data = folder.filePath(u"data"_qs);
        SingleInstance first(data);
        QVERIFY(first.claim());
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        SingleInstance second(data);
        QVERIFY(!second.claim());
        QVERIFY(second.handOver());
        QTRY_COMPARE(shown.count(), 1);

        // Another data folder is another plan: it runs on its own.
        SingleInstance elsewhere(folder.filePath(u"other"_qs));
        QVERIFY(elsewhere.claim());
    }

    // The real app, started while this test holds the folder, shows the running window and
    // exits instead of running a second planner.
    void appStartsOnlyOnce()
    {
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        QVERIFY(running.claim());
        QSignalSpy shown(&running, &SingleInstance::showRequested);

        QProcess app;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QVN_DATA_DIR"_qs, folder.path());
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(QV_APP_BINARY), {});
        QTRY_COMPARE_WITH_TIMEOUT(app.state(), QProcess::NotRunning, 20000);
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(u"plan.json"_qs)));
    }

    // A lock left by a process that died does not keep the app from starting.
    void staleLockIsTakenOver()
    {
        QTemporaryDir folder;
        QProcess gone;
        gone.start(u"/bin/true"_qs, {});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // A lock as a real holder writes it, with the holder's process id replaced.
        const QString path = QDir(folder.path()).filePath(u"instance.lock"_qs);
        QByteArrayList lines;
        {
            QLockFile held(path);
            QVERIFY(held.lock());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            lines = file.readAll().split('\n');
        }
        lines[0] = QByteArray::number(pid);
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lines.join('\n'));
        lock.close();
        SingleInstance next(folder.path());
        QVERIFY(next.claim());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
