#pragma once

#include <memory>
#include <optional>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <vector>

class QLocalServer;

// One running app per data folder: a second planner over the same plan file would send twice
// and lose edits. Two starts may see different environments (a login session and cron, two
// runtime folders, one folder through a bind mount), so a start takes every lock it can reach
// for the folder, in one order:
//  - the data folder's own lock file, whenever the folder can hold one;
//  - a lock file in the user's runtime folder, keyed by the data folder's device and inode,
//    which holds even when the data folder is read-only or full;
//  - last, a socket in the kernel's abstract namespace under the same key. Binding it is atomic
//    and it goes with its process, so it is the lock wherever no file can be, and it is where a
//    later start reaches the running one.
// Any of them taken by another process means another instance holds the plan: the later start
// asks it to show its window (or to open it on a new message) and exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // What a later start asks of the running instance.
    enum class Request { show, newMessage };
    enum class Claim {
        // Every reachable lock is held and the socket listens: this process runs the planner.
        run,
        // Another instance holds the plan: hand over to it.
        anotherRuns,
        // Nothing could tell whether another instance runs (problem() says why): running a
        // planner could send twice, so the app must not.
        unsure,
    };
    Q_ENUM(Claim)

    // `folder` is the data folder the store will use (DataFolder::resolve()).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Why the claim was unsure.
    const std::optional<QString>& problem() const { return m_problem; }
    // Passes the request to the running instance; false when it could not be reached. The
    // launcher's activation token (XDG_ACTIVATION_TOKEN on Wayland), when given, goes with it:
    // a Wayland compositor lets the running instance's window to the front only with it.
    bool handOver(Request request = Request::show, const QString& activationToken = {});

    // Whether an instance over `folder` accepts a connection.
    static bool reachable(const QString& folder);
    // What identifies the folder to every start, whatever path reaches it: its device and inode
    // while it exists.
    static QString keyOf(const QString& folder);

Q_SIGNALS:
    // `activationToken`: the later start's, empty when its launcher gave none.
    void showRequested(const QString& activationToken);
    void newMessageRequested(const QString& activationToken);

private:
    // Where lock files may live, in the order every start takes them.
    QStringList lockPaths() const;
    // False when another process holds one of them.
    bool lockAll();
    Claim listen();
    void release();
    void accept();
    void request(const QByteArray& line);

    QString m_folder;
    QString m_key;
    std::vector<std::unique_ptr<QLockFile>> m_locks;
    QLocalServer* m_server = nullptr;
    std::optional<QString> m_problem;
};
