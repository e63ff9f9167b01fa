#pragma once

#include "model/PlannedMessage.h"
#include "plan/RepeatChoice.h"
#include "ui/editor/EditorSession.h"

#include <functional>
#include <QList>
#include <QUuid>
#include <QWidget>

class Attention;
class AttentionLine;
class Planner;
class PlanStore;
class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class NextTimesView;
class FilledPreviewView;
class QScrollArea;
class DeliveryLine;
class EditorFooter;
class EditorRecipientList;
class EditorStartPicker;
class Stepper;
class WeekdayToggles;

// The detail pane: one planned message as a form, edited in place through an EditorSession,
// which saves every change at once; a saved message has Done, not Save. The repeat controls keep
// their own view state (RepeatChoice), which survives a change of message and is written to the
// rule only when it differs from it.
class Editor : public QWidget {
    Q_OBJECT

public:
    Editor(Planner& planner, Attention& attention, QWidget* parent = nullptr);

    // Shows the message with this id. A different id than before reloads the repeat choice from
    // the new message's rule; what its rule does not carry keeps its value.
    void bind(const QUuid& id, bool isNew);
    const QUuid& messageId() const { return m_session.id(); }
    bool isNew() const { return m_session.isNew(); }
    const RepeatChoice& repeat() const { return m_repeat; }

    // The Save item for the window's toolbar (Ctrl+S), shown while there is something to save;
    // it lives as long as the editor.
    QAction* saveAction() const { return m_saveAction; }

    void save();
    void sendNow();

Q_SIGNALS:
    // Delete, or Cancel on a new message (also Escape there): the window removes the message and
    // closes the editor.
    void removeRequested();
    // After Save (a new message, or a held change applied).
    void saved(const QUuid& id);
    // Done, or Escape on a saved message: every change is saved already.
    void closeRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setRepeat(const std::function<void(RepeatChoice&)>& change);
    // A change of the start or the rule, which the session may hold until Save: the form shows
    // it either way.
    void editWhen(const std::function<void(PlannedMessage&)>& change);
    void storeRule();

    void refresh();
    void refreshRecipients(const PlannedMessage& message);
    void refreshRepeat();
    void refreshActions(const PlannedMessage& message);
    void startEdited();
    void refreshAids(const PlannedMessage& message);
    // The keyboard order follows the form from top to bottom, the footer last.
    void orderFocus();
    void escape();
    void applyColours();

    QWidget* buildGeneral();
    QWidget* buildRecipients();
    QWidget* buildMessage();
    QWidget* buildWhen();
    void connectRecipients();

    Planner& m_planner;
    Attention& m_attention;
    EditorSession m_session;
    RepeatChoice m_repeat;

    AttentionLine* m_attentionLine = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_channel = nullptr;
    QWidget* m_deliverySection = nullptr;
    DeliveryLine* m_delivery = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_recipientsSection = nullptr;
    EditorRecipientList* m_recipients = nullptr;
    QWidget* m_subjectSection = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QToolButton* m_previewToggle = nullptr;
    FilledPreviewView* m_preview = nullptr;
    QFormLayout* m_whenForm = nullptr;
    EditorStartPicker* m_start = nullptr;
    QLabel* m_pastHint = nullptr;
    QComboBox* m_repeatPicker = nullptr;
    Stepper* m_stepper = nullptr;
    WeekdayToggles* m_weekdays = nullptr;
    QCheckBox* m_paused = nullptr;
    NextTimesView* m_nextTimes = nullptr;
    EditorFooter* m_footer = nullptr;
    QAction* m_saveAction = nullptr;
};
