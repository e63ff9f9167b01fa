#pragma once

#include "model/LogEntry.h"
#include "model/PlannedMessage.h"

#include <QHash>
#include <QObject>
#include <QSet>

class PlanStore;

// Which planned messages need the user: those whose latest outcome in the history failed or was
// missed, until a later outcome succeeds or the user acts on it (Send now, or Dismiss in the
// editor). One per plan, shared by the tray and every window, so that they all agree. The history
// names a message by its title, so that is how outcomes are matched to messages.
class Attention : public QObject {
    Q_OBJECT

public:
    explicit Attention(const PlanStore& store, QObject* parent = nullptr);

    // The failure the message is flagged for; null when it needs nothing.
    const LogEntry* flag(const QString& title) const;
    // Whether any of the messages is flagged.
    bool any(const QList<PlannedMessage>& messages) const;
    // The user has acted on the message's failure: it needs no more attention.
    void acknowledge(const QString& title);

Q_SIGNALS:
    void changed();

private:
    void readLog();

    const PlanStore& m_store;
    // How much of the log has been read.
    qsizetype m_read = 0;
    // The latest entry of each title, where it is a failure.
    QHash<QString, LogEntry> m_failures;
    QSet<QUuid> m_acknowledged;
};
