#include "ui/window/EmptyState.h"

#include "ui/style/TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyState::EmptyState(QWidget* parent) : QWidget(parent), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(10);
    auto* heading = new QLabel(tr("Write it now. It goes out on time."), this);
    heading->setObjectName(QStringLiteral("emptyTitle"));
    TextStyles::apply(heading, TextStyles::title2);
    auto* body = new QLabel(tr("Press + to plan a message, or import a list of names, "
                               "numbers and dates."),
                            this);
    body->setObjectName(QStringLiteral("emptyBody"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    m_note->setObjectName(QStringLiteral("importNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter);
    TextStyles::apply(m_note, TextStyles::callout);
    m_note->hide();
    layout->addStretch(1);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(body);
    layout->addWidget(m_note);
    layout->addStretch(1);
}

void EmptyState::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}
