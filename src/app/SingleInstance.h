#pragma once

#include <memory>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running app per data folder: a second planner over the same plan file would send twice
// and lose edits. The first start holds a lock file and listens on a local socket; a later start
// finds the lock taken, asks the first to show its window (or to open it on a new message), and
// exits.
//
// The lock lives in the user's runtime folder, keyed by the data folder's canonical path, so it
// can be taken even when the data folder is read-only or its disk is full; the data folder holds
// it only where there is no runtime folder. Where no lock can be made at all, an instance that
// answers on the socket is the sign of a running one.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // What a later start asks of the running instance.
    enum class Request { show, newMessage };

    // `folder` is the data folder the store will use (DataFolder::resolve()).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process may run the planner; false when another instance holds the plan.
    bool claim();
    // Passes the request to the running instance; false when it could not be reached.
    bool handOver(Request request = Request::show);

    // The local socket the instance over `folder` listens on.
    static QString socketName(const QString& folder);

Q_SIGNALS:
    void showRequested();
    void newMessageRequested();

private:
    // Where the lock may live, best first.
    QStringList lockPaths() const;
    // Whether a running instance accepts a connection at once.
    bool answers() const;
    void listen();
    void accept();

    QString m_folder;
    QString m_key;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
