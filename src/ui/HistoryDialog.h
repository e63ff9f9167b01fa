#pragma once

#include <QDialog>

class PlanStore;
class QLabel;
class QListView;
class HistoryModel;

// The history sheet: every recorded attempt, newest first, read-only. Rows appear while it is
// open as soon as the log grows.
class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int width = 640;
    static constexpr int height = 460;

    explicit HistoryDialog(const PlanStore& store, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }

private:
    void refresh();

    const PlanStore& m_store;
    HistoryModel* m_model;
    QLabel* m_empty;
    QListView* m_list;
};
