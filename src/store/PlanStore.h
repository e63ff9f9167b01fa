#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"
#include "store/EncodingCache.h"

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

    // Without a folder, the one DataFolder::resolve names.
    explicit PlanStore(std::optional<QString> folder = std::nullopt, QObject* parent = nullptr);

    const QList<PlannedMessage>& messages() const { return m_messages; }
    void setMessages(QList<PlannedMessage> messages);

    const QList<LogEntry>& log() const { return m_log; }
    void setLog(QList<LogEntry> log);

    // The location of "plan.json".
    QString url() const { return m_url; }

    // Why the latest save failed ("could not write: No space left on device"); none once a save
    // succeeds. The lists in memory keep every change, and the next save writes them whole.
    const std::optional<QString>& saveProblem() const { return m_saveProblem; }
    // Where the plan file found unreadable at start is kept, never overwritten: moved aside at
    // load, or, while it cannot be moved, still in its place (saves fail until one moves it).
    // None when the plan was read, or there was none.
    const std::optional<QString>& unreadableKeptAs() const { return m_keptAs; }

Q_SIGNALS:
    // "AboutToChange" comes before the new value is visible; "Changed" once it is in place and
    // the save is done.
    void messagesAboutToChange();
    void messagesChanged();
    void logAboutToChange();
    void logChanged();
    // Saves began or stopped failing, or fail for another reason.
    void saveProblemChanged();
    // The unreadable plan file was moved (or is gone).
    void unreadableKeptAsChanged();

private:
    void load();
    // Moves an unreadable plan file aside; false while it is still in the way.
    bool setAside();
    void save();
    void setSaveProblem(std::optional<QString> problem);
    // Gives each message whose id repeats an earlier one's a fresh id.
    static void renewRepeatedIds(QList<PlannedMessage>& messages);

    QList<PlannedMessage> m_messages;
    QList<LogEntry> m_log;
    QString m_url;
    // The encoded plan, its capacity kept from one save to the next.
    QByteArray m_bytes;
    // Each message's form from the previous save: an edit encodes only what it changed.
    EncodingCache m_encodings;
    // The file at m_url exists but could not be read or decoded, and is not yet set aside.
    bool m_unreadable = false;
    std::optional<QString> m_keptAs;
    std::optional<QString> m_saveProblem;
};
