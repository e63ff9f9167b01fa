#pragma once

#include "model/LogEntry.h"
#include "plan/HistoryOutcome.h"

#include <optional>
#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class PlanStore;

// The history log newest first: the entry appended last is row 0. A filter shows only the
// entries of one outcome, of one message (entries name their message by its title), or both.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { OkRole = Qt::UserRole + 1, TimeRole, NoteRole, OutcomeRole };

    struct Filter {
        std::optional<HistoryOutcome> outcome;
        std::optional<QString> title;
        bool operator==(const Filter&) const = default;
    };

    explicit HistoryModel(const PlanStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setFilter(const Filter& filter);
    const Filter& filter() const { return m_filter; }
    // The entries shown, in row order.
    QList<LogEntry> shown() const;
    // The titles of the messages the whole log names, each once, sorted for the user.
    QStringList titles() const;

    // The bold line: "Title → to", or only `to` for an untitled entry.
    static QString heading(const QString& title, const QString& to);
    // Line breaks as spaces.
    static QString oneLine(QString text);

private:
    bool passes(const LogEntry& entry) const;
    void collect();

    const PlanStore& m_store;
    Filter m_filter;
    // Positions in the log of the entries shown, newest first.
    QList<qsizetype> m_rows;
};
