#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The editor's action row, kept below the scrolled form so that its buttons are always in reach,
// with the hints that explain why Save may not act yet. A new message has Save and Cancel; a
// saved one has Done and a quiet mark that says its changes are saved as they are made, and
// Apply change only while a change of its time is held back.
class EditorFooter : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool isNew = false;
        bool canSave = false;
        // A change of the start or rule waits for Apply change.
        bool holds = false;
        // The plan file could not be written: the mark must not say saved.
        bool saveFails = false;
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
    void doneClicked();
    void sendClicked();
    void removeClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    static QString markText(const State& state);
    void applyColours();

    QPushButton* m_save;
    QPushButton* m_done;
    QPushButton* m_send;
    QPushButton* m_delete;
    QLabel* m_savedMark;
    QLabel* m_newHint;
    QLabel* m_readyHint;
};
