#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The editor's action row, kept below the scrolled form so that Save, Send now and Delete are
// always in reach, with the hints that explain why Save may not act yet.
class EditorFooter : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool isNew = false;
        bool canSave = false;
        bool canSend = false;
        // Why the recipients are not complete; empty when they are.
        QString readyHint;
    };

    explicit EditorFooter(QWidget* parent = nullptr);

    // Shows the buttons for the state. A button about to be disabled while it holds the focus
    // hands it to `safe` first: Qt would otherwise pass it on to the next button, Delete.
    void display(const State& state, QWidget* safe);

    QList<QWidget*> focusOrder() const;

Q_SIGNALS:
    void saveClicked();
    void sendClicked();
    void removeClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QPushButton* m_save;
    QPushButton* m_send;
    QPushButton* m_delete;
    QLabel* m_newHint;
    QLabel* m_readyHint;
};
