#pragma once

#include "model/LogEntry.h"
#include "plan/SortKeyCache.h"
#include "platform/Platform.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class Attention;
class MainWindow;
class PlanUndo;
class Planner;
class Desktop;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The application: one planner for the life of the process and any number of windows over it.
// Closing the last window leaves the planner running (in the tray where the desktop has one),
// since messages go out only while the app runs; the first close says so in a notice.
//
// What needs the user reaches them as a notice: a send that failed ("Not sent: <title>", with
// its reason and a button that opens the window on the message) and an occurrence found missed.
// Entries logged in the same turn of the event loop (one tick) are told together, so a wake
// after a long sleep gives one notice for all the occurrences it missed; the entries of a WhatsApp
// send, written one recipient at a time, are told together once the send has ended.
class QuillonVantaApp : public QObject {
    Q_OBJECT

public:
    // Asks for notification permission, then creates the planner, which loads the plan and
    // starts its timer. `arguments` are applied to the first window that opens.
    QuillonVantaApp(Platform platform, const QStringList& arguments,
                    std::optional<QString> folder = std::nullopt, QObject* parent = nullptr);
    ~QuillonVantaApp() override;

    Planner& planner() { return *m_planner; }
    // Undo and redo over the plan, shared by every window.
    PlanUndo& undo() { return *m_undo; }

    // A new window, shown; the first one with the launch arguments applied.
    MainWindow* openWindow();
    // Brings a window forward, opening one when none is left (the tray, a second start).
    void showWindow();
    // The same, on a new message (the desktop entry's action).
    void newMessage();
    QList<MainWindow*> windows() const;

    // Shows a window on the message of that title, or on the history when none has it.
    void showMessage(const QString& title);

    // Whether a message's latest outcome failed or was missed (the tray icon's mark).
    bool needsAttention() const;
    // The tray's tooltip: the app, the next message that goes out and when, and what needs
    // attention.
    QString trayToolTip() const;

private:
    MainWindow* frontWindow();
    void setUpTray();
    void collectFailures();
    // Queues the notices of the failures collected, unless a send is still running.
    void scheduleFailureNotices();
    void postFailureNotices();
    void lastWindowClosed();
    void refreshTray();
    // Posts one notice when saves begin to fail.
    void noticeSaveProblem();

    // Members go in the reverse of this order. The planner writes a stopped send's entries, and
    // this object hears of them (the failures, the tray): all that reaches is declared before the
    // planner, and what observes the planner after it.
    QStringList m_arguments;
    // The tray's answers, refreshed at every change of the plan (each keystroke in the editor):
    // the next times come from a cache, and the flags from the attention object, which reads
    // only the log's new entries.
    mutable SortKeyCache m_trayKeys;
    // Whether the icon shown has the attention mark; the icons are drawn, so only a change redraws.
    bool m_trayMarked = false;
    std::unique_ptr<QMenu> m_trayMenu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    bool m_saveProblemNoticed = false;
    // How much of the log has been looked at for failures.
    qsizetype m_logSeen = 0;
    QList<LogEntry> m_failures;
    bool m_noticesQueued = false;
    bool m_closeNoticed = false;
    std::unique_ptr<Planner> m_planner;
    std::unique_ptr<PlanUndo> m_undo;
    std::unique_ptr<Attention> m_attention;
    QList<QPointer<MainWindow>> m_windows;
};
