/*
 * Builds a framed panel of one wrapped text and two buttons, which fills itself from a log entry
 * or hides. Clicks leave as signals, and the owner decides what they do and calls display again
 * with the new state.
 */
#include "ui/editor/AttentionLine.h"

#include "model/DisplayText.h"
#include "model/LogEntry.h"
#include "platform/PlatformWords.h"
#include "ui/style/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AttentionLine::AttentionLine(QWidget* parent)
    : GroupFrame(parent), m_text(new QLabel(this)), m_send(new QPushButton(tr("Send now"), this)),
      m_dismiss(new QPushButton(tr("Dismiss"), this))
{
    setObjectName(QStringLiteral("attentionLine"));
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::AlternateBase);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("attentionText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextStyles::apply(m_text, TextStyles::callout);
    m_send->setObjectName(QStringLiteral("attentionSend"));
    m_send->setAutoDefault(false);
    m_dismiss->setObjectName(QStringLiteral("attentionDismiss"));
    m_dismiss->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(m_send, &QPushButton::clicked, this, &AttentionLine::sendClicked);
    connect(m_dismiss, &QPushButton::clicked, this, &AttentionLine::dismissClicked);
    // No failure is known before the first display.
    hide();
}

QString AttentionLine::text(const LogEntry& failure)
{
    // A missed note says when, and that Send now is the remedy, already.
    if (PlatformWords::isMissed(failure.note))
        return failure.note;
    // Both values go into one arg() call, so a "%1" inside the note stays text; with chained calls
    // it could be taken for a place marker.
    return tr("Not sent on %1: %2").arg(DisplayText::df(failure.at), failure.note);
}

void AttentionLine::display(const LogEntry* failure, bool canSend)
{
    setVisible(failure != nullptr);
    // For null only the visibility changes: the old text and button state stay behind, unseen,
    // until the next failure replaces them. The entry is read only during this call.
    if (!failure)
        return;
    m_text->setText(text(*failure));
    // A screen reader meets the line as a named part of the editor, reading why first.
    setAccessibleName(m_text->text());
    m_send->setEnabled(canSend);
}
