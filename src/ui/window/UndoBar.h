#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

// The bar that follows a delete for a few seconds: "Deleted "<title>"." with an Undo button.
class UndoBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int shownMs = 6000;

    explicit UndoBar(QWidget* parent = nullptr);

    // Shows the bar for a delete of these titles, for `shownMs` from now.
    void showDeleted(const QStringList& titles);
    // The time is up: the bar goes.
    void expire();
    QString text() const;
    const QTimer& timer() const { return m_timer; }

Q_SIGNALS:
    void undoRequested();

private:
    QLabel* m_text;
    QTimer m_timer;
};
