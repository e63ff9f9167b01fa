#pragma once

#include <optional>
#include <QDialog>

class PlanStore;
class QComboBox;
class QLabel;
class QListView;
class HistoryModel;

// The history sheet: every recorded attempt, newest first, read-only. Rows appear while it is
// open as soon as the log grows. It can be narrowed to one outcome and one message; the export
// to CSV always holds the whole history, whatever the filter. Its size is the user's, kept in the
// settings for the next time.
class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    // The size it first opens at, and the least it can be made.
    static constexpr int width = 640;
    static constexpr int height = 460;
    static constexpr int minimumWidth = 480;
    static constexpr int minimumHeight = 320;

    explicit HistoryDialog(const PlanStore& store, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // Writes every entry of the history to `path` as CSV, newest first; what went wrong, or none.
    std::optional<QString> exportTo(const QString& path) const;

    void done(int result) override;

private:
    void refresh();
    void refreshTitles();
    void applyFilter();
    void exportAsked();

    const PlanStore& m_store;
    HistoryModel* m_model;
    QLabel* m_empty;
    QComboBox* m_outcome;
    QComboBox* m_message;
    QListView* m_list;
};
