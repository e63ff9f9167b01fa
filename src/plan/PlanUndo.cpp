/*
 * Records changes to the message list by comparing it before and after each store assignment. The
 * store's first signal takes a snapshot and its second turns the difference into a step, which
 * joins the last one or is pushed as new. Undo and redo move a step between the two stacks and
 * assign the resulting list with recording switched off.
 */
#include "plan/PlanUndo.h"

#include "store/PlanStore.h"

#include <utility>

PlanUndo::PlanUndo(PlanStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&store, &PlanStore::messagesAboutToChange, this, &PlanUndo::aboutToChange);
    connect(&store, &PlanStore::messagesChanged, this, &PlanUndo::messagesChanged);
}

void PlanUndo::perform(const QString& name, const std::function<void()>& assign)
{
    m_pendingName = name;
    m_sealed = true;
    assign();
    m_pendingName.clear();
    // Sealed again here because `assign` may have recorded nothing; the next edit must still start
    // its own step.
    m_sealed = true;
}

QString PlanUndo::undoName() const
{
    return m_done.empty() ? QString() : m_done.back().name;
}

QString PlanUndo::redoName() const
{
    return m_undone.empty() ? QString() : m_undone.back().name;
}

void PlanUndo::undo()
{
    if (m_done.empty())
        return;
    UndoStep step = std::move(m_done.back());
    m_done.pop_back();
    // The step is applied to the list as it is now, not to a saved copy of the whole list.
    assign(step.undo(m_store.messages()));
    m_undone.push_back(std::move(step));
    Q_EMIT changed();
}

void PlanUndo::redo()
{
    if (m_undone.empty())
        return;
    UndoStep step = std::move(m_undone.back());
    m_undone.pop_back();
    assign(step.redo(m_store.messages()));
    m_done.push_back(std::move(step));
    Q_EMIT changed();
}

void PlanUndo::assign(QList<PlannedMessage> messages)
{
    m_applying = true;
    m_store.setMessages(std::move(messages));
    m_applying = false;
    // Without this seal, an edit after an undo could join an older step and leave the redo stack
    // in place.
    m_sealed = true;
}

void PlanUndo::aboutToChange()
{
    if (!m_applying)
        m_was = m_store.messages();
}

void PlanUndo::messagesChanged()
{
    if (m_applying)
        return;
    UndoStep step = UndoStep::between(std::exchange(m_was, {}), m_store.messages());
    // Returns before touching the seal or the redo stack, so a claim neither splits a run of
    // typing nor discards redo.
    if (step.isEmpty() || step.claimsOnly())
        return;
    if (!m_sealed && !m_done.empty() && m_pendingName.isEmpty() && m_done.back().joins(step)) {
        // Nothing can be waiting for redo here: the seal is lifted only where the redo stack is
        // cleared, and every undo sets it again.
        m_done.back().absorb(step);
        Q_EMIT changed();
        return;
    }
    step.name = m_pendingName.isEmpty() ? nameOf(step) : m_pendingName;
    // A named step (a delete, an import) is whole: the next change begins another.
    m_sealed = !m_pendingName.isEmpty();
    m_done.push_back(std::move(step));
    // The 101st step pushes out the oldest.
    if (m_done.size() > size_t(limit))
        m_done.pop_front();
    m_undone.clear();
    Q_EMIT changed();
}

QString PlanUndo::nameOf(const UndoStep& step) const
{
    if (step.after.isEmpty())
        return tr("Delete");
    if (step.before.isEmpty())
        return tr("New Message");
    if (step.fields == UndoStep::Field::paused)
        return step.after.constFirst().message.paused ? tr("Pause") : tr("Resume");
    return tr("Edit");
}
