#pragma once

#include "model/PlannedMessage.h"

#include <functional>
#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

class QPushButton;
class QVBoxLayout;
class RecipientFold;
class RecipientRow;

// The editor's "To" section: one row per recipient and the button that adds one. Rows are kept
// by recipient id and reused, so a change adds or removes only the rows that changed and typing
// in a row never rebuilds the others. A long list is built a few dozen rows per turn of the event
// loop, so the editor opens at once and stays responsive while the rest arrive.
class EditorRecipientList : public QWidget {
    Q_OBJECT

public:
    // A change the user made to one recipient's fields.
    using Change = std::function<void(Recipient&)>;

    explicit EditorRecipientList(QWidget* parent = nullptr);

    // The first turn makes enough rows to fill the view; later ones as many as are there,
    // within a bound, so that a thousand take a handful of turns of a few frames each.
    static constexpr qsizetype firstRows = 40;
    static constexpr qsizetype mostRowsPerTurn = 200;

    // Shows the message's recipients; rows still missing follow on the next turns.
    void display(const PlannedMessage& message);

    // Tab reaches the rows right after `before`, each row left to right, then the add button.
    void setFocusAfter(QWidget* before) { m_before = before; }
    QPushButton* addButton() const { return m_add; }
    qsizetype rowCount() const { return m_rows.size(); }
    // Puts the cursor in the recipient's row, now or once the row is made.
    void focusRow(const QUuid& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void edited(const QUuid& id, const EditorRecipientList::Change& change);
    void removeClicked(const QUuid& id);
    void addClicked();

private:
    RecipientRow* makeRow(const QUuid& id);
    void arrange(const QList<Recipient>& recipients);
    void place(qsizetype index);
    void continueLater();
    // Shows the rows the fold lets through, and moves the focus where it was asked for.
    void applyFold();

    RecipientFold* m_fold;
    QVBoxLayout* m_rowLayout;
    QPushButton* m_add;
    QWidget* m_before = nullptr;
    QList<RecipientRow*> m_rows;
    // What was shown last, for the rows that follow on a later turn.
    PlannedMessage m_shown;
    bool m_continuing = false;
    QUuid m_focusWanted;
};
