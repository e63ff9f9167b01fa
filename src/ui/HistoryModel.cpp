/*
 * Serves the store's log to a list view without copying it, turning each row into an index counted
 * from the end of the log. The row count is held in m_count and renewed between the store's two
 * log signals, so the view sees the old count until the reset ends.
 */
#include "ui/HistoryModel.h"

#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/Symbols.h"

HistoryModel::HistoryModel(const PlanStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_count(store.log().size())
{
    // The log is read through the store; the reset brackets the assignment so the view never
    // asks for a row the store no longer has.
    connect(&store, &PlanStore::logAboutToChange, this, &HistoryModel::beginResetModel);
    connect(&store, &PlanStore::logChanged, this, [this] {
        m_count = m_store.log().size();
        endResetModel();
    });
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& log = m_store.log();
    // With three entries, row 0 reads index 3 - 1 - 0 = 2, the newest, and row 2 reads index 0.
    // The check below covers a log shorter than the count the view was given.
    const qsizetype at = log.size() - 1 - index.row();
    if (at < 0)
        return {};
    const LogEntry& entry = log[at];
    switch (role) {
    case Qt::DisplayRole:
        return heading(entry.title, entry.to);
    case Qt::DecorationRole:
        return entry.ok ? Symbols::checkmarkCircle() : Symbols::warningTriangle();
    case OkRole:
        return entry.ok;
    case TimeRole:
        return Planner::df(entry.at);
    case NoteRole:
        return entry.note;
    default:
        return {};
    }
}

QString HistoryModel::heading(const QString& title, const QString& to)
{
    if (title.isEmpty())
        return to;
    return title + QStringLiteral(" \u2192 ") + to;
}
