/*
 * Holds a pick as message ids and translates it to and from the rows selected in the list. The
 * pick lives in one of two places, m_one or m_many, and setting either clears the other.
 * showInList writes the pick into the selection model and raises m_showing meanwhile, so that
 * fromList, called from the resulting selection signal, can tell an echo from a user's choice.
 */
#include "ui/window/ListPick.h"

#include "store/PlanStore.h"
#include "ui/list/MessageListModel.h"

#include <algorithm>
#include <QItemSelectionModel>
#include <QListView>
#include <QSet>

ListPick::ListPick(const PlanStore& store, const MessageListModel& model, QListView& list)
    : m_store(store), m_model(model), m_list(list)
{}

bool ListPick::oneExists() const
{
    const auto& messages = m_store.messages();
    return m_one && std::any_of(messages.cbegin(), messages.cend(),
                                [this](const PlannedMessage& m) { return m.id == *m_one; });
}

QList<QUuid> ListPick::all() const
{
    if (isMany())
        return m_many;
    return oneExists() ? QList<QUuid>{*m_one} : QList<QUuid>{};
}

void ListPick::setOne(std::optional<QUuid> id)
{
    m_one = id;
    m_many.clear();
}

void ListPick::setMany(QList<QUuid> ids)
{
    m_one.reset();
    m_many = std::move(ids);
}

// What is left in m_many may be a single id, which isMany() and all() no longer count as a pick.
// The caller has to hand the returned id to setOne, as MainWindow does through setPick.
std::optional<QUuid> ListPick::dropMissing()
{
    QSet<QUuid> present;
    for (const PlannedMessage& m : m_store.messages())
        present.insert(m.id);
    m_many.removeIf([&](const QUuid& id) { return !present.contains(id); });
    return m_many.isEmpty() ? std::nullopt : std::optional(m_many.constFirst());
}

void ListPick::showInList()
{
    m_showing = true;
    QItemSelectionModel* selection = m_list.selectionModel();
    if (isMany()) {
        // One pass over the rows: several thousand may be picked (Ctrl+A).
        const QSet<QUuid> many(m_many.cbegin(), m_many.cend());
        QItemSelection rows;
        int run = -1;
        // The loop goes one row past the end, where idAt must give no id, so that a run reaching
        // the last row is closed too. With five rows and 1, 2 and 4 picked, the ranges are 1 to 2
        // and, closed at row 5, 4 to 4.
        for (int row = 0; row <= m_model.rowCount(); ++row) {
            const std::optional<QUuid> id = m_model.idAt(row);
            const bool in = id && many.contains(*id);
            if (in && run < 0)
                run = row;
            if (!in && run >= 0) {
                rows.select(m_model.index(run), m_model.index(row - 1));
                run = -1;
            }
        }
        selection->select(rows, QItemSelectionModel::ClearAndSelect);
        m_showing = false;
        return;
    }
    const int row = m_one ? m_model.rowOf(*m_one) : -1;
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex index = m_model.index(row);
        if (!selection->isSelected(index) || selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    m_showing = false;
}

std::optional<QList<QUuid>> ListPick::fromList() const
{
    if (m_showing)
        return std::nullopt;
    QList<QUuid> ids;
    // In the list's order, whatever order the rows were picked in.
    QModelIndexList rows = m_list.selectionModel()->selectedRows();
    // Model indexes compare by row first, which gives the list's order.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows) {
        if (const std::optional<QUuid> id = m_model.idAt(index.row()))
            ids.append(*id);
    }
    return ids;
}
