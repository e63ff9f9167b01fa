#pragma once

#include <QWidget>

class QLabel;

// The detail pane with nothing picked: what the app is for while the plan is empty, how to open
// or add a message once it is not, and the note of the latest import.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    explicit EmptyState(QWidget* parent = nullptr);

    void setPlanEmpty(bool empty);
    // Shown under the text; none when empty.
    void setNote(const QString& note);

private:
    QLabel* m_heading;
    QLabel* m_body;
    QLabel* m_note;
};
