/*
 * Keeps the desktop's answer for the channel last asked about, so that repeated display calls only
 * rebuild the sentence.
 */
#include "ui/editor/DeliveryLine.h"

#include "plan/EditorRules.h"
#include "platform/Desktop.h"
#include "scheduler/HandOver.h"
#include "ui/style/TextStyles.h"

DeliveryLine::DeliveryLine(Desktop* desktop, QWidget* parent) : QLabel(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("deliverySentence"));
    setWordWrap(true);
    setFont(TextStyles::callout(font()));
}

void DeliveryLine::display(Channel channel)
{
    if (m_asked != channel) {
        m_asked = channel;
        const std::optional<QString> scheme = HandOver::scheme(channel);
        // With no scheme or no desktop the handler becomes an empty string, not an empty optional.
        m_handler = scheme && m_desktop ? m_desktop->handlerFor(*scheme) : QString();
    }
    setText(EditorRules::deliverySentence(channel, m_handler));
}

void DeliveryLine::forget()
{
    m_asked.reset();
}

void DeliveryLine::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (!m_asked)
        return;
    // Copied first, because forget() empties m_asked; display then finds a difference and asks
    // again.
    const Channel channel = *m_asked;
    forget();
    display(channel);
}
