/*
 * Shows the form's buttons and hints and switches them by the State that the owner passes to
 * display; the State itself is not kept. Clicks leave as signals for the owner to act on. Colours
 * are set once at construction and again whenever the palette changes.
 */
#include "ui/editor/EditorFooter.h"

#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Moves the focus away before disabling, since Qt would pass it to the next widget in the tab
// order: after Send now that is Delete, where a press of the space bar would count. With a null
// safe the choice is left to Qt.
void enable(QPushButton* button, bool enabled, QWidget* safe)
{
    if (!enabled && button->hasFocus() && safe)
        safe->setFocus(Qt::OtherFocusReason);
    button->setEnabled(enabled);
}

} // namespace

EditorFooter::EditorFooter(QWidget* parent)
    : QWidget(parent), m_save(new QPushButton(this)), m_done(new QPushButton(tr("Done"), this)),
      m_send(new QPushButton(tr("Send now"), this)), m_delete(new QPushButton(this)),
      m_savedMark(new QLabel(this)),
      m_newHint(TextStyles::hint(tr("A new message stays paused until you press Save message."),
                                 QStringLiteral("newHint"), this)),
      m_readyHint(TextStyles::hint({}, QStringLiteral("readyHint"), this))
{
    setObjectName(QStringLiteral("editorFooter"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAutoDefault(false);
    m_done->setToolTip(tr("Every change is saved as you make it."));
    m_savedMark->setObjectName(QStringLiteral("savedMark"));
    TextStyles::apply(m_savedMark, TextStyles::caption);
    m_send->setObjectName(QStringLiteral("sendNowButton"));
    m_send->setAutoDefault(false);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(m_save);
    row->addWidget(m_done);
    row->addWidget(m_send);
    row->addStretch(1);
    row->addWidget(m_savedMark);
    row->addWidget(m_delete);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 10);
    layout->setSpacing(4);
    layout->addLayout(row);
    layout->addWidget(m_newHint);
    layout->addWidget(m_readyHint);
    applyColours();

    connect(m_save, &QPushButton::clicked, this, &EditorFooter::saveClicked);
    connect(m_done, &QPushButton::clicked, this, &EditorFooter::doneClicked);
    connect(m_send, &QPushButton::clicked, this, &EditorFooter::sendClicked);
    connect(m_delete, &QPushButton::clicked, this, &EditorFooter::removeClicked);
}

void EditorFooter::display(const State& state, QWidget* safe)
{
    m_save->setText(state.isNew ? tr("Save message") : tr("Apply change"));
    // A saved message has nothing to save: only a held change of its time waits for a press.
    const bool saves = state.isNew || state.holds;
    // A hidden button would pass the focus on in the same way. When nothing is to be saved isNew
    // is false, so Done is among the buttons this call shows.
    if (!saves && m_save->hasFocus())
        m_done->setFocus(Qt::OtherFocusReason);
    m_save->setVisible(saves);
    enable(m_save, state.canSave, safe);
    m_done->setVisible(!state.isNew);
    m_savedMark->setVisible(!state.isNew);
    m_savedMark->setText(markText(state));
    enable(m_send, state.canSend, safe);
    m_delete->setText(state.isNew ? tr("Cancel") : tr("Delete"));
    m_newHint->setVisible(state.isNew);
    m_readyHint->setText(state.readyHint);
    m_readyHint->setVisible(!state.readyHint.isEmpty());
}

// A failed save outranks a held time: with both set the mark reads "Not saved". For a new message
// the text is set as well, but the label is hidden.
QString EditorFooter::markText(const State& state)
{
    if (state.saveFails)
        return tr("Not saved");
    return state.holds ? tr("Saved, except the new time") : tr("Saved");
}

QList<QWidget*> EditorFooter::focusOrder() const
{
    // Hidden buttons are listed too: the order is set once, and Qt passes over whatever is hidden
    // when Tab is pressed.
    return {m_save, m_done, m_send, m_delete};
}

void EditorFooter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

// The colours that are not the palette's own are worked out from it, so they stay readable in
// light and dark palettes alike.
void EditorFooter::applyColours()
{
    // Read from the footer and not from the buttons, whose palettes already carry the results of
    // an earlier run.
    const QPalette base = palette();
    m_save->setStyleSheet(TextStyles::prominent(QStringLiteral("QPushButton"), base));
    const QColor strong = base.color(QPalette::Active, QPalette::ButtonText);
    const QColor disabled = TextColours::readable(
        base.color(QPalette::Disabled, QPalette::ButtonText),
        TextColours::buttonFace(base.color(QPalette::Disabled, QPalette::Button), strong), strong);
    for (QPushButton* button : {m_send, m_delete}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
        button->setPalette(palette);
    }
    // Copied after the loop, so it already has the disabled text colour. Only the active and
    // inactive groups turn destructive; a disabled Delete therefore has the same text colour as a
    // disabled Send now.
    QPalette destructive = m_delete->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        destructive.setColor(group, QPalette::ButtonText,
                             TextColours::destructive(TextColours::buttonFace(
                                 base.color(group, QPalette::Button), strong)));
    m_delete->setPalette(destructive);
    for (QLabel* hint : {m_savedMark, m_newHint, m_readyHint})
        TextColours::applySecondary(hint, QPalette::Window);
}
