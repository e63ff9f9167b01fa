#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The real app on the session's compositor (never offscreen, Qt's Wayland plugin), over a plan
// of one message; by default without a window of its own, so that it takes no window from the
// front.
class WaylandAppRun {
public:
    ~WaylandAppRun();

    // `arguments`: none opens the window.
    bool start(const PlannedMessage& message, const QString& webAddress,
               const QStringList& arguments = {QStringLiteral("--background")});

    // Decoded in place: a store here would rewrite the file under the app.
    QList<LogEntry> history() const;
    bool running() const { return m_app.state() == QProcess::Running; }
    qint32 pid() const { return qint32(m_app.processId()); }
    // Once it ended: 0 after an orderly quit.
    int exitCode() const { return m_app.exitCode(); }

private:
    QTemporaryDir m_data;
    QProcess m_app;
};
