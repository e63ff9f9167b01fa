#pragma once

#include "model/PlannedMessage.h"

#include <QList>
#include <QString>
#include <QUuid>

// One change of the plan's message list that the user can take back: only the messages it
// touched, each with where it stood, so a step costs what changed and not the whole list.
//
// The planner's claims (a message's lastSent moving on) are never steps, and a step never takes
// them back: whichever way a step is applied, each message keeps the later of its lastSent
// values, or an occurrence already claimed would be sent again.
struct UndoStep {
    struct Placed {
        qsizetype at = 0;
        PlannedMessage message;
        bool operator==(const Placed&) const = default;
    };

    // The fields of a message a step changed, so that typing in one field is one step.
    enum Field : unsigned {
        title = 1u << 0,
        channel = 1u << 1,
        recipients = 1u << 2,
        text = 1u << 3,
        start = 1u << 4,
        rule = 1u << 5,
        paused = 1u << 6,
        lastSent = 1u << 7,
        subject = 1u << 8,
    };

    QString name;
    // The messages as they were (removed or changed), in list order.
    QList<Placed> before;
    // The messages as they became (added or changed), in list order.
    QList<Placed> after;
    // The fields changed in the messages found on both sides.
    unsigned fields = 0;

    // What turned `was` into `is`; an empty step when nothing changed.
    static UndoStep between(const QList<PlannedMessage>& was, const QList<PlannedMessage>& is);
    static unsigned changedFields(const PlannedMessage& a, const PlannedMessage& b);

    bool isEmpty() const { return before.isEmpty() && after.isEmpty(); }
    // Only lastSent moved on existing messages: the planner's claim.
    bool claimsOnly() const;
    // Both change the same fields of the same single message: `next` extends this step.
    bool joins(const UndoStep& next) const;
    // The step from this one's start to the end of `next`.
    void absorb(const UndoStep& next);

    // `current` with the step taken back, or made again. Both keep each message's later lastSent,
    // and remember it for the way back.
    QList<PlannedMessage> undo(QList<PlannedMessage> current);
    QList<PlannedMessage> redo(QList<PlannedMessage> current);
};
