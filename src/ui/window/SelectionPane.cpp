/*
 * Builds a centred column with a count line above a row of Pause, Resume and Delete buttons. The
 * pane changes no message itself: each click goes straight out as a signal, and the receiver has
 * to know which messages are picked. The count comes in through setCount(), and until its first
 * call the line is empty.
 */
#include "ui/window/SelectionPane.h"

#include "ui/style/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SelectionPane::SelectionPane(QWidget* parent) : QWidget(parent), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("selectionPane"));
    m_count->setObjectName(QStringLiteral("selectionCount"));
    TextStyles::apply(m_count, TextStyles::title2);
    auto* pause = new QPushButton(tr("Pause"), this);
    pause->setObjectName(QStringLiteral("pauseSelected"));
    auto* resume = new QPushButton(tr("Resume"), this);
    resume->setObjectName(QStringLiteral("resumeSelected"));
    auto* remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("deleteSelected"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pause);
    buttons->addWidget(resume);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    // This stretch and the one at the end share the spare height equally, which keeps the content
    // in the middle.
    layout->addStretch(1);
    layout->addWidget(m_count, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(pause, &QPushButton::clicked, this, &SelectionPane::pauseRequested);
    connect(resume, &QPushButton::clicked, this, &SelectionPane::resumeRequested);
    connect(remove, &QPushButton::clicked, this, &SelectionPane::removeRequested);
}

// Only the text changes here; the buttons stay enabled whatever the count, so 3 gives "3 messages
// selected".
void SelectionPane::setCount(qsizetype count)
{
    m_count->setText(tr("%1 messages selected").arg(count));
}
