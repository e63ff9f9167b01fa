/*
 * Shows the preview entries computed for a message as a column of labels: the recipients, the
 * framed text, then one label per note. Each display empties the layout and builds the labels
 * again from the given message, time and calendar, so no entry is kept between calls.
 */
#include "ui/editor/FilledPreviewView.h"

#include "model/FilledPreview.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

FilledPreviewView::FilledPreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("filledPreview"));
    m_entries = new QVBoxLayout(this);
    m_entries->setContentsMargins(0, 6, 0, 0);
    m_entries->setSpacing(6);
}

void FilledPreviewView::add(QWidget* widget)
{
    m_entries->addWidget(widget);
    // At once, not when the layout next gets round to it: the preview is read right after.
    widget->show();
}

void FilledPreviewView::display(const PlannedMessage& message, Instant now,
                                const Calendar& calendar)
{
    // A handful of labels: rebuilt whole, since recipients come and go.
    while (QLayoutItem* item = m_entries->takeAt(0)) {
        // takeAt hands over the item but not its widget, which is still a child of this view: both
        // are deleted, or old labels would stay visible beneath the new ones. An empty layout
        // gives null and ends the loop.
        delete item->widget();
        delete item;
    }
    for (const FilledPreview::Entry& entry : FilledPreview::list(message, now, calendar)) {
        auto* who = new QLabel(entry.who, this);
        who->setObjectName(QStringLiteral("previewWho"));
        who->setWordWrap(true);
        who->setFont(TextStyles::bold(TextStyles::caption(who->font())));
        TextColours::applySecondary(who, QPalette::Base);
        add(who);
        auto* text = new QLabel(entry.text, this);
        text->setObjectName(QStringLiteral("previewText"));
        // Plain text keeps markup in a message as written: "<b>" shows as those three characters,
        // not as bold.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setFrameShape(QFrame::StyledPanel);
        text->setMargin(6);
        add(text);
        for (const QString& line : entry.notes) {
            auto* note = new QLabel(line, this);
            note->setObjectName(QStringLiteral("previewNote"));
            note->setTextFormat(Qt::PlainText);
            note->setWordWrap(true);
            note->setFont(TextStyles::caption(note->font()));
            add(note);
        }
    }
}
