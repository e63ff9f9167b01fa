/*
 * Turns the store's messages into the sorted, filtered rows of the sidebar and marks those whose
 * latest logged outcome failed. A change of messages, a new filter or a refresh goes through
 * `update`, which builds a complete new row list and hands it to `apply`; that picks the mildest
 * model signal able to describe the difference. A log change goes through `collectFailures`, which
 * leaves the rows alone and has them repainted. `data` reads the row snapshot and the failure map,
 * not the store, so views see what was last announced.
 */
#include "ui/MessageListModel.h"

#include "model/Calendar.h"
#include "platform/Clock.h"

#include <algorithm>

MessageListModel::MessageListModel(const PlanStore& store, const Clock& clock, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_clock(clock)
{
    connect(&store, &PlanStore::messagesChanged, this, &MessageListModel::update);
    connect(&store, &PlanStore::logChanged, this, &MessageListModel::collectFailures);
    // There are no rows yet, so this emits nothing; `update` then announces rows whose failures
    // are already known.
    collectFailures();
    update();
}

void MessageListModel::collectFailures()
{
    m_failures.clear();
    // The log is replayed from its front, so the last entry of a title decides: failure then
    // success leaves nothing, while success then failure leaves that failure.
    for (const LogEntry& entry : m_store.log()) {
        if (entry.ok)
            m_failures.remove(entry.title);
        else
            m_failures.insert(entry.title, entry);
    }
    // An empty model has no last row: the range would end at row -1.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

std::optional<QString> MessageListModel::attention(const PlannedMessage& message) const
{
    const auto failure = m_failures.constFind(message.title);
    // Acknowledgement is kept by the log entry's id, not by title, so a newer failure with its own
    // id asks for attention again.
    if (failure == m_failures.cend() || m_acknowledged.contains(failure->id))
        return std::nullopt;
    return failure->note;
}

void MessageListModel::acknowledge(const QUuid& id)
{
    const int row = rowOf(id);
    // A message hidden by the filter has no row, so its failure stays unacknowledged.
    if (row < 0)
        return;
    const auto failure = m_failures.constFind(m_rows[size_t(row)].message.title);
    if (failure == m_failures.cend() || m_acknowledged.contains(failure->id))
        return;
    m_acknowledged.insert(failure->id);
    Q_EMIT dataChanged(index(row), index(row));
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    // Turns away indexes that are out of range, belong to another model or have a parent, so the
    // row lookup below needs no check of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return MessageOrder::title(row.message);
    case Qt::AccessibleTextRole:
        if (attention(row.message))
            return tr("%1, needs attention").arg(MessageOrder::title(row.message));
        return MessageOrder::title(row.message);
    case SubtitleRole:
        return attention(row.message).value_or(MessageOrder::sub(row.message, row.next));
    case Qt::ToolTipRole:
        if (const std::optional<QString> why = attention(row.message))
            return *why + u'\n' + MessageOrder::sub(row.message, row.next);
        return MessageOrder::sub(row.message, row.next);
    case AttentionRole:
        return attention(row.message).has_value();
    case PausedRole:
        return row.message.paused;
    case IdRole:
        return row.message.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(SubtitleRole, "subtitle");
    names.insert(PausedRole, "paused");
    names.insert(IdRole, "id");
    names.insert(AttentionRole, "attention");
    return names;
}

std::optional<QUuid> MessageListModel::idAt(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return std::nullopt;
    return m_rows[size_t(row)].message.id;
}

int MessageListModel::rowOf(const QUuid& id) const
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].message.id == id)
            return int(row);
    }
    return -1;
}

void MessageListModel::refresh()
{
    m_cache.clear();
    update();
}

void MessageListModel::update()
{
    const QList<PlannedMessage>& messages = m_store.messages();
    const auto keys = m_cache.keys(messages, m_clock.now(), Calendar::current());
    std::vector<Row> rows;
    rows.reserve(keys.size());
    // Sorting comes before filtering because the positions must fit both `messages` and `keys`. If
    // the order is 2, 0, 1 and the filter matches only 0 and 2, the rows become 2, 0.
    for (qsizetype i : MessageOrder::sorted(keys)) {
        if (m_filter.isEmpty() || matches(messages[i], m_filter))
            rows.push_back(Row{messages[i], keys[size_t(i)]});
    }
    apply(std::move(rows));
}

void MessageListModel::setFilter(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    update();
}

bool MessageListModel::matches(const PlannedMessage& message, QStringView text)
{
    const auto has = [text](const QString& field) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    return has(message.title) || has(message.text) ||
           std::any_of(message.recipients.cbegin(), message.recipients.cend(),
                       [&](const Recipient& r) { return has(r.name) || has(r.address); });
}

void MessageListModel::apply(std::vector<Row> rows)
{
    if (rows.size() != m_rows.size()) {
        // Messages came or went: rare (add, import, delete), so a reset is enough.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Equal sizes do not prove equal messages: a new filter can swap one match for another. Those
    // rows take this path too, and `moveRows` then invalidates the persistent indexes of a message
    // that left.
    if (!sameOrder(rows)) {
        moveRows(std::move(rows));
        return;
    }
    m_rows = std::move(rows);
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

bool MessageListModel::sameOrder(const std::vector<Row>& rows) const
{
    // Reads `m_rows` at the same positions, so both lists must be equally long; `apply` tests that
    // first.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].message.id != m_rows[i].message.id)
            return false;
    }
    return true;
}

void MessageListModel::moveRows(std::vector<Row> rows)
{
    // The same messages in another order: a layout change keeps the view's selection and
    // scroll position with the messages they belong to.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The ids have to be collected before `m_rows` is replaced, while the old row numbers still
    // find their messages. If a selected message moves from row 0 to row 2, `before` holds row 0
    // and `after` holds row 2 at the same position in the list.
    const QModelIndexList before = persistentIndexList();
    QList<QUuid> ids;
    ids.reserve(before.size());
    for (const QModelIndex& index : before)
        ids.append(m_rows[size_t(index.row())].message.id);
    m_rows = std::move(rows);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QUuid& id : ids) {
        const int row = rowOf(id);
        after.append(row < 0 ? QModelIndex() : index(row));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
