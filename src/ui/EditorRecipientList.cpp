/*
 * Keeps a column of recipient rows in step with a message and passes on what the user does there.
 * display() first has arrange() match the rows to the recipients by id, then fills each row by
 * index. Edits go the other way: a row's signal is sent on with its recipient's id. Nothing here
 * changes the message; rows come and go only with the next display().
 */
#include "ui/EditorRecipientList.h"

#include "ui/EditorRules.h"
#include "ui/RecipientRow.h"

#include <QPushButton>
#include <QVBoxLayout>

EditorRecipientList::EditorRecipientList(QWidget* parent)
    : QWidget(parent), m_rowLayout(new QVBoxLayout), m_add(new QPushButton(this))
{
    setObjectName(QStringLiteral("recipientList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    layout->addLayout(m_rowLayout);
    m_add->setObjectName(QStringLiteral("addRecipient"));
    m_add->setFlat(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 2px 0; }"));
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    connect(m_add, &QPushButton::clicked, this, &EditorRecipientList::addClicked);
}

bool EditorRecipientList::display(const PlannedMessage& message)
{
    // Must come first: afterwards the rows and the recipients agree in number and order, which the
    // indexing below relies on.
    const bool moved = arrange(message.recipients);
    const bool removable = message.recipients.size() >= 2;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->display(message.recipients[i], message.channel, removable);
    const QString add = EditorRules::addRecipientText(message.channel);
    m_add->setText(add);
    m_add->setVisible(!add.isEmpty());
    return moved;
}

QList<QWidget*> EditorRecipientList::focusOrder() const
{
    QList<QWidget*> order;
    order.reserve(m_rows.size() * 4 + 1);
    for (const RecipientRow* row : m_rows)
        order += row->focusOrder();
    order.append(m_add);
    return order;
}

RecipientRow* EditorRecipientList::makeRow(const QUuid& id)
{
    auto* row = new RecipientRow(id, this);
    // Each handler holds its own copy of the id, so it stays right wherever the row is moved.
    connect(row, &RecipientRow::groupToggled, this,
            [this, id](bool on) { Q_EMIT groupToggled(id, on); });
    connect(row, &RecipientRow::nameEdited, this,
            [this, id](const QString& name) { Q_EMIT nameEdited(id, name); });
    connect(row, &RecipientRow::addressEdited, this,
            [this, id](const QString& address) { Q_EMIT addressEdited(id, address); });
    connect(row, &RecipientRow::removeClicked, this, [this, id] { Q_EMIT removeClicked(id); });
    return row;
}

// Brings the rows in line with the recipients: kept rows are reused, new ones made, the rest let
// go. Only rows out of place are moved in the layout.
bool EditorRecipientList::arrange(const QList<Recipient>& recipients)
{
    // Given both ends, std::equal compares the lengths too, so a recipient added at the end counts
    // as a difference.
    const bool same =
        std::equal(m_rows.cbegin(), m_rows.cend(), recipients.cbegin(), recipients.cend(),
                   [](const RecipientRow* row, const Recipient& r) { return row->id() == r.id; });
    if (same)
        return false;
    QHash<QUuid, RecipientRow*> kept;
    kept.reserve(m_rows.size());
    for (RecipientRow* row : std::as_const(m_rows))
        kept.insert(row->id(), row);
    QList<RecipientRow*> rows;
    rows.reserve(recipients.size());
    for (const Recipient& recipient : recipients) {
        // Taking a row out leaves in the hash only those without a recipient; an unknown id gives
        // null.
        RecipientRow* row = kept.take(recipient.id);
        rows.append(row ? row : makeRow(recipient.id));
    }
    // A row may be the sender of the click that removed it: let it go once the click is over.
    for (RecipientRow* gone : std::as_const(kept)) {
        m_rowLayout->removeWidget(gone);
        // Until the deferred deletion runs, the row is still a child here and would stay painted.
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Places before i are already right. Going from A, B, C to C, A, B moves only C: once it
        // is at 0, A and B match. Past the end there is no item, as for a new last row.
        QLayoutItem* item = m_rowLayout->itemAt(int(i));
        if (item && item->widget() == rows[i])
            continue;
        m_rowLayout->removeWidget(rows[i]);
        m_rowLayout->insertWidget(int(i), rows[i]);
        rows[i]->show();
    }
    m_rows = std::move(rows);
    return true;
}
