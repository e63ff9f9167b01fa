/*
 * Shows the send history with two filters and an export, and keeps none of the entries itself. The
 * model reads the store's log; a choice in either box runs applyFilter(), which hands a filter to
 * the model, and the model's reset runs refresh() to set the empty-list label. When the log
 * changes, refreshTitles() rebuilds the message box while keeping the choice. Export reads the
 * store directly and so bypasses the filter. The store is held by reference and must outlive the
 * dialog.
 */
#include "ui/history/HistoryDialog.h"

#include "plan/HistoryCsv.h"
#include "store/DurableFile.h"
#include "store/PlanStore.h"
#include "ui/history/HistoryDelegate.h"
#include "ui/history/HistoryModel.h"
#include "ui/style/Symbols.h"
#include "ui/style/TextStyles.h"
#include "ui/style/WheelGuard.h"

#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString sizeKey = QStringLiteral("history/size");

// The window's settings, under the program's name in the user's configuration folder.
QSettings settings()
{
    // QSettings cannot be copied; returned as a temporary, it is built straight in the caller.
    // Each call makes its own object, which writes its changes out when destroyed.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillon-vanta"),
                     QStringLiteral("window"));
}

} // namespace

HistoryDialog::HistoryDialog(const PlanStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_model(new HistoryModel(store, this)),
      m_empty(new QLabel(this)), m_outcome(new QComboBox(this)), m_message(new QComboBox(this)),
      m_list(new QListView(this))
{
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(tr("History"));
    setMinimumSize(minimumWidth, minimumHeight);
    // The saved size, or 640 by 460 when none is saved, is cut to the screen and then raised to
    // the minimum. With 2000 by 1500 saved and 1366 by 728 available, it opens at 1366 by 728; on
    // a screen smaller than 480 by 320 the minimum wins.
    QSize size = settings().value(sizeKey, QSize(width, height)).toSize();
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size.expandedTo(minimumSize()));

    auto* title = new QLabel(tr("History"), this);
    title->setObjectName(QStringLiteral("historyTitle"));
    TextStyles::apply(title, TextStyles::title2);
    auto* exportButton = new QPushButton(tr("Export CSV\u2026"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
    // this one.
    exportButton->setAutoDefault(false);
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    // Done has no keyboard shortcut: Return must not close the sheet.
    done->setAutoDefault(false);
    done->setDefault(false);

    m_outcome->setObjectName(QStringLiteral("outcomeFilter"));
    WheelGuard::apply(m_outcome);
    m_outcome->setAccessibleName(tr("Show outcome"));
    // This item carries no data, which applyFilter() reads as no limit; the others carry their
    // outcome.
    m_outcome->addItem(tr("All outcomes"));
    for (HistoryOutcome outcome :
         {HistoryOutcome::sent, HistoryOutcome::handedOver, HistoryOutcome::notSent}) {
        m_outcome->addItem(Symbols::outcome(outcome),
                           outcome == HistoryOutcome::notSent ? tr("Not sent or missed")
                                                              : HistoryOutcomes::name(outcome),
                           QVariant::fromValue(outcome));
    }
    m_message->setObjectName(QStringLiteral("messageFilter"));
    WheelGuard::apply(m_message);
    m_message->setAccessibleName(tr("Show message"));
    // Sized for 16 characters instead of its longest item, so that a long title does not widen the
    // sheet.
    m_message->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_message->setMinimumContentsLength(16);

    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new HistoryDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Reading a long history by keys: arrows, Page Up/Down, Home and End.
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAlternatingRowColors(true);

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(exportButton);
    top->addWidget(done);
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_outcome);
    filters->addWidget(m_message, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addLayout(filters);
    layout->addWidget(m_empty);
    layout->addWidget(m_list, 1);

    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(exportButton, &QPushButton::clicked, this, &HistoryDialog::exportAsked);
    connect(m_outcome, &QComboBox::currentIndexChanged, this, &HistoryDialog::applyFilter);
    connect(m_message, &QComboBox::currentIndexChanged, this, &HistoryDialog::applyFilter);
    connect(&store, &PlanStore::logChanged, this, &HistoryDialog::refreshTitles);
    // A changed log and a changed filter both end in a reset, so one connection keeps the label
    // right for both.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryDialog::refresh);
    // The model collected its rows before these connections were made, so the first state is
    // filled in by hand.
    refreshTitles();
    refresh();
    m_list->setFocus(Qt::OtherFocusReason);
}

void HistoryDialog::refresh()
{
    // The whole log is asked, not the model: a log with entries but no visible rows means the
    // filter hid them all.
    const bool nothing = m_store.log().isEmpty();
    m_empty->setText(nothing ? tr("Nothing has been sent yet.")
                             : tr("Nothing matches this filter."));
    m_empty->setVisible(m_model->rowCount() == 0);
}

void HistoryDialog::refreshTitles()
{
    // The message picked stays picked while the log grows, even before it has entries again.
    const QVariant picked = m_message->currentData();
    // clear() and addItem() move the current index. Unblocked, that would run applyFilter() in the
    // middle of the rebuild, drop the message filter and scroll the list to the top.
    const QSignalBlocker quiet(m_message);
    m_message->clear();
    m_message->addItem(tr("All messages"));
    QStringList titles = m_model->titles();
    if (picked.isValid() && !titles.contains(picked.toString()))
        titles.append(picked.toString());
    // The data is the title as the log holds it, line breaks included, because the filter compares
    // that and not the shown text. An untitled entry has an empty but valid string as data, which
    // keeps "Untitled" apart from "All messages".
    for (const QString& title : std::as_const(titles))
        m_message->addItem(title.isEmpty() ? tr("Untitled") : HistoryModel::oneLine(title), title);
    // findData() gives -1 when nothing matches, which max() turns into row 0, all messages.
    m_message->setCurrentIndex(picked.isValid() ? std::max(0, m_message->findData(picked)) : 0);
}

void HistoryDialog::applyFilter()
{
    HistoryModel::Filter filter;
    const QVariant outcome = m_outcome->currentData();
    if (outcome.isValid())
        filter.outcome = outcome.value<HistoryOutcome>();
    const QVariant title = m_message->currentData();
    if (title.isValid())
        filter.title = title.toString();
    // The model ignores a filter equal to its own, so no reset follows then.
    m_model->setFilter(filter);
    // The newest match first, wherever the list was scrolled before.
    m_list->scrollToTop();
}

void HistoryDialog::done(int result)
{
    // accept(), reject(), Escape and the window's close button all come through done(), so the
    // size is saved on each of these ways out.
    settings().setValue(sizeKey, size());
    QDialog::done(result);
}

std::optional<QString> HistoryDialog::exportTo(const QString& path) const
{
    // The whole history, newest first as the sheet lists it: a filter narrows what is read here,
    // never what is exported, so that a file never passes for the whole history when it is not.
    QList<LogEntry> entries = m_store.log();
    // entries is a copy, so reversing it leaves the store's log in its own order, oldest first.
    std::reverse(entries.begin(), entries.end());
    return DurableFile::write(path, HistoryCsv::text(entries).toUtf8());
}

void HistoryDialog::exportAsked()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export History"), QDir::home().filePath(tr("Quillon Vanta history.csv")),
        tr("CSV files (*.csv)"));
    // Cancelling the file dialog gives an empty path.
    if (path.isEmpty())
        return;
    // A value here is the reason for the failure; an empty optional means the file was written.
    if (const std::optional<QString> problem = exportTo(path)) {
        QMessageBox::warning(this, tr("Export History"),
                             tr("The history could not be exported: %1").arg(*problem));
    }
}
