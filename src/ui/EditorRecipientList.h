#pragma once

#include "model/PlannedMessage.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

class QPushButton;
class QVBoxLayout;
class RecipientRow;

// The editor's "To" section: one row per recipient and the button that adds one. Rows are kept
// by recipient id and reused, so a change adds or removes only the rows that changed and typing
// in a row never rebuilds the others; with a thousand recipients that is the difference between
// a frame and seconds.
class EditorRecipientList : public QWidget {
    Q_OBJECT

public:
    explicit EditorRecipientList(QWidget* parent = nullptr);

    // Shows the message's recipients; true when rows were added, removed or moved, so that the
    // caller can set the keyboard order again.
    bool display(const PlannedMessage& message);

    // The widgets that take focus, in the order the eye reads them.
    QList<QWidget*> focusOrder() const;

Q_SIGNALS:
    void groupToggled(const QUuid& id, bool isGroup);
    void nameEdited(const QUuid& id, const QString& name);
    void addressEdited(const QUuid& id, const QString& address);
    void removeClicked(const QUuid& id);
    void addClicked();

private:
    RecipientRow* makeRow(const QUuid& id);
    bool arrange(const QList<Recipient>& recipients);

    QVBoxLayout* m_rowLayout;
    QPushButton* m_add;
    QList<RecipientRow*> m_rows;
};
