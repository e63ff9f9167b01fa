/*
 * Shows one recipient as a row of editable fields and reports what the user changes, storing only
 * the row's id and the channel it was last laid out for. display() pushes a recipient into the
 * widgets with their signals blocked, while user edits leave through the signals wired in the
 * constructor. It can be repeated on a living row, because the helpers compare first and write
 * only a difference. Labels go in before the accessible names, which are built from them.
 */
#include "ui/editor/RecipientRow.h"

#include "plan/EditorRules.h"
#include "ui/style/Symbols.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Wide enough for a number with its country code.
constexpr int addressWidth = 190;

void setLabel(QLineEdit* field, const QString& label)
{
    if (field->placeholderText() == label)
        return;
    field->setPlaceholderText(label);
}

// Every row has the same fields: a screen reader hears whose they are.
void nameFor(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void setText(QLineEdit* field, const QString& text)
{
    // Setting equal text would still move the cursor to the end, which would disturb someone
    // typing in the middle of a name.
    if (field->text() == text)
        return;
    // textChanged fires for text set by code as well, so without the blocker display() would come
    // back as a user's edit.
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

RecipientRow::RecipientRow(const QUuid& id, QWidget* parent)
    : QWidget(parent), m_id(id), m_group(new QCheckBox(tr("Group"), this)),
      m_name(new QLineEdit(this)), m_address(new QLineEdit(this)), m_remove(new QToolButton(this)),
      m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("recipientRow"));
    m_group->setObjectName(QStringLiteral("recipientGroup"));
    m_name->setObjectName(QStringLiteral("recipientName"));
    m_address->setObjectName(QStringLiteral("recipientAddress"));
    m_remove->setObjectName(QStringLiteral("recipientRemove"));

    m_address->setMinimumWidth(addressWidth);
    m_remove->setIcon(Symbols::minusCircle());
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(tr("Remove"));

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_group, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_name, 1, Qt::AlignVCenter);
    m_layout->addWidget(m_address, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_remove, 0, Qt::AlignVCenter);

    connect(m_group, &QCheckBox::toggled, this, &RecipientRow::groupToggled);
    connect(m_name, &QLineEdit::textChanged, this, &RecipientRow::nameEdited);
    connect(m_address, &QLineEdit::textChanged, this, &RecipientRow::addressEdited);
    connect(m_remove, &QToolButton::clicked, this, &RecipientRow::removeClicked);
}

void RecipientRow::display(const Recipient& recipient, Channel channel, bool removable)
{
    m_group->setVisible(Channels::isWhatsApp(channel));
    if (m_group->isChecked() != recipient.isGroup) {
        const QSignalBlocker blocker(m_group);
        m_group->setChecked(recipient.isGroup);
    }
    setLabel(m_name, EditorRules::nameLabel(recipient, channel));
    setText(m_name, recipient.name);
    setLabel(m_address, EditorRules::addressLabel(channel));
    setText(m_address, recipient.address);
    m_address->setVisible(EditorRules::showsAddress(recipient, channel));
    const QString who = whose(recipient);
    nameFor(m_group, tr("Group, %1").arg(who));
    // The two-argument arg() fills both places in one pass, so a label or name that itself holds
    // "%2" is left as it is.
    nameFor(m_name, tr("%1, %2").arg(m_name->placeholderText(), who));
    nameFor(m_address, tr("%1, %2").arg(m_address->placeholderText(), who));
    nameFor(m_remove, tr("Remove %1").arg(who));
    m_remove->setEnabled(removable);
    fitAddress(channel);
}

void RecipientRow::focusName()
{
    m_name->setFocus(Qt::OtherFocusReason);
}

QString RecipientRow::whose(const Recipient& recipient)
{
    // Trimmed first, so a name of spaces alone counts as none and the address, or "new recipient",
    // stands in.
    const QString name = recipient.name.trimmed();
    if (!name.isEmpty())
        return name;
    const QString address = recipient.address.trimmed();
    return address.isEmpty() ? tr("new recipient") : address;
}

QList<QWidget*> RecipientRow::focusOrder() const
{
    // Hidden widgets are listed as well: on a channel that is not WhatsApp the group box is in the
    // list though display() hid it.
    return {m_group, m_name, m_address, m_remove};
}

// A number fits a fixed width; an e-mail address is usually longer than the name beside it, so
// it takes the larger share of the row.
void RecipientRow::fitAddress(Channel channel)
{
    // m_shownChannel starts empty and so equals no channel: the first display() always sets the
    // widths.
    if (m_shownChannel == channel)
        return;
    m_shownChannel = channel;
    const bool mail = channel == Channel::email;
    m_address->setMaximumWidth(mail ? QWIDGETSIZE_MAX : addressWidth);
    // For e-mail, 500 pixels shared by the two fields split 3 to 2, about 300 for the address and
    // 200 for the name. Otherwise the least and the greatest width are both 190, and the name
    // takes what is left.
    m_layout->setStretchFactor(m_address, mail ? 3 : 0);
    m_layout->setStretchFactor(m_name, mail ? 2 : 1);
}
