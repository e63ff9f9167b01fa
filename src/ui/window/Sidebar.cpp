/*
 * Stacks the banners, a heading, the find field and the message list, and ties them to the planner
 * and the shared list model. Typed text goes to the model as its filter first, and then filtered()
 * tells the listeners. Keys pressed in the find field pass through eventFilter() to findKey(),
 * which may move focus to the list or emit firstChosen(). The permission banner follows the
 * planner: refreshBanner() runs once at construction and again at each allowedChanged.
 */
#include "ui/window/Sidebar.h"

#include "plan/TypingPermission.h"
#include "platform/Accessibility.h"
#include "scheduler/Planner.h"
#include "ui/list/MessageDelegate.h"
#include "ui/list/MessageListModel.h"
#include "ui/list/MessageListView.h"
#include "ui/style/GroupFrame.h"
#include "ui/style/PlaceholderColour.h"
#include "ui/style/TextColours.h"
#include "ui/style/TextStyles.h"
#include "ui/window/PlanFileBanner.h"
#include "ui/window/TypingBanner.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

// The planner is kept as a reference and the model as a plain pointer, so both must outlive the
// sidebar's use of them. The banners, the find field and the list are children of the sidebar and
// go with it.
Sidebar::Sidebar(Planner& planner, MessageListModel* model, QWidget* parent)
    : QWidget(parent), m_planner(planner), m_model(model)
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(minimum);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bannerRoom = new QVBoxLayout;
    bannerRoom->setContentsMargins(8, 8, 8, 0);
    bannerRoom->setSpacing(8);
    bannerRoom->addWidget(new PlanFileBanner(planner.store(), this));
    // This call sets m_banner, which refreshBanner() uses without a null check, so it has to come
    // before the refresh at the end.
    bannerRoom->addWidget(buildPermissionBanner());
    bannerRoom->addWidget(new TypingBanner(TypingPermission::of(planner), this));
    layout->addLayout(bannerRoom);

    auto* planned = new QLabel(tr("Planned"), this);
    planned->setObjectName(QStringLiteral("plannedHeader"));
    planned->setFont(TextStyles::bold(TextStyles::caption(planned->font())));
    // The placeholder colour of many themes is too faint for a heading (2:1).
    TextColours::applySecondary(planned, QPalette::Window);
    planned->setContentsMargins(16, 10, 16, 4);
    layout->addWidget(planned);

    // Find (Ctrl+F): the list shows only the messages that contain what is typed.
    m_find = new QLineEdit(this);
    PlaceholderColour::keep(m_find);
    m_find->setObjectName(QStringLiteral("findField"));
    m_find->setPlaceholderText(tr("Find"));
    m_find->setAccessibleName(tr("Find messages"));
    m_find->setToolTip(
        tr("Find (%1)").arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    m_find->setClearButtonEnabled(true);
    auto* findRoom = new QHBoxLayout;
    findRoom->setContentsMargins(12, 0, 12, 4);
    findRoom->addWidget(m_find);
    layout->addLayout(findRoom);
    // The filter sees the field's keys before the field does, so Escape, Down and Enter can be
    // taken without a subclass of QLineEdit.
    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The filter is set before the signal, so a slot on filtered() already finds the new rows
        // in the model.
        m_model->setFilter(text);
        Q_EMIT filtered();
    });

    m_list = new MessageListView(this);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setAccessibleName(tr("Planned messages"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new MessageDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list shows no menu of its own: it emits customContextMenuRequested, and whoever holds
    // list() answers it.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Stretch 1 gives the list all the spare height; the banners and the find field keep to what
    // they need.
    layout->addWidget(m_list, 1);

    connect(&planner, &Planner::allowedChanged, this, &Sidebar::refreshBanner);
    refreshBanner();
}

// Makes the banner and stores it in m_banner, but leaves its visibility to refreshBanner().
QWidget* Sidebar::buildPermissionBanner()
{
    m_banner = new GroupFrame(this);
    m_banner->setObjectName(QStringLiteral("permissionBanner"));
    // The rule names the object because QLabel is a QFrame too: a plain QFrame rule would also
    // give the labels inside a background and rounded corners.
    m_banner->setStyleSheet(QStringLiteral("QFrame#permissionBanner { background: "
                                           "palette(window); border-radius: 8px; }"));
    auto* banner = new QVBoxLayout(m_banner);
    banner->setContentsMargins(10, 4 + 6, 10, 4 + 6);
    banner->setSpacing(6);
    auto* needed = new QLabel(tr("Permission needed"), m_banner);
    TextStyles::apply(needed, TextStyles::bold);
    auto* why = new QLabel(tr("To press Send for you, the app needs the Accessibility permission."),
                           m_banner);
    why->setWordWrap(true);
    TextStyles::apply(why, TextStyles::callout);
    // A browser builds a page's accessibility tree only when asked to, even with the bus on.
    auto* browsers = new QLabel(tr("For WhatsApp Web, start Chromium with "
                                   "--force-renderer-accessibility, or restart Firefox after "
                                   "turning this on."),
                                m_banner);
    browsers->setObjectName(QStringLiteral("browserAccessibility"));
    browsers->setWordWrap(true);
    TextStyles::apply(browsers, TextStyles::caption);
    auto* open = new QPushButton(tr("Open the permission"), m_banner);
    open->setObjectName(QStringLiteral("openPermission"));
    banner->addWidget(needed, 0, Qt::AlignLeft);
    banner->addWidget(why);
    banner->addWidget(browsers);
    banner->addWidget(open, 0, Qt::AlignLeft);
    // The accessibility pointer is read at each click and may be null, in which case the click
    // does nothing.
    connect(open, &QPushButton::clicked, this, [this] {
        if (Accessibility* accessibility = m_planner.platform().accessibility)
            accessibility->requestTrust();
    });
    return m_banner;
}

// True means the key is used up and the field never sees it; false lets the field handle it as
// usual.
bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_find || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Only bare keys count, so Shift+Down or Ctrl+Enter stay with the field. The keypad modifier
    // is let through because the Enter of the number pad carries it.
    return key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier
               ? findKey(key->key())
               : false;
}

// Escape works whatever the list holds, so it is handled before the test for a first message. Down
// and Enter need a result: with none, they go back to the field unused.
bool Sidebar::findKey(int key)
{
    if (key == Qt::Key_Escape) {
        // A second Escape, on an empty field, leaves it for the list.
        if (m_find->text().isEmpty())
            m_list->setFocus(Qt::OtherFocusReason);
        // Clearing a field with text emits textChanged, which lifts the filter; clearing an empty
        // one emits nothing.
        m_find->clear();
        return true;
    }
    const std::optional<QUuid> first = m_model->firstId();
    if (!first)
        return false;
    if (key == Qt::Key_Down) {
        m_list->setFocus(Qt::OtherFocusReason);
        // Focus alone need not pick a row. Making the first result current also selects it, so the
        // arrow keys go on from there.
        m_list->setCurrentIndex(m_model->index(m_model->rowOf(*first)));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Q_EMIT firstChosen();
        return true;
    }
    return false;
}

void Sidebar::refreshBanner()
{
    m_banner->setVisible(!m_planner.allowed());
}
