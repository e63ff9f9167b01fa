#pragma once

#include "model/Recipient.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The head of a long recipient list: how many there are, a field that finds recipients by name or
// address, and the switch that folds the list to its first few rows. A list of a few recipients
// shows none of it and is never folded. A long list opens folded.
class RecipientFold : public QWidget {
    Q_OBJECT

public:
    // Longer lists than this get the head and open folded; folded, this many rows show.
    static constexpr qsizetype longerThan = 10;
    static constexpr qsizetype foldedRows = 5;

    explicit RecipientFold(QWidget* parent = nullptr);

    // A list of another message: folded when it is long, nothing to find.
    void restart(qsizetype count);
    void display(qsizetype count);
    // Whether the row at `index` shows.
    bool shows(qsizetype index, const Recipient& recipient) const;
    // Shows every row: one about to take the focus must be seen.
    void openAll();
    QList<QWidget*> focusOrder() const;

Q_SIGNALS:
    void changed();

private:
    qsizetype m_count = 0;
    bool m_folded = false;
    QLabel* m_total;
    QLineEdit* m_find;
    QPushButton* m_toggle;
};
