#pragma once

#include <QAbstractListModel>

class PlanStore;

// The history log newest first: the entry appended last is row 0.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { OkRole = Qt::UserRole + 1, TimeRole, NoteRole };

    explicit HistoryModel(const PlanStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The bold line: "Title → to", or only `to` for an untitled entry.
    static QString heading(const QString& title, const QString& to);

private:
    const PlanStore& m_store;
    qsizetype m_count = 0;
};
