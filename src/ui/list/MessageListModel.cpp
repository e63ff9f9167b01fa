/*
 * Turns the store's messages into grouped lines and tells the view what changed in as few signals
 * as it can. A store change runs update, which first tries patch, re-placing the edited messages
 * only, and falls back to rebuild, which keys and sorts the whole list. Both, and the filter, end
 * in publish: it compares the lines shown before with the new ones and picks the matching Qt
 * signals. Rows are indexed by store position, `order` sorts those positions, and m_lines holds
 * what is visible, so the three must be changed together.
 */
#include "ui/list/MessageListModel.h"

#include "model/Calendar.h"
#include "model/Unchanged.h"
#include "plan/Attention.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

// An edit of more messages than this is sorted whole: each re-placed message costs a pass.
constexpr size_t patchLimit = 8;
// Lines that come and go in more places than this are shown afresh (a reset): each place is a
// signal of its own to the view.
constexpr size_t runLimit = 16;

} // namespace

MessageListModel::MessageListModel(const PlanStore& store, const Clock& clock,
                                   const Attention& attention, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_clock(clock), m_attention(attention)
{
    start();
}

// m_attention refers to the object m_ownAttention holds, so m_ownAttention must stay declared
// before it in the class: members are initialised in the order of declaration.
MessageListModel::MessageListModel(const PlanStore& store, const Clock& clock, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_clock(clock),
      m_ownAttention(std::make_unique<Attention>(store)), m_attention(*m_ownAttention)
{
    start();
}

MessageListModel::~MessageListModel() = default;

void MessageListModel::start()
{
    connect(&m_store, &PlanStore::messagesChanged, this, &MessageListModel::update);
    // Attention alters texts and marks but neither order nor grouping, so the rows are only
    // redrawn; nullopt stands for all of them.
    connect(&m_attention, &Attention::changed, this, [this] { rowsChanged(std::nullopt); });
    update();
}

std::optional<QString> MessageListModel::attention(const PlannedMessage& message) const
{
    // Flags are looked up by the message's title, not its id.
    const LogEntry* failure = m_attention.flag(message.title);
    return failure ? std::optional(failure->note) : std::nullopt;
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

qsizetype MessageListModel::positionAt(int row) const
{
    // A row out of range and a header both give -1. Callers that must tell them apart check the
    // index first, as data() does.
    if (row < 0 || size_t(row) >= m_lines.size())
        return -1;
    return m_lines[size_t(row)].position;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row is within m_lines, so a negative position below can only mean a
    // header and m_lines may be indexed directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype position = positionAt(index.row());
    if (position < 0) {
        const MessageOrder::Group group = m_lines[size_t(index.row())].group;
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return MessageOrder::groupTitle(group);
        return role == HeaderRole ? QVariant(true) : QVariant();
    }
    const PlannedMessage& message = m_snapshot.messages.at(position);
    const Row* row = &m_snapshot.rows[size_t(position)];
    switch (role) {
    case Qt::DisplayRole:
        return MessageOrder::title(message);
    case Qt::AccessibleTextRole:
        if (attention(message))
            return tr("%1, needs attention").arg(MessageOrder::title(message));
        return MessageOrder::title(message);
    // Next time, repeat and paused or finished, with why it needs attention: what the row shows
    // under the title, which a screen reader says after the name.
    case Qt::AccessibleDescriptionRole:
        if (const std::optional<QString> why = attention(message))
            return *why + QStringLiteral(". ") + MessageOrder::sub(message, row->next);
        return MessageOrder::sub(message, row->next);
    case SubtitleRole:
        return attention(message).value_or(MessageOrder::sub(message, row->next));
    case Qt::ToolTipRole:
        if (const std::optional<QString> why = attention(message))
            return *why + u'\n' + MessageOrder::sub(message, row->next);
        return MessageOrder::sub(message, row->next);
    case AttentionRole:
        return attention(message).has_value();
    case PausedRole:
        return message.paused;
    case IdRole:
        return message.id;
    case HeaderRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags MessageListModel::flags(const QModelIndex& index) const
{
    // A header can be neither picked nor reached with the arrow keys.
    if (index.isValid() && positionAt(index.row()) < 0)
        return Qt::ItemNeverHasChildren;
    return QAbstractListModel::flags(index);
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(SubtitleRole, "subtitle");
    names.insert(PausedRole, "paused");
    names.insert(IdRole, "id");
    names.insert(AttentionRole, "attention");
    names.insert(HeaderRole, "header");
    return names;
}

std::optional<QUuid> MessageListModel::idAt(int row) const
{
    const qsizetype position = positionAt(row);
    return position >= 0 ? std::optional(m_snapshot.messages.at(position).id) : std::nullopt;
}

int MessageListModel::rowOf(const QUuid& id) const
{
    // A linear search over the visible lines, so a message hidden by the filter gives -1 although
    // the snapshot holds it.
    for (size_t row = 0; row < m_lines.size(); ++row) {
        const Line& line = m_lines[row];
        if (!line.header() && m_snapshot.messages.at(line.position).id == id)
            return int(row);
    }
    return -1;
}

const PlannedMessage& MessageListModel::messageAt(int row) const
{
    const qsizetype position = positionAt(row);
    // The caller must pass a row that shows a message; a header has no message to refer to. The
    // reference points into the snapshot, so it should not be kept across an update.
    Q_ASSERT(position >= 0);
    return m_snapshot.messages.at(position);
}

std::optional<QUuid> MessageListModel::firstId() const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (const qsizetype position = positionAt(row); position >= 0)
            return m_snapshot.messages.at(position).id;
    }
    return std::nullopt;
}

void MessageListModel::refresh()
{
    // The cache is emptied first, so rebuild computes each key again instead of taking the stored
    // ones.
    m_cache.clear();
    rebuild();
}

void MessageListModel::update()
{
    if (!patch())
        rebuild();
}

void MessageListModel::rebuild()
{
    const QList<PlannedMessage>& messages = m_store.messages();
    const Calendar calendar = Calendar::current();
    // One key per message, in store order: keys[i] belongs to messages[i], and the rows built
    // below keep that same index.
    const auto keys = m_cache.keys(messages, m_clock.now(), calendar);
    Snapshot next;
    next.messages = messages;
    next.rows.reserve(keys.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const PlannedMessage& message = messages[i];
        const MessageOrder::Key& key = keys[size_t(i)];
        next.rows.push_back(Row{key, MessageOrder::place(message, key, i),
                                m_filter.isEmpty() || matches(message, m_filter)});
    }
    next.order = MessageOrder::grouped(messages, keys);
    // patch compares this with the current zone: keys worked out in another zone cannot be kept.
    m_zone = calendar.zoneName();
    m_placed = messages.size();
    // Passing nullopt redraws all rows, since any subtitle may read differently with fresh keys.
    publish(std::move(next), shown(m_snapshot, m_lines), std::nullopt);
    // Runs after publish, because it reads the rows of m_snapshot and publish is what puts `next`
    // there.
    settle();
}

bool MessageListModel::patch()
{
    const QList<PlannedMessage>& messages = m_store.messages();
    const Instant now = m_clock.now();
    // A different count means a message was added or deleted, which shifts store positions. Once
    // the earliest key has been reached, at least one unedited message may need a new key too.
    // Either way only a full rebuild will do.
    if (size_t(messages.size()) != m_snapshot.rows.size() || now >= m_earliest)
        return false;
    const Calendar calendar = Calendar::current();
    if (calendar.zoneName() != m_zone)
        return false;
    const std::optional<std::vector<qsizetype>> changed = changedPositions(messages);
    if (!changed)
        return false;
    const std::vector<Shown> before = shown(m_snapshot, m_lines);
    QSet<QUuid> ids;
    // place compares each message with the snapshot's older copy, so the new list is assigned only
    // after this loop. The rows stay sorted after each step, which lets the next message be placed
    // by binary search.
    for (qsizetype position : *changed) {
        place(position, messages[position], now, calendar);
        ids.insert(messages[position].id);
    }
    m_snapshot.messages = messages;
    m_placed = qsizetype(changed->size());
    settle();
    // With nothing changed there is nothing to signal, and the answer is still true, so update
    // does not rebuild.
    if (!changed->empty())
        publish(std::nullopt, before, ids);
    return true;
}

std::optional<std::vector<qsizetype>>
MessageListModel::changedPositions(const QList<PlannedMessage>& messages) const
{
    // Needs both lists to be equally long, which patch has checked. An empty result means no edit;
    // nullopt means too much changed to patch.
    std::vector<qsizetype> changed;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const PlannedMessage& known = m_snapshot.messages.at(i);
        // Another order in the store moves every later message: sorted whole.
        if (known.id != messages[i].id)
            return std::nullopt;
        if (Unchanged::same(known, messages[i]))
            continue;
        changed.push_back(i);
        // The ninth changed message ends the comparison, so a large edit does not pay for a full
        // one before it is sorted whole.
        if (changed.size() > patchLimit)
            return std::nullopt;
    }
    return changed;
}

void MessageListModel::place(qsizetype position, const PlannedMessage& message, Instant now,
                             const Calendar& calendar)
{
    Row& row = m_snapshot.rows[size_t(position)];
    // A key stays the answer while the start and rule that gave it do: now is before it. The
    // snapshot still holds the message as it was.
    const PlannedMessage& was = m_snapshot.messages.at(position);
    if (was.start != message.start || !(was.rule == message.rule))
        row.next = MessageOrder::key(message, now, calendar);
    // The place is worked out again even when the key is kept, as an edit can change other things
    // it is built from.
    row.place = MessageOrder::place(message, row.next, position);
    row.shown = m_filter.isEmpty() || matches(message, m_filter);

    // One rotation moves the message to its place; the others keep their order.
    std::vector<qsizetype>& order = m_snapshot.order;
    const auto from = std::find(order.begin(), order.end(), position);
    if (from == order.end())
        return;
    const auto before = [this](qsizetype a, const MessageOrder::Place& b) {
        return m_snapshot.rows[size_t(a)].place < b;
    };
    // Earlier than the neighbour above: the search covers only the part before it, which is still
    // sorted. In the order 4, 2, 7, 5, if 5 now belongs before 2, `to` is index 1 and the rotation
    // gives 4, 5, 2, 7.
    if (from != order.begin() && row.place < m_snapshot.rows[size_t(*(from - 1))].place) {
        const auto to = std::lower_bound(order.begin(), from, row.place, before);
        std::rotate(to, from, from + 1);
    } else if (from + 1 != order.end() && m_snapshot.rows[size_t(*(from + 1))].place < row.place) {
        // Later than the neighbour below: the search starts after the message itself, whose own
        // place is already the new one. In 4, 2, 7, 5, if 2 now belongs between 7 and 5, `to` is
        // index 3 and the result is 4, 7, 2, 5.
        const auto to = std::lower_bound(from + 1, order.end(), row.place, before);
        std::rotate(from, from + 1, to);
    }
}

void MessageListModel::settle()
{
    // Rows without a next time do not count. If none has one, the distant future stays and patch
    // is not held back by the clock.
    m_earliest = Instant::distantFuture();
    for (const Row& row : m_snapshot.rows) {
        if (row.next)
            m_earliest = std::min(m_earliest, *row.next);
    }
}

void MessageListModel::setFilter(const QString& text)
{
    if (text == m_filter)
        return;
    // A longer text shows a part of what the shorter one showed: only shown rows are tested.
    const bool narrows = !m_filter.isEmpty() && text.contains(m_filter, Qt::CaseInsensitive);
    m_filter = text;
    const std::vector<Shown> before = shown(m_snapshot, m_lines);
    for (size_t i = 0; i < m_snapshot.rows.size(); ++i) {
        Row& row = m_snapshot.rows[i];
        // Going from "an" to "ann", a row hidden by "an" cannot match and is skipped. Going back,
        // or to an unrelated text, tests each row again.
        if (!narrows || row.shown)
            row.shown = text.isEmpty() || matches(m_snapshot.messages.at(qsizetype(i)), text);
    }
    // The empty set says that no message reads differently, unlike nullopt, which would redraw
    // them all.
    publish(std::nullopt, before, QSet<QUuid>());
}

bool MessageListModel::matches(const PlannedMessage& message, QStringView text)
{
    const auto has = [text](const QString& field) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    // Each field is tested alone, so a text that runs from a name into an address does not match.
    return has(message.title) || has(message.text) ||
           std::any_of(message.recipients.cbegin(), message.recipients.cend(),
                       [&](const Recipient& r) { return has(r.name) || has(r.address); });
}

std::vector<MessageListModel::Line> MessageListModel::lines(const Snapshot& snapshot) const
{
    std::vector<Line> lines;
    lines.reserve(snapshot.order.size() + MessageOrder::groupCount);
    std::optional<MessageOrder::Group> group;
    for (qsizetype position : snapshot.order) {
        const Row& row = snapshot.rows[size_t(position)];
        if (!row.shown)
            continue;
        // An unset group differs from any value, so the first shown row opens with a header.
        // Hidden rows were skipped before this, so a group with nothing to show gets none. One
        // header per group relies on `order` keeping each group together.
        if (group != row.place.group) {
            group = row.place.group;
            lines.push_back(Line{-1, *group});
        }
        lines.push_back(Line{position, *group});
    }
    return lines;
}

std::vector<MessageListModel::Shown> MessageListModel::shown(const Snapshot& snapshot,
                                                             const std::vector<Line>& lines) const
{
    std::vector<Shown> result;
    result.reserve(lines.size());
    for (const Line& line : lines) {
        // A header is known by its group and a message by its id, not by store position, so lines
        // can be matched even when positions have shifted.
        if (line.header())
            result.push_back(Shown{QUuid(), int(line.group)});
        else
            result.push_back(Shown{snapshot.messages.at(line.position).id, -1});
    }
    return result;
}

void MessageListModel::publish(std::optional<Snapshot> next, const std::vector<Shown>& before,
                               const std::optional<QSet<QUuid>>& changed)
{
    std::vector<Line> lines = this->lines(next ? *next : m_snapshot);
    const std::vector<Shown> after = shown(next ? *next : m_snapshot, lines);
    const auto take = [&] {
        if (next)
            m_snapshot = std::move(*next);
        m_lines = std::move(lines);
    };
    // The same lines in the same order, but store positions or texts may differ, so the snapshot
    // and lines are still taken over before the redraw.
    if (after == before) {
        take();
        rowsChanged(changed);
        return;
    }
    // An equal count is handled as one layout change, with no rows inserted or removed.
    if (after.size() == before.size()) {
        moveLines(next, before, std::move(lines));
        rowsChanged(changed);
        return;
    }
    // One run of lines came or went (a message added or deleted, with its group's header):
    // the others keep their selection and place.
    const size_t common = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < common && before[head] == after[head])
        ++head;
    // The bound keeps the two ends from overlapping and the indices in range, also when one list
    // is empty. From H, a, b, c to H, a, c the head is 2 and the tail 1, which together cover the
    // new list: row 2 was removed.
    size_t tail = 0;
    while (tail < common - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const int first = int(head);
    if (head + tail == before.size()) {
        // Qt needs the begin call while the model still has its old rows and the end call once it
        // has the new ones, so take() stands between them here and in the removal below.
        beginInsertRows({}, first, first + int(after.size() - before.size()) - 1);
        take();
        endInsertRows();
    } else if (head + tail == after.size()) {
        beginRemoveRows({}, first, first + int(before.size() - after.size()) - 1);
        take();
        endRemoveRows();
    } else if (!reconcile(next, before, std::move(lines), after)) {
        beginResetModel();
        take();
        endResetModel();
        return;
    }
    rowsChanged(changed);
}

bool MessageListModel::reconcile(std::optional<Snapshot>& next, const std::vector<Shown>& before,
                                 std::vector<Line> lines, const std::vector<Shown>& after)
{
    QHash<Shown, int> wasAt;
    wasAt.reserve(qsizetype(before.size()));
    for (size_t i = 0; i < before.size(); ++i)
        wasAt.insert(before[i], int(i));
    QHash<Shown, int> willBeAt;
    willBeAt.reserve(qsizetype(after.size()));
    for (size_t i = 0; i < after.size(); ++i)
        willBeAt.insert(after[i], int(i));
    const auto runs = [](const std::vector<Shown>& shown, const QHash<Shown, int>& other) {
        std::vector<std::pair<int, int>> found;
        // Neighbouring lines join into one run. From H1, a, b, H2, c to H1, b, d the removed runs
        // are 1 to 1 and 3 to 4, and the inserted run is 2 to 2.
        for (int i = 0; i < int(shown.size()); ++i) {
            if (other.contains(shown[size_t(i)]))
                continue;
            if (!found.empty() && found.back().second == i - 1)
                found.back().second = i;
            else
                found.emplace_back(i, i);
        }
        return found;
    };
    const auto removed = runs(before, willBeAt);
    const auto inserted = runs(after, wasAt);
    if (removed.size() + inserted.size() > runLimit)
        return false;

    // From the last run to the first, so that a removal does not shift the row numbers of the runs
    // still to come.
    for (auto run = removed.crbegin(); run != removed.crend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        m_lines.erase(m_lines.begin() + run->first, m_lines.begin() + run->second + 1);
        endRemoveRows();
    }
    // The lines that stay, as `lines` indices: in the order shown now, and in the new one.
    std::vector<int> staying;
    for (int i = 0; i < int(after.size()); ++i) {
        if (wasAt.contains(after[size_t(i)]))
            staying.push_back(i);
    }
    std::vector<int> shownNow = staying;
    // Sorting by old row gives the order the view has now, after the removals.
    std::sort(shownNow.begin(), shownNow.end(), [&](int a, int b) {
        return wasAt.value(after[size_t(a)]) < wasAt.value(after[size_t(b)]);
    });
    if (next)
        m_snapshot = std::move(*next);
    m_lines.clear();
    // Puts the same lines back in the order already on screen, now with store positions that fit
    // the new snapshot, so this step needs no signal.
    for (int i : shownNow)
        m_lines.push_back(lines[size_t(i)]);
    if (shownNow != staying) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> rankOf(after.size(), -1);
        for (size_t rank = 0; rank < staying.size(); ++rank)
            rankOf[size_t(staying[rank])] = int(rank);
        // Read only after layoutAboutToBeChanged, since views may create persistent indexes in
        // answer to that signal.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& index : from)
            to.append(this->index(rankOf[size_t(shownNow[size_t(index.row())])]));
        // Cleared only after the new indexes are made: index() gives an invalid one for a row
        // beyond rowCount().
        m_lines.clear();
        for (int i : staying)
            m_lines.push_back(lines[size_t(i)]);
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // In rising order, so when a run is inserted all lines before it are in place and its index in
    // `lines` is also its row.
    for (const auto& [first, last] : inserted) {
        beginInsertRows({}, first, last);
        m_lines.insert(m_lines.begin() + first, lines.begin() + first, lines.begin() + last + 1);
        endInsertRows();
    }
    return true;
}

void MessageListModel::rowsChanged(const std::optional<QSet<QUuid>>& changed)
{
    // Without lines there is no valid index to signal.
    if (m_lines.empty())
        return;
    if (!changed) {
        Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1));
        return;
    }
    for (const QUuid& id : *changed) {
        // An edited message that the filter hides has no row and needs no signal.
        if (const int row = rowOf(id); row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    }
}

void MessageListModel::moveLines(std::optional<Snapshot>& next, const std::vector<Shown>& before,
                                 std::vector<Line> lines)
{
    // The same lines in another order: a layout change keeps the view's selection and scroll
    // position with the messages they belong to.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    if (next)
        m_snapshot = std::move(*next);
    m_lines = std::move(lines);
    const std::vector<Shown> after = shown(m_snapshot, m_lines);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        // The old row leads through `before` to what it showed, and that is looked up in the new
        // lines. A line no longer there becomes an invalid index, so a selection on it is dropped
        // instead of passing to another message.
        const auto found = std::find(after.cbegin(), after.cend(), before[size_t(index.row())]);
        to.append(found == after.cend() ? QModelIndex() : this->index(int(found - after.cbegin())));
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
