/*
 * Shows the store's log as a list in a fixed-size window, with a line of text when the log is
 * empty. The dialog and its model work from the same store, which is held by reference and must
 * outlive the dialog. The dialog itself switches only the label when the log changes; the list's
 * content comes from the model.
 */
#include "ui/HistoryDialog.h"

#include "store/PlanStore.h"
#include "ui/HistoryDelegate.h"
#include "ui/HistoryModel.h"
#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const PlanStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_model(new HistoryModel(store, this)),
      m_empty(new QLabel(tr("Nothing has been sent yet."), this)), m_list(new QListView(this))
{
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(tr("History"));
    setFixedSize(width, height);

    auto* title = new QLabel(tr("History"), this);
    title->setObjectName(QStringLiteral("historyTitle"));
    TextStyles::apply(title, TextStyles::title2);
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    // Done has no keyboard shortcut: Return must not close the sheet.
    done->setAutoDefault(false);
    done->setDefault(false);

    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_model);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    m_list->setItemDelegate(new HistoryDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAlternatingRowColors(true);

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addWidget(m_empty);
    layout->addWidget(m_list, 1);

    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(&store, &PlanStore::logChanged, this, &HistoryDialog::refresh);
    // The signal tells only of later changes, so the label's first state is set here.
    refresh();
}

void HistoryDialog::refresh()
{
    m_empty->setVisible(m_store.log().isEmpty());
}
