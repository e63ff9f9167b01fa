#include "ui/editor/EditorRecipientList.h"

#include "plan/EditorRules.h"
#include "ui/editor/RecipientFold.h"
#include "ui/editor/RecipientRow.h"
#include "ui/style/TextStyles.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

EditorRecipientList::EditorRecipientList(QWidget* parent)
    : QWidget(parent), m_fold(new RecipientFold(this)), m_rowLayout(new QVBoxLayout),
      m_add(new QPushButton(this))
{
    setObjectName(QStringLiteral("recipientList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fold);
    connect(m_fold, &RecipientFold::changed, this, &EditorRecipientList::applyFold);
    m_rowLayout->setSpacing(6);
    layout->addLayout(m_rowLayout);
    m_add->setObjectName(QStringLiteral("addRecipient"));
    TextStyles::linkButton(m_add);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    // Enter presses it too, as it does every other button of the form.
    m_add->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, &EditorRecipientList::addClicked);
}

bool EditorRecipientList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_add || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    m_add->click();
    return true;
}

void EditorRecipientList::focusRow(const QUuid& id)
{
    m_focusWanted = id;
    for (RecipientRow* row : std::as_const(m_rows)) {
        if (row->id() != id)
            continue;
        m_focusWanted = QUuid();
        if (row->isHidden()) {
            m_fold->openAll();
            applyFold();
        }
        row->focusName();
    }
}

void EditorRecipientList::applyFold()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const bool shows = m_fold->shows(i, m_shown.recipients[i]);
        if (m_rows[i]->isHidden() == shows)
            m_rows[i]->setVisible(shows);
    }
}

void EditorRecipientList::display(const PlannedMessage& message)
{
    if (message.id != m_shown.id)
        m_fold->restart(message.recipients.size());
    m_shown = message;
    m_fold->display(message.recipients.size());
    arrange(message.recipients);
    const bool removable = message.recipients.size() >= 2;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->display(message.recipients[i], message.channel, removable);
    const QString add = EditorRules::addRecipientText(message.channel);
    m_add->setText(add);
    m_add->setVisible(!add.isEmpty());
    applyFold();
    if (!m_focusWanted.isNull())
        focusRow(m_focusWanted);
    if (m_rows.size() < message.recipients.size())
        continueLater();
}

void EditorRecipientList::continueLater()
{
    if (m_continuing)
        return;
    m_continuing = true;
    QTimer::singleShot(0, this, [this] {
        m_continuing = false;
        display(m_shown);
    });
}

RecipientRow* EditorRecipientList::makeRow(const QUuid& id)
{
    auto* row = new RecipientRow(id, this);
    connect(row, &RecipientRow::groupToggled, this,
            [this, id](bool on) { Q_EMIT edited(id, [on](Recipient& r) { r.isGroup = on; }); });
    connect(row, &RecipientRow::nameEdited, this, [this, id](const QString& name) {
        Q_EMIT edited(id, [name](Recipient& r) { r.name = name; });
    });
    connect(row, &RecipientRow::addressEdited, this, [this, id](const QString& address) {
        Q_EMIT edited(id, [address](Recipient& r) { r.address = address; });
    });
    connect(row, &RecipientRow::removeClicked, this, [this, id] { Q_EMIT removeClicked(id); });
    return row;
}

// Brings the rows in line with the recipients: kept rows are reused, a bounded number of new
// ones made, the rest let go. Only rows out of place are moved, in the layout and in the
// keyboard order.
void EditorRecipientList::arrange(const QList<Recipient>& recipients)
{
    const bool same =
        std::equal(m_rows.cbegin(), m_rows.cend(), recipients.cbegin(), recipients.cend(),
                   [](const RecipientRow* row, const Recipient& r) { return row->id() == r.id; });
    if (same)
        return;
    // Showing a child lays out its parent at once: once per row would make a long list
    // quadratic. The layout waits until every row is in place.
    QLayout* whole = layout();
    whole->setEnabled(false);
    QHash<QUuid, RecipientRow*> kept;
    kept.reserve(m_rows.size());
    for (RecipientRow* row : std::as_const(m_rows))
        kept.insert(row->id(), row);
    QList<RecipientRow*> rows;
    rows.reserve(recipients.size());
    const qsizetype budget = std::clamp(m_rows.size(), firstRows, mostRowsPerTurn);
    qsizetype made = 0;
    for (const Recipient& recipient : recipients) {
        RecipientRow* row = kept.take(recipient.id);
        if (!row && made == budget)
            break;
        if (!row) {
            row = makeRow(recipient.id);
            ++made;
        }
        rows.append(row);
    }
    // A row may be the sender of the click that removed it: let it go once the click is over.
    for (RecipientRow* gone : std::as_const(kept)) {
        m_rowLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_rows = std::move(rows);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QLayoutItem* item = m_rowLayout->itemAt(int(i));
        if (!item || item->widget() != m_rows[i])
            place(i);
    }
    whole->setEnabled(true);
    whole->activate();
}

void EditorRecipientList::place(qsizetype index)
{
    RecipientRow* row = m_rows[index];
    m_rowLayout->removeWidget(row);
    m_rowLayout->insertWidget(int(index), row);
    row->show();
    // Each widget goes right after the one before it; what followed the list (the add button)
    // stays after the last row.
    // The first row follows the head of a long list.
    QList<QWidget*> order = row->focusOrder();
    if (index == 0)
        order = m_fold->focusOrder() + order;
    QWidget* previous = index > 0 ? m_rows[index - 1]->focusOrder().constLast() : m_before;
    for (QWidget* widget : std::as_const(order)) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}
