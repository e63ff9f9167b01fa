#pragma once

#include <optional>
#include <QList>
#include <QUuid>

class MessageListModel;
class PlanStore;
class QListView;

// What a window has picked: one message (open in the editor) or several rows of the list (the
// selection pane). The list's selection shows it; the list's rows re-sort, filter and lose
// messages under it, so the pick is kept by id and shown again after each change.
class ListPick {
public:
    ListPick(const PlanStore& store, const MessageListModel& model, QListView& list);

    std::optional<QUuid> one() const { return m_one; }
    bool isMany() const { return m_many.size() > 1; }
    // Whether the one picked message is still in the plan.
    bool oneExists() const;
    // Every picked message: the one pick, or the several rows.
    QList<QUuid> all() const;

    void setOne(std::optional<QUuid> id);
    void setMany(QList<QUuid> ids);
    // Drops the picked rows whose messages are gone; the first left when one or none remains.
    std::optional<QUuid> dropMissing();

    // Shows the pick as the list's selection, without taking that selection back as a pick.
    void showInList();
    // The picked rows of the list in the list's order; absent while the pick is being shown.
    std::optional<QList<QUuid>> fromList() const;

private:
    const PlanStore& m_store;
    const MessageListModel& m_model;
    QListView& m_list;
    std::optional<QUuid> m_one;
    QList<QUuid> m_many;
    bool m_showing = false;
};
