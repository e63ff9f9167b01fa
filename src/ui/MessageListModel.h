#pragma once

#include "model/PlannedMessage.h"
#include "store/PlanStore.h"
#include "ui/MessageOrder.h"
#include "ui/SortKeyCache.h"

#include <optional>
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <vector>

class Clock;

// The sidebar's rows: the store's messages in the order they go out next. The model keeps its
// own snapshot of the sorted messages, so it stays consistent with what it announced while the
// store changes underneath. Keys are cached per message (SortKeyCache); `refresh` recomputes all
// of them and is run on every tick.
//
// A message whose latest outcome in the history failed (or was missed) needs attention: its row
// says why in place of its subtitle until a later outcome succeeds or the user opens it. The
// history names a message by its title, so that is how outcomes are matched to rows.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1, PausedRole, IdRole, AttentionRole };

    MessageListModel(const PlanStore& store, const Clock& clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    std::optional<QUuid> idAt(int row) const;
    // -1 when no row shows that message.
    int rowOf(const QUuid& id) const;
    const PlannedMessage& messageAt(int row) const { return m_rows[size_t(row)].message; }

    // Every key afresh (the planner's tick, a new time zone).
    void refresh();
    // Keys of unchanged messages from the cache: after an edit.
    void update();
    // The user has opened the message: its failure needs no more attention.
    void acknowledge(const QUuid& id);
    // Why the message needs attention, or none.
    std::optional<QString> attention(const PlannedMessage& message) const;

    // Shows only the messages whose title, recipient names or addresses, or text contain
    // `text`, ignoring case; an empty text shows all.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filter; }
    static bool matches(const PlannedMessage& message, QStringView text);

private:
    struct Row {
        PlannedMessage message;
        MessageOrder::Key next;
    };

    void apply(std::vector<Row> rows);
    void moveRows(std::vector<Row> rows);
    bool sameOrder(const std::vector<Row>& rows) const;
    void collectFailures();

    const PlanStore& m_store;
    const Clock& m_clock;
    SortKeyCache m_cache;
    std::vector<Row> m_rows;
    // The latest entry of each title, where it is a failure.
    QHash<QString, LogEntry> m_failures;
    // Failures the user has seen by opening their message.
    QSet<QUuid> m_acknowledged;
    QString m_filter;
};
