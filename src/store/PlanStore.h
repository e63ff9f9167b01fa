#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"

#include <optional>
#include <QList>
#include <QObject>
#include <QString>

// The whole persistent state: the planned messages and the history log, kept in step with one
// file, "plan.json". There is no save operation: every assignment of either list rewrites the
// whole file at once, durably, and observers hear of it before and after.
//
// The file keeps the newest 500 log entries; the in-memory log is not trimmed during a run.
// A plan file that exists but cannot be read or decoded is set aside, never overwritten.
class PlanStore : public QObject {
    Q_OBJECT

public:
    static constexpr int logLimit = 500;

    // Without a folder the data folder is QVN_DATA_DIR, else $XDG_DATA_HOME/QuillonVanta.
    explicit PlanStore(std::optional<QString> folder = std::nullopt, QObject* parent = nullptr);

    const QList<PlannedMessage>& messages() const { return m_messages; }
    void setMessages(QList<PlannedMessage> messages);

    const QList<LogEntry>& log() const { return m_log; }
    void setLog(QList<LogEntry> log);

    // The location of "plan.json".
    QString url() const { return m_url; }

Q_SIGNALS:
    // "AboutToChange" comes before the new value is visible; "Changed" once it is in place and
    // the save is done.
    void messagesAboutToChange();
    void messagesChanged();
    void logAboutToChange();
    void logChanged();

private:
    void load();
    // Moves an unreadable plan file aside; false while it is still in the way.
    bool setAside();
    void save();

    QList<PlannedMessage> m_messages;
    QList<LogEntry> m_log;
    QString m_url;
    // The encoded plan, its capacity kept from one save to the next.
    QByteArray m_bytes;
    // The file at m_url exists but could not be read or decoded, and is not yet set aside.
    bool m_unreadable = false;
};
