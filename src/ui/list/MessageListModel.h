#pragma once

#include "model/PlannedMessage.h"
#include "plan/MessageOrder.h"
#include "plan/SortKeyCache.h"
#include "store/PlanStore.h"

#include <memory>
#include <optional>
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <string>
#include <vector>

class Attention;
class Clock;

// The sidebar's rows: the store's messages grouped under "Next up", "Paused" and "Finished"
// headers, in the order they go out next inside each group (MessageOrder). A header is a row
// that cannot be selected; a group without shown messages has none. The model keeps its own
// sorted snapshot of the messages, so it stays consistent with what it announced while the store
// changes underneath.
//
// Keys are cached per message (SortKeyCache); `refresh` recomputes all of them and is run on
// every tick. An edit of a few messages re-keys and moves only those; the find filter hides rows
// of the sorted snapshot and never sorts.
//
// A message that needs attention (Attention: its latest outcome failed or was missed, and the user
// has not acted on it yet) says why in place of its subtitle.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1, PausedRole, IdRole, AttentionRole, HeaderRole };

    MessageListModel(const PlanStore& store, const Clock& clock, const Attention& attention,
                     QObject* parent = nullptr);
    // With an attention of its own: a list alone over its store.
    MessageListModel(const PlanStore& store, const Clock& clock, QObject* parent = nullptr);
    ~MessageListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The message a row shows; none for a header or a row out of range.
    std::optional<QUuid> idAt(int row) const;
    // -1 when no row shows that message.
    int rowOf(const QUuid& id) const;
    // The message of a row that shows one (idAt gives its id).
    const PlannedMessage& messageAt(int row) const;
    // The message of the first row that shows one.
    std::optional<QUuid> firstId() const;

    // Every key afresh (the planner's tick, a new time zone).
    void refresh();
    // Keys of unchanged messages from the cache: after an edit.
    void update();
    // Why the message needs attention, or none.
    std::optional<QString> attention(const PlannedMessage& message) const;

    // Shows only the messages whose title, recipient names or addresses, or text contain
    // `text`, ignoring case; an empty text shows all.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filter; }
    static bool matches(const PlannedMessage& message, QStringView text);

    // How many messages the last update placed afresh; for tests and benchmarks.
    qsizetype placed() const { return m_placed; }

private:
    struct Row {
        MessageOrder::Key next;
        MessageOrder::Place place;
        bool shown = true;
    };
    // The messages as the model shows them: rows by store position, and those positions in the
    // grouped order.
    struct Snapshot {
        // The store's list itself, shared, not copied; read with at(), which never detaches it.
        QList<PlannedMessage> messages;
        std::vector<Row> rows;
        std::vector<qsizetype> order;
    };
    // A line of the list: a message (its store position) or a group's header.
    struct Line {
        qsizetype position;
        MessageOrder::Group group;

        bool header() const { return position < 0; }
    };
    // What a line shows, comparable across snapshots.
    struct Shown {
        QUuid id;
        int header;

        bool operator==(const Shown&) const = default;
        friend size_t qHash(const Shown& shown, size_t seed = 0)
        {
            return qHashMulti(seed, shown.id, shown.header);
        }
    };

    void rebuild();
    // Re-places only the messages an edit changed; false when the edit was not that kind.
    bool patch();
    std::optional<std::vector<qsizetype>>
    changedPositions(const QList<PlannedMessage>& messages) const;
    void place(qsizetype position, const PlannedMessage& message, Instant now,
               const Calendar& calendar);
    void settle();
    std::vector<Line> lines(const Snapshot& snapshot) const;
    std::vector<Shown> shown(const Snapshot& snapshot, const std::vector<Line>& lines) const;
    // Shows `next` (or the snapshot as it now stands) and signals what changed since `before`
    // was shown. `changed` names the messages whose rows may read differently; none for all.
    void publish(std::optional<Snapshot> next, const std::vector<Shown>& before,
                 const std::optional<QSet<QUuid>>& changed);
    void moveLines(std::optional<Snapshot>& next, const std::vector<Shown>& before,
                   std::vector<Line> lines);
    // Removals, one reordering, insertions: the lines that stay keep their selection and place.
    // False when lines come and go in too many places for that to pay.
    bool reconcile(std::optional<Snapshot>& next, const std::vector<Shown>& before,
                   std::vector<Line> lines, const std::vector<Shown>& after);
    void start();
    void rowsChanged(const std::optional<QSet<QUuid>>& changed);
    // The store position of the message a line shows; -1 for a header or no line.
    qsizetype positionAt(int row) const;

    const PlanStore& m_store;
    const Clock& m_clock;
    std::unique_ptr<Attention> m_ownAttention;
    const Attention& m_attention;
    SortKeyCache m_cache;
    Snapshot m_snapshot;
    // The earliest key of the snapshot: until then, keys that are not re-placed stay true.
    Instant m_earliest = Instant::distantFuture();
    std::string m_zone;
    std::vector<Line> m_lines;
    qsizetype m_placed = 0;
    QString m_filter;
};
