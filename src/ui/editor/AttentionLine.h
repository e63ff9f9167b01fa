#pragma once

#include "ui/style/GroupFrame.h"

class QLabel;
class QPushButton;
struct LogEntry;

// The line at the top of the editor that says why its message is flagged (its latest send
// failed or was missed) and offers to send it now or to dismiss the flag; it stays until the user
// does one of them, or a later send succeeds.
class AttentionLine : public GroupFrame {
    Q_OBJECT

public:
    explicit AttentionLine(QWidget* parent = nullptr);

    // Shows the failure, or hides the line for none.
    void display(const LogEntry* failure, bool canSend);
    static QString text(const LogEntry& failure);

Q_SIGNALS:
    void sendClicked();
    void dismissClicked();

private:
    QLabel* m_text;
    QPushButton* m_send;
    QPushButton* m_dismiss;
};
