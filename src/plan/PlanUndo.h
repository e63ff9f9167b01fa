#pragma once

#include "model/PlannedMessage.h"
#include "plan/UndoStep.h"

#include <deque>
#include <functional>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class PlanStore;

// Undo and redo over the plan's message list, one stack per store whatever the number of windows.
// It watches every assignment of the list and keeps what changed as a step, so no editor needs to
// report its edits: consecutive changes of the same fields of one message join one step (typing
// in the title is one step, not one per key). The planner's claims are no steps, and taking a
// step back or again never moves a message's lastSent back (see UndoStep). The history log is
// never touched.
class PlanUndo : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 100;

    explicit PlanUndo(PlanStore& store, QObject* parent = nullptr);

    // Runs `assign`; the change it makes to the list is one step of that name, joined to no other.
    void perform(const QString& name, const std::function<void()>& assign);
    // The next change starts a step of its own (an editing session ended).
    void seal() { m_sealed = true; }

    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    // The name of the step undo (redo) would take: "Delete", "Edit", ...
    QString undoName() const;
    QString redoName() const;
    qsizetype size() const { return qsizetype(m_done.size()); }

    // Each is one assignment of the list: one durable save.
    void undo();
    void redo();

Q_SIGNALS:
    // A step was recorded, undone or redone.
    void changed();

private:
    void aboutToChange();
    void messagesChanged();
    QString nameOf(const UndoStep& step) const;
    void assign(QList<PlannedMessage> messages);

    PlanStore& m_store;
    // The list as it was before the assignment in progress (shared, so it costs no copy).
    QList<PlannedMessage> m_was;
    std::deque<UndoStep> m_done;
    std::vector<UndoStep> m_undone;
    QString m_pendingName;
    bool m_sealed = true;
    bool m_applying = false;
};
