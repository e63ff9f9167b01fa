#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running app per data folder: a second planner over the same plan file would send twice
// and lose edits. The first start holds a lock file in the data folder and listens on a local
// socket; a later start finds the lock taken, asks the first to show its window, and exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The data folder the store will use: QVN_DATA_DIR, else $XDG_DATA_HOME/QuillonVanta.
    static QString dataFolder();

    // True when this process may run: it holds the lock, or the lock cannot be made at all (an
    // unwritable folder; the plan then lives in memory only and there is nothing to protect).
    bool claim();
    // Asks the running instance to show its window; false when it could not be reached.
    bool handOver();

Q_SIGNALS:
    void showRequested();

private:
    void listen();
    void accept();

    QString m_folder;
    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};
