#pragma once

#include <QWidget>

class QLabel;

// The detail pane with nothing picked: what the app is for, and the note of the latest import.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    explicit EmptyState(QWidget* parent = nullptr);

    // Shown under the text; none when empty.
    void setNote(const QString& note);

private:
    QLabel* m_note;
};
