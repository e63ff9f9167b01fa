#pragma once

#include "model/Instant.h"

#include <optional>
#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QUuid>

class PlanStore;
class PlanUndo;

// What the window does to the plan's message list, each one assignment of the store and one
// undo step of its own name.
class MessageCommands {
    Q_DECLARE_TR_FUNCTIONS(MessageCommands)

public:
    MessageCommands(PlanStore& store, PlanUndo& undo) : m_store(store), m_undo(undo) {}

    // A paused, empty WhatsApp message "New message" to one person, starting at the first whole
    // minute ten minutes from `now`; its id.
    QUuid add(Instant now);
    // A copy: a new id, " (copy)" after the title, never sent, paused. None when there is no
    // such message.
    std::optional<QUuid> duplicate(const QUuid& id);
    // False when none of them needed the change.
    bool setPaused(const QList<QUuid>& ids, bool paused);
    // The titles of the messages removed, one line each.
    QStringList remove(const QList<QUuid>& ids);

private:
    PlanStore& m_store;
    PlanUndo& m_undo;
};
