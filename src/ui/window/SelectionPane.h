#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The detail pane while several messages are picked: how many, and what can be done to all of
// them at once.
class SelectionPane : public QWidget {
    Q_OBJECT

public:
    explicit SelectionPane(QWidget* parent = nullptr);

    void setCount(qsizetype count);

Q_SIGNALS:
    void pauseRequested();
    void resumeRequested();
    void removeRequested();

private:
    QLabel* m_count;
};
