/*
 * Shows a one-line notice with an Undo button and hides it when a single-shot timer runs out.
 * showDeleted() starts the cycle and expire() ends it, either from the timer or from a click. The
 * bar restores nothing itself: it emits undoRequested().
 */
#include "ui/window/UndoBar.h"

#include "ui/style/AccessibleGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

UndoBar::UndoBar(QWidget* parent) : QFrame(parent), m_text(new QLabel(this))
{
    AccessibleGroup::mark(this);
    setObjectName(QStringLiteral("undoBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    m_text->setObjectName(QStringLiteral("undoBarText"));
    // Titles are the user's text, so one such as "<b>" must show as typed and not as markup.
    m_text->setTextFormat(Qt::PlainText);
    auto* undo = new QPushButton(tr("Undo"), this);
    undo->setObjectName(QStringLiteral("undoBarButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(m_text, 1);
    layout->addWidget(undo);
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &UndoBar::expire);
    connect(undo, &QPushButton::clicked, this, [this] {
        // The bar goes before the signal, so a slot that calls showDeleted() again does not have
        // its new notice hidden.
        expire();
        Q_EMIT undoRequested();
    });
    hide();
}

// One title is named, while three give "Deleted 3 messages." An empty list leaves a bar already on
// screen and its timer as they are.
void UndoBar::showDeleted(const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    m_text->setText(titles.size() == 1 ? tr("Deleted \u201c%1\u201d.").arg(titles.constFirst())
                                       : tr("Deleted %1 messages.").arg(titles.size()));
    show();
    // Starting a running timer restarts it, so a second delete gets the full time too.
    m_timer.start();
}

void UndoBar::expire()
{
    m_timer.stop();
    hide();
}

QString UndoBar::text() const
{
    return m_text->text();
}
