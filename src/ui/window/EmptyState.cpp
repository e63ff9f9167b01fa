/*
 * Lays out three centred labels, heading, body and note, in a column between two stretches that
 * keep it in the middle of the pane. The constructor starts with the text for an empty plan;
 * setPlanEmpty swaps heading and body together, while setNote touches only the note.
 */
#include "ui/window/EmptyState.h"

#include "ui/style/TextStyles.h"

#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Only the key's name for the texts, in the platform's own spelling, such as Ctrl+N; it binds no
// shortcut.
QString newKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
}

} // namespace

EmptyState::EmptyState(QWidget* parent)
    : QWidget(parent), m_heading(new QLabel(this)), m_body(new QLabel(this)),
      m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(10);
    m_heading->setObjectName(QStringLiteral("emptyTitle"));
    TextStyles::apply(m_heading, TextStyles::title2);
    m_body->setObjectName(QStringLiteral("emptyBody"));
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignHCenter);
    m_note->setObjectName(QStringLiteral("importNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter);
    TextStyles::apply(m_note, TextStyles::callout);
    // Hidden until setNote brings text, so the empty label adds no extra spacing to the column.
    m_note->hide();
    layout->addStretch(1);
    layout->addWidget(m_heading, 0, Qt::AlignHCenter);
    layout->addWidget(m_body);
    layout->addWidget(m_note);
    layout->addStretch(1);
    setPlanEmpty(true);
}

void EmptyState::setPlanEmpty(bool empty)
{
    m_heading->setText(empty ? tr("Write it now. It goes out on time.")
                             : tr("Pick a message to see it here."));
    m_body->setText(empty ? tr("Press %1 to plan a message, or import a list of names, numbers "
                               "and dates.")
                                .arg(newKey())
                          : tr("Or press %1 to plan a new one.").arg(newKey()));
}

void EmptyState::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}
