/*
 * Builds the form for one planned message and moves data both ways. A control's signal becomes a
 * small edit function passed to m_session, and refresh writes the session's message back into the
 * controls. Refresh also follows signals of the store, the flags and the planner, so plain fields
 * are set only where they differ and with their signals blocked; otherwise an update would return
 * as an edit. The repeat controls go through m_repeat, from which the rule is derived. Until bind
 * opens a message there is nothing to show.
 */
#include "ui/editor/Editor.h"

#include "model/Calendar.h"
#include "plan/Attention.h"
#include "plan/EditorRules.h"
#include "platform/Clock.h"
#include "platform/PlatformWords.h"
#include "platform/SystemClock.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/editor/AttentionLine.h"
#include "ui/editor/DeliveryLine.h"
#include "ui/editor/EditorCard.h"
#include "ui/editor/EditorFooter.h"
#include "ui/editor/EditorRecipientList.h"
#include "ui/editor/EditorSession.h"
#include "ui/editor/EditorStartPicker.h"
#include "ui/editor/FilledPreviewView.h"
#include "ui/editor/NextTimesView.h"
#include "ui/editor/Stepper.h"
#include "ui/editor/WeekdayToggles.h"
#include "ui/style/PlaceholderColour.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"
#include "ui/style/WheelGuard.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int everyNMinimum = 2;
constexpr int everyNMaximum = 60;
// Past this the form stops growing: longer lines are harder to read.
constexpr int readableWidth = 720;

// QLineEdit::setText moves the cursor to the end and clears the undo history, so an equal text is
// not set again: a refresh may come while the user types in the middle of a word. The blocker
// keeps textChanged from reporting the new text as an edit.
void setText(QLineEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

// Serves any picker with currentIndex and setCurrentIndex. Blocking matters most for the repeat
// picker, whose signal would otherwise run setRepeat and refresh again from within a refresh.
template <typename Widget> void setIndex(Widget* picker, int index)
{
    if (picker->currentIndex() == index)
        return;
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(index);
}

} // namespace

Editor::Editor(Planner& planner, Attention& attention, QWidget* parent)
    : QWidget(parent), m_planner(planner), m_attention(attention), m_session(planner)
{
    setObjectName(QStringLiteral("editor"));
    PlaceholderColour::keep(this);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("editorForm"));
    form->setMaximumWidth(readableWidth);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);
    m_attentionLine = new AttentionLine(form);
    layout->addWidget(m_attentionLine);
    layout->addWidget(buildGeneral());
    m_delivery = new DeliveryLine(m_planner.platform().desktop, form);
    auto* deliveryLayout = new QVBoxLayout;
    deliveryLayout->addWidget(m_delivery);
    m_deliverySection = EditorCard::section({}, deliveryLayout, form);
    layout->addWidget(m_deliverySection);
    layout->addWidget(buildRecipients());
    m_subject = new QLineEdit(form);
    m_subject->setObjectName(QStringLiteral("subjectField"));
    auto* subjectLayout = new QFormLayout;
    subjectLayout->addRow(tr("Subject"), m_subject);
    m_subjectSection = EditorCard::section({}, subjectLayout, form);
    layout->addWidget(m_subjectSection);
    layout->addWidget(buildMessage());
    layout->addWidget(buildWhen());
    layout->addStretch(1);

    // The form keeps its readable width at the left of a wide pane.
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The form takes the width up to its maximum and the empty stretch takes the rest. Without the
    // stretch the layout would centre the form in a wide pane.
    pageLayout->addWidget(form, 1);
    pageLayout->addStretch(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("editorScroll"));
    m_scroll->setWidget(page);
    // Makes the page follow the width of the view; otherwise it would keep its own size and the
    // text would not wrap to the pane.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_footer = new EditorFooter(this);
    m_footer->setMaximumWidth(readableWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_footer);

    m_saveAction = new QAction(this);
    m_saveAction->setObjectName(QStringLiteral("toolbarSave"));
    m_saveAction->setShortcut(QKeySequence::Save);
    // The shortcut answers only once the action has been added to a widget, as a toolbar does, and
    // then wherever the focus is in that window.
    m_saveAction->setShortcutContext(Qt::WindowShortcut);
    m_saveAction->setToolTip(PlatformWords::saveMessageTip());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is inside the editor, so it keeps its meaning elsewhere
    // in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    connect(m_subject, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_session.edit([&](PlannedMessage& m) { m.subject = text; });
    });
    connect(m_saveAction, &QAction::triggered, this, &Editor::save);
    connect(escape, &QShortcut::activated, this, &Editor::escape);
    connect(m_footer, &EditorFooter::saveClicked, this, &Editor::save);
    connect(m_footer, &EditorFooter::doneClicked, this, &Editor::closeRequested);
    connect(m_footer, &EditorFooter::sendClicked, this, &Editor::sendNow);
    connect(m_footer, &EditorFooter::removeClicked, this, &Editor::removeRequested);
    // Each of these sources can change what the form shows or which actions are possible, so each
    // leads to a full refresh.
    connect(&m_planner.store(), &PlanStore::messagesChanged, this, &Editor::refresh);
    connect(&m_planner.store(), &PlanStore::saveProblemChanged, this, &Editor::refresh);
    connect(&m_attention, &Attention::changed, this, &Editor::refresh);
    connect(m_attentionLine, &AttentionLine::sendClicked, this, &Editor::sendNow);
    connect(m_attentionLine, &AttentionLine::dismissClicked, this, [this] {
        // Flags are kept by title, not by id, and refreshActions looks them up the same way.
        // Without a message there is nothing to acknowledge.
        if (const PlannedMessage* m = m_session.message())
            m_attention.acknowledge(m->title);
    });
    connect(&m_planner, &Planner::busyChanged, this, &Editor::refresh);
    // Both calls work on the finished tree of widgets: the colours find labels by object name, and
    // setTabOrder needs its widgets in one window. They have to stay after the last section is
    // placed.
    applyColours();
    orderFocus();
}

QWidget* Editor::buildGeneral()
{
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("titleField"));
    m_channel = new QComboBox;
    m_channel->setObjectName(QStringLiteral("channelPicker"));
    WheelGuard::apply(m_channel);
    // An item's index is its channel's index in Channels::allCases; the handler below and refresh
    // both count on that order.
    for (Channel channel : Channels::allCases)
        m_channel->addItem(PlatformWords::channelName(channel));

    auto* layout = new QFormLayout;
    layout->addRow(tr("Title (only you see it)"), m_title);
    layout->addRow(tr("Send through"), m_channel);

    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_session.edit([&](PlannedMessage& m) { m.title = text; });
    });
    // Connected after the items are added: the first addItem moves the index from -1 to 0, which
    // would otherwise arrive as an edit. The range check also covers -1, the index of a picker
    // with no selection.
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && size_t(index) < Channels::allCases.size())
            m_session.edit(
                [&](PlannedMessage& m) { m.channel = Channels::allCases[size_t(index)]; });
    });
    return EditorCard::section({}, layout, this);
}

QWidget* Editor::buildRecipients()
{
    m_recipients = new EditorRecipientList;
    auto* layout = new QVBoxLayout;
    layout->addWidget(m_recipients);
    m_recipientsSection = EditorCard::section(tr("To"), layout, this);
    m_recipientsSection->setObjectName(QStringLiteral("recipientsSection"));
    connectRecipients();
    return m_recipientsSection;
}

void Editor::connectRecipients()
{
    connect(m_recipients, &EditorRecipientList::addClicked, this, [this] {
        // Made outside the edit so that its id is still at hand afterwards to name the new row.
        // The edit comes first, as focusRow needs a row to find.
        const Recipient added;
        m_session.edit([&](PlannedMessage& m) { m.recipients.append(added); });
        // The next thing to type is the new person's name.
        m_recipients->focusRow(added.id);
        // The focus may be nowhere or in another part of the window, and ensureWidgetVisible works
        // only for widgets inside the scroll area.
        if (QWidget* focus = QApplication::focusWidget(); focus && m_scroll->isAncestorOf(focus))
            m_scroll->ensureWidgetVisible(focus);
    });
    connect(m_recipients, &EditorRecipientList::edited, this,
            [this](const QUuid& id, const EditorRecipientList::Change& change) {
                m_session.editRecipient(id, change);
            });
    connect(m_recipients, &EditorRecipientList::removeClicked, this, [this](const QUuid& id) {
        m_session.edit([&](PlannedMessage& m) {
            // The id picks the recipient, not a row number, so a list that has changed in the
            // meantime does not lose someone else. An id that is not there removes nothing.
            m.recipients.removeIf([&](const Recipient& r) { return r.id == id; });
        });
    });
}

QWidget* Editor::buildMessage()
{
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setAccessibleName(tr("Message text"));
    m_text->setMinimumHeight(110);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tab moves on to the next control instead of being typed into the message, which keeps the
    // keyboard order of orderFocus working.
    m_text->setTabChangesFocus(true);
    // The filled text is shown beside the text, for the recipients as they are now.
    m_previewToggle = new QToolButton;
    m_previewToggle->setObjectName(QStringLiteral("previewToggle"));
    m_previewToggle->setText(tr("Preview"));
    m_previewToggle->setCheckable(true);
    m_preview = new FilledPreviewView;
    m_preview->hide();
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_previewToggle, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    layout->addLayout(textRow);
    layout->addWidget(m_preview);
    connect(m_previewToggle, &QToolButton::toggled, this, [this](bool on) {
        m_preview->setVisible(on);
        // refreshAids passes the preview over while the toggle is off, so its content may be old
        // and is filled at the moment it is turned on.
        if (const std::optional<PlannedMessage> current = m_session.shown())
            refreshAids(*current);
    });
    layout->addWidget(TextStyles::hint(tr("{first} and {name} are replaced with each person's "
                                          "name; {date} and {day} with the day it is sent."),
                                       QStringLiteral("placeholderHint"), this));
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // This signal carries no text, unlike that of a line edit, so the text is read back from
        // the field.
        const QString text = m_text->toPlainText();
        m_session.edit([&](PlannedMessage& m) { m.text = text; });
    });
    QWidget* box = EditorCard::section(tr("Message"), layout, this);
    box->setObjectName(QStringLiteral("messageSection"));
    return box;
}

QWidget* Editor::buildWhen()
{
    m_start = new EditorStartPicker;
    m_pastHint = TextStyles::hint({}, QStringLiteral("pastStartHint"), this);

    m_repeatPicker = new QComboBox;
    m_repeatPicker->setObjectName(QStringLiteral("repeatPicker"));
    WheelGuard::apply(m_repeatPicker);
    // The item's index is the kind itself: refreshRepeat and the handler below use it without a
    // conversion, so the items must be added in the order of the kinds.
    for (int kind = 0; kind < RepeatChoice::kindCount; ++kind)
        m_repeatPicker->addItem(RepeatChoice::text(kind));

    m_stepper = new Stepper(everyNMinimum, everyNMaximum);
    m_stepper->setObjectName(QStringLiteral("everyNStepper"));

    m_weekdays = new WeekdayToggles;
    connect(m_weekdays, &WeekdayToggles::toggled, this, [this](int day, bool on) {
        setRepeat([&](RepeatChoice& repeat) {
            if (on)
                repeat.days.insert(day);
            else
                repeat.days.erase(day);
        });
    });

    m_paused = new QCheckBox(tr("Paused"));
    m_paused->setObjectName(QStringLiteral("pausedToggle"));

    // Kept as a member because later refreshes hide whole rows through it; hiding just the field
    // would leave a row's label and spacing behind.
    m_whenForm = new QFormLayout;
    m_whenForm->addRow(tr("Date and time"), m_start);
    m_whenForm->addRow(QString(), m_pastHint);
    m_whenForm->addRow(tr("Repeat"), m_repeatPicker);
    m_whenForm->addRow(m_stepper);
    m_whenForm->addRow(m_weekdays);
    m_whenForm->addRow(m_paused);
    m_nextTimes = new NextTimesView;
    m_whenForm->addRow(m_nextTimes);
    // The requested start arrives complete, so it goes straight to editWhen; startEdited would
    // read the picker instead.
    connect(m_nextTimes, &NextTimesView::startRequested, this,
            [this](Instant start) { editWhen([&](PlannedMessage& m) { m.start = start; }); });

    connect(m_start, &EditorStartPicker::committed, this, &Editor::startEdited);
    connect(m_repeatPicker, &QComboBox::currentIndexChanged, this,
            [this](int kind) { setRepeat([&](RepeatChoice& repeat) { repeat.kind = kind; }); });
    connect(m_stepper, &Stepper::stepped, this, [this](std::int64_t n) {
        setRepeat([&](RepeatChoice& repeat) { repeat.everyN = n; });
    });
    connect(m_paused, &QCheckBox::toggled, this,
            [this](bool on) { m_session.edit([&](PlannedMessage& m) { m.paused = on; }); });
    QWidget* box = EditorCard::section(tr("When"), m_whenForm, this);
    box->setObjectName(QStringLiteral("whenSection"));
    return box;
}

void Editor::bind(const QUuid& id, bool isNew)
{
    // Worked out before open, which changes the session's id. Binding the same message again keeps
    // m_repeat and the delivery answer.
    const bool another = id != m_session.id();
    m_session.open(id, isNew);
    if (another) {
        // All of this comes before refresh, which draws from it: the delivery line asks the
        // desktop anew, and refreshRepeat shows m_repeat, not the message's rule. If there is no
        // message, m_repeat stays as it was.
        m_start->forget();
        m_delivery->forget();
        if (const PlannedMessage* m = m_session.message())
            m_repeat.load(m->rule);
    }
    refresh();
    // The same message keeps its scroll position and focus, so a repeated bind does not disturb
    // someone who is typing.
    if (!another)
        return;
    // Another message is read from the top; a new one is written from its title.
    m_scroll->verticalScrollBar()->setValue(0);
    if (!isNew)
        return;
    // The suggested title is replaced by what is typed.
    m_title->setFocus(Qt::OtherFocusReason);
    m_title->selectAll();
}

void Editor::escape()
{
    if (m_session.isNew())
        Q_EMIT removeRequested();
    else
        Q_EMIT closeRequested();
}

void Editor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The labels' colours are chosen against the palette of the moment, so a switch between light
    // and dark needs them worked out again.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

// Headers and hints are drawn in a secondary colour that stays readable on what is behind them:
// headers stand on the window, hints inside the cards.
void Editor::applyColours()
{
    // EditorCard::section gives every header the same object name, so all matches are taken, not
    // the first.
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("sectionHeader")))
        TextColours::applySecondary(label, QPalette::Window);
    for (const QString& name : {QStringLiteral("placeholderHint"), QStringLiteral("pastStartHint"),
                                QStringLiteral("nextTimesHeading")})
        for (QLabel* label : findChildren<QLabel*>(name))
            TextColours::applySecondary(label, QPalette::Base);
}

void Editor::orderFocus()
{
    // The recipient rows place themselves between the channel and the add button.
    m_recipients->setFocusAfter(m_channel);
    QList<QWidget*> order{m_title, m_channel, m_recipients->addButton()};
    order << m_subject << m_text << m_previewToggle << m_start << m_repeatPicker
          << m_stepper->decrementButton() << m_stepper->incrementButton();
    for (QToolButton* day : m_weekdays->buttons())
        order << day;
    order << m_paused;
    // Takes the widgets m_nextTimes holds at this point, nested ones too; those that cannot take
    // the focus drop out in the loop below.
    order += m_nextTimes->findChildren<QWidget*>();
    order += m_footer->focusOrder();
    QWidget* previous = nullptr;
    // Links each widget that can take the focus to the one before it. For A, B and C where B takes
    // none, A is linked directly to C, because previous moves on only past a widget that was used.
    for (QWidget* widget : std::as_const(order)) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

// The view state changes first, the rule is derived from it and stored, and the repeat controls
// are redrawn last. The redraw is needed even if the rule comes out the same, since a new kind
// shows or hides rows.
void Editor::setRepeat(const std::function<void(RepeatChoice&)>& change)
{
    change(m_repeat);
    storeRule();
    refreshRepeat();
}

// Replaces the whole rule with the one derived from m_repeat, so the message never holds parts of
// two different choices.
void Editor::storeRule()
{
    const Repeat rule = m_repeat.rule();
    editWhen([&](PlannedMessage& m) { m.rule = rule; });
}

void Editor::editWhen(const std::function<void(PlannedMessage&)>& change)
{
    // When the session returns false, the form is refreshed here, so that a held start or rule and
    // the Apply change button still appear. On true it is left to the store's signal.
    if (!m_session.edit(change))
        refresh();
}

// Runs when the picker commits and once more from save. The message's start goes along to picked
// because the picker cannot supply the seconds: 09:30:25 changed to 10:00 becomes 10:00:25.
void Editor::startEdited()
{
    const std::optional<PlannedMessage> current = m_session.shown();
    if (!current)
        return;
    // The picker shows hours and minutes; the seconds stay as they were.
    if (const auto start = m_start->picked(current->start, Calendar::current())) {
        editWhen([&](PlannedMessage& m) { m.start = *start; });
        return;
    }
    // Nothing usable was picked: the picker's own state is dropped first, so that showStart in
    // refresh can put the message's start back.
    m_start->forget();
    refresh();
}

void Editor::save()
{
    // Ctrl+S may come while the date field is being edited: what it shows is meant.
    startEdited();
    // The session gets the rule as the controls show it now. The signal goes out only if the
    // session reports that it saved.
    if (m_session.save(m_repeat.rule()))
        Q_EMIT saved(m_session.id());
}

void Editor::sendNow()
{
    const PlannedMessage* m = m_session.message();
    // The footer, the attention line and outside callers all arrive here, and the planner may have
    // become busy since the buttons were last updated, so the condition is checked again.
    if (!m || !EditorRules::canSend(*m, m_planner.busy()))
        return;
    // Sending is acting on the flag; a failure of this send flags the message afresh.
    m_attention.acknowledge(m->title);
    m_session.sendNow();
}

void Editor::refresh()
{
    // A copy, not a reference into the session: m below stays valid even if setting a control
    // leads back to the session.
    const std::optional<PlannedMessage> current = m_session.shown();
    if (!current)
        return;
    const PlannedMessage& m = *current;
    const Channel channel = m.channel;

    setText(m_title, m.title);
    // The distance from the start of allCases is the picker's index: 0 for the first channel, 2
    // for the third.
    setIndex(m_channel,
             int(std::find(Channels::allCases.begin(), Channels::allCases.end(), channel) -
                 Channels::allCases.begin()));
    m_delivery->display(channel);
    // Depends on the sentence display has just set; an empty one hides the whole card, not only
    // the label.
    m_deliverySection->setVisible(!m_delivery->text().isEmpty());
    refreshRecipients(m);
    m_subjectSection->setVisible(EditorRules::showsSubject(channel));
    setText(m_subject, m.subject);
    // setPlainText puts the cursor at the start and clears the undo history, so an equal text is
    // left alone, as in the line edits.
    if (m_text->toPlainText() != m.text) {
        const QSignalBlocker blocker(m_text);
        m_text->setPlainText(m.text);
    }
    m_start->showStart(m.start, Calendar::current());
    if (m_paused->isChecked() != m.paused) {
        const QSignalBlocker blocker(m_paused);
        m_paused->setChecked(m.paused);
    }
    // Draws from m_repeat rather than from m.rule, so a setting the rule does not carry is not
    // lost in a refresh.
    refreshRepeat();
    refreshActions(m);
    refreshAids(m);
}

void Editor::refreshAids(const PlannedMessage& m)
{
    const Calendar calendar = Calendar::current();
    // One moment and one calendar serve the next times, the hint and the preview, so that the
    // three agree even when a minute or a day turns over during the refresh.
    const Instant now = m_session.now();
    m_nextTimes->display(m, now, calendar);
    QString past = EditorRules::pastStartHint(m, now, calendar);
    if (m_session.holds())
        past += QLatin1Char(' ') + tr("Apply change to use it; Done keeps the old time.");
    m_pastHint->setText(past);
    m_whenForm->setRowVisible(m_pastHint, !past.isEmpty());
    if (m_previewToggle->isChecked())
        m_preview->display(m, now, calendar);
}

void Editor::refreshRecipients(const PlannedMessage& m)
{
    m_recipientsSection->setVisible(EditorRules::showsRecipients(m.channel));
    // Filled even while the section is hidden, so the rows are up to date when a channel with
    // recipients is chosen.
    m_recipients->display(m);
}

void Editor::refreshRepeat()
{
    setIndex(m_repeatPicker, m_repeat.kind);
    // A file may hold an interval of 1, or one too large for an int, shown as it is.
    m_stepper->setValue(m_repeat.everyN, m_repeat.everyN == 1
                                             ? tr("Every 1 day")
                                             : tr("Every %1 days").arg(m_repeat.everyN));
    m_weekdays->display(m_repeat.days);
    // Hiding a row does not touch its value. With 5 days set, choosing a weekly repeat and then
    // going back shows 5 again, because only kind has changed in m_repeat.
    m_whenForm->setRowVisible(m_stepper, m_repeat.kind == RepeatChoice::everyFewDays);
    m_whenForm->setRowVisible(m_weekdays, m_repeat.kind == RepeatChoice::everyWeek);
}

void Editor::refreshActions(const PlannedMessage& m)
{
    // One result feeds the attention line, the toolbar action and the footer, so their buttons
    // cannot disagree about what is possible.
    const EditorRules::Actions actions = EditorRules::actions(m, m_planner.busy());
    m_attentionLine->display(m_attention.flag(m.title), actions.canSend);
    const bool isNew = m_session.isNew();
    const bool holds = m_session.holds();
    // A saved message's changes are in the plan already: nothing is left to save.
    m_saveAction->setText(isNew ? tr("Save message") : tr("Apply change"));
    m_saveAction->setVisible(isNew || holds);
    m_saveAction->setEnabled(actions.canSave);
    // The values are matched to the fields of State by position, so a new or moved field has to be
    // followed here. An empty hint hides its label, and m_title takes the focus from a footer
    // button that is about to be disabled.
    m_footer->display({isNew, actions.canSave, holds, m_planner.store().saveProblem().has_value(),
                       actions.canSend,
                       actions.ready ? QString() : EditorRules::readyHint(m.channel)},
                      m_title);
}
