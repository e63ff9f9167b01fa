/*
 * Keeps the state behind a foldable recipient list: the count last given to display(), the fold
 * flag and the text in the find field. shows() answers from those three and changes nothing, so
 * display() has to run with the current count before rows are asked about. Typing and the toggle
 * both refresh the head first and then emit changed(), the sign to ask shows() again.
 */
#include "ui/editor/RecipientFold.h"

#include "ui/style/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RecipientFold::RecipientFold(QWidget* parent)
    : QWidget(parent), m_total(new QLabel(this)), m_find(new QLineEdit(this)),
      m_toggle(new QPushButton(this))
{
    setObjectName(QStringLiteral("recipientFold"));
    m_total->setObjectName(QStringLiteral("recipientCount"));
    m_find->setObjectName(QStringLiteral("recipientFind"));
    m_find->setPlaceholderText(tr("Find a recipient"));
    m_find->setAccessibleName(tr("Find a recipient"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(220);
    m_toggle->setObjectName(QStringLiteral("recipientFoldToggle"));
    TextStyles::linkButton(m_toggle);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_total);
    layout->addWidget(m_toggle);
    layout->addStretch(1);
    layout->addWidget(m_find);
    connect(m_find, &QLineEdit::textChanged, this, [this] {
        display(m_count);
        Q_EMIT changed();
    });
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        m_folded = !m_folded;
        display(m_count);
        Q_EMIT changed();
    });
    hide();
}

void RecipientFold::restart(qsizetype count)
{
    // m_count is not touched here, so display(count) has to follow.
    m_folded = count > longerThan;
    m_find->clear();
}

void RecipientFold::display(qsizetype count)
{
    m_count = count;
    const bool isLong = count > longerThan;
    setVisible(isLong);
    if (!isLong)
        return;
    m_total->setText(tr("%1 recipients").arg(count));
    m_toggle->setText(m_folded ? tr("Show all") : tr("Show fewer"));
    // Finding looks through every row, folded or not.
    m_toggle->setVisible(m_find->text().isEmpty());
}

bool RecipientFold::shows(qsizetype index, const Recipient& recipient) const
{
    // With 10 recipients every row shows, whatever the field holds; with 11, folded and nothing to
    // find, rows 0 to 4 do.
    if (m_count <= longerThan)
        return true;
    const QString wanted = m_find->text().trimmed();
    if (wanted.isEmpty())
        return !m_folded || index < foldedRows;
    return recipient.name.contains(wanted, Qt::CaseInsensitive) ||
           recipient.address.contains(wanted, Qt::CaseInsensitive);
}

void RecipientFold::openAll()
{
    // Unfolded before the clear, since clearing text runs the textChanged handler at once. An
    // empty field sends no such signal, so display() is called here too.
    m_folded = false;
    m_find->clear();
    display(m_count);
}

QList<QWidget*> RecipientFold::focusOrder() const
{
    return {m_toggle, m_find};
}
