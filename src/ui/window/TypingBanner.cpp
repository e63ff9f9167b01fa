/*
 * Shows the typing permission in the sidebar with a button that asks for it. A click only calls
 * ask(); the banner's text, button and visibility are all set by refresh(), which runs at
 * construction and whenever the permission reports a change.
 */
#include "ui/window/TypingBanner.h"

#include "plan/TypingPermission.h"
#include "ui/style/TextStyles.h"
#include "ui/window/TypingAction.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TypingBanner::TypingBanner(TypingPermission& permission, QWidget* parent)
    : GroupFrame(parent), m_permission(permission)
{
    setObjectName(QStringLiteral("typingBanner"));
    // The object name keeps the rule off the labels, which are QFrames as well.
    setStyleSheet(QStringLiteral("QFrame#typingBanner { background: palette(window); "
                                 "border-radius: 8px; }"));
    auto* banner = new QVBoxLayout(this);
    banner->setContentsMargins(10, 4 + 6, 10, 4 + 6);
    banner->setSpacing(6);
    auto* heading = new QLabel(tr("Typing for group messages"), this);
    TextStyles::apply(heading, TextStyles::bold);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("typingState"));
    m_state->setWordWrap(true);
    TextStyles::apply(m_state, TextStyles::callout);
    m_allow = new QPushButton(TypingAction::allowText(), this);
    m_allow->setObjectName(QStringLiteral("allowTyping"));
    banner->addWidget(heading, 0, Qt::AlignLeft);
    banner->addWidget(m_state);
    banner->addWidget(m_allow, 0, Qt::AlignLeft);
    connect(m_allow, &QPushButton::clicked, &m_permission, &TypingPermission::ask);
    connect(&m_permission, &TypingPermission::changed, this, &TypingBanner::refresh);
    refresh();
}

void TypingBanner::refresh()
{
    const TypingConsent consent = m_permission.state();
    m_state->setText(TypingAction::state(consent));
    // While the desktop's dialog is open, a second request is held back.
    m_allow->setEnabled(consent != TypingConsent::asking);
    // wanted() alone decides whether the banner shows, so the text and button are kept current
    // even while it is hidden.
    setVisible(m_permission.wanted());
}
