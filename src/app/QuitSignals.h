#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, the service manager stopping the app's scope, a
// shutdown, Ctrl+C) into the orderly quit that File > Quit takes, so that a send in progress
// stops and its entries are written. The handler only writes the signal's number to a pipe; the
// event loop reads it and asks the application to quit. One instance per process; the signals'
// earlier handling comes back when it goes.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then end the process as
    // they did before.
    bool installed() const { return m_installed; }

Q_SIGNALS:
    // Emitted on the GUI thread for each signal that arrived, before the quit is asked for.
    void received(int signal);

private:
    void readPipe();

    bool m_installed = false;
    QSocketNotifier* m_notifier = nullptr;
};
