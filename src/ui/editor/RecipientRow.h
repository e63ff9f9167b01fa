#pragma once

#include "model/Channel.h"
#include "model/Recipient.h"

#include <optional>
#include <QList>
#include <QUuid>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

// One recipient in the editor's "To" section: the group mark (WhatsApp channels only), the name,
// the address (left out for a WhatsApp group) and the button that removes the recipient.
class RecipientRow : public QWidget {
    Q_OBJECT

public:
    explicit RecipientRow(const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return m_id; }
    // Shows the recipient as the channel needs it; changes only what differs, so typing in a
    // field is never disturbed.
    void display(const Recipient& recipient, Channel channel, bool removable);
    // Puts the cursor in the name, the first field every channel shows.
    void focusName();
    // The widgets that take focus, left to right.
    QList<QWidget*> focusOrder() const;

Q_SIGNALS:
    void groupToggled(bool isGroup);
    void nameEdited(const QString& name);
    void addressEdited(const QString& address);
    void removeClicked();

private:
    void fitAddress(Channel channel);
    // Whom the row names, for the fields' accessible names: the name, else the address.
    static QString whose(const Recipient& recipient);

    QUuid m_id;
    std::optional<Channel> m_shownChannel;
    QCheckBox* m_group;
    QLineEdit* m_name;
    QLineEdit* m_address;
    QToolButton* m_remove;
    QHBoxLayout* m_layout;
};
