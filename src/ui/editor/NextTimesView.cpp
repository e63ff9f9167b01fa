/*
 * Shows the coming times of a message in a fixed set of labels made once by the constructor. Each
 * display asks for at most that many entries, fills the labels in order and hides the rest, with a
 * sentence in their place when there are none. It also stores the start the button offers, which a
 * click then emits as a request; the message itself is not changed here.
 */
#include "ui/editor/NextTimesView.h"

#include "model/NextTimes.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets both the number of labels made and the number of entries asked for, so each entry has a
// label.
constexpr int shownTimes = 5;

} // namespace

NextTimesView::NextTimesView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nextTimes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    m_heading = new QLabel(this);
    m_heading->setFont(TextStyles::bold(TextStyles::caption(m_heading->font())));
    m_heading->setObjectName(QStringLiteral("nextTimesHeading"));
    TextColours::applySecondary(m_heading, QPalette::Base);
    layout->addWidget(m_heading);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(1);
    layout->addLayout(m_lines);
    for (int i = 0; i < shownTimes; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("nextTime%1").arg(i));
        label->setWordWrap(true);
        label->setFont(TextStyles::callout(label->font()));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_lines->addWidget(label);
        m_labels.append(label);
    }
    m_empty = new QLabel(tr("No further times: the message will not be sent again."), this);
    m_empty->setObjectName(QStringLiteral("nextTimesEmpty"));
    m_empty->setWordWrap(true);
    m_empty->setFont(TextStyles::callout(m_empty->font()));
    layout->addWidget(m_empty);
    m_move = new QPushButton(tr("Start on the next chosen day"), this);
    m_move->setObjectName(QStringLiteral("startOnChosenDay"));
    // In a dialog, an auto-default button could be pressed by Enter typed in another field, which
    // would move the start unasked.
    m_move->setAutoDefault(false);
    layout->addWidget(m_move, 0, Qt::AlignLeft);

    connect(m_move, &QPushButton::clicked, this, [this] {
        if (m_moveTo)
            Q_EMIT startRequested(*m_moveTo);
    });
}

void NextTimesView::display(const PlannedMessage& message, Instant now, const Calendar& calendar)
{
    const QList<NextTimes::Entry> entries = NextTimes::list(message, now, calendar, shownTimes);
    m_heading->setText(message.paused ? tr("Next times once resumed") : tr("Next times"));
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels[i];
        // With two entries, labels 0 and 1 are filled and 2 to 4 hidden, so no time from an
        // earlier display lingers.
        if (i >= entries.size()) {
            label->hide();
            continue;
        }
        const NextTimes::Entry& entry = entries[i];
        // The note is the point of the list: it stands out from the plain times.
        label->setText(entry.note.isEmpty()
                           ? entry.when.toHtmlEscaped()
                           : entry.when.toHtmlEscaped() + QStringLiteral(" <b>(") +
                                 entry.note.toHtmlEscaped() + QStringLiteral(")</b>"));
        // The accessible name is built from the unescaped strings, so that a screen reader gets
        // neither tags nor entities.
        label->setAccessibleName(entry.note.isEmpty()
                                     ? entry.when
                                     : entry.when + QStringLiteral(" (") + entry.note + u')');
        label->show();
    }
    m_empty->setVisible(entries.isEmpty());
    // Worked out again on each display, so a click requests the start that fits the message last
    // shown; without one the button is hidden.
    m_moveTo = NextTimes::startOnChosenDay(message, calendar);
    m_move->setVisible(m_moveTo.has_value());
}
