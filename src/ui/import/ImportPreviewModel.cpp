/*
 * Presents a ListImport::Preview as a flat table with a tick box per row. The preview holds the
 * rows, ticks and choices, and cells are read from it on demand, so nothing is cached here.
 * setPreview() swaps it, setChoices() replans its rows and setData() changes one tick; each tells
 * the views what changed and then emits checkedCountChanged, from which the dialog updates its
 * count and Import button.
 */
#include "ui/import/ImportPreviewModel.h"

#include "model/Calendar.h"
#include "model/DisplayText.h"
#include "platform/PlatformWords.h"

#include <climits>
#include <QBrush>

using Preview = ListImport::Preview;

ImportPreviewModel::ImportPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

ImportPreviewModel::~ImportPreviewModel() = default;

void ImportPreviewModel::setPreview(std::shared_ptr<ListImport::Preview> preview)
{
    // The swap has to lie between the two reset calls, as views drop their old indexes and row
    // count there. A null preview leaves an empty table.
    beginResetModel();
    m_preview = std::move(preview);
    endResetModel();
    Q_EMIT checkedCountChanged();
}

void ImportPreviewModel::setChoices(const ListImport::Choices& choices)
{
    // Equal choices end here, which spares the views a full repaint when a control's signal
    // changed nothing.
    if (!m_preview || m_preview->choices() == choices)
        return;
    m_preview->setChoices(choices);
    // The rows stay; every cell may change.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnTotal - 1));
    Q_EMIT checkedCountChanged();
}

// Problems are bits, so a row can have several; they are joined in the order tested here. For
// e-mail, badAddress with unreadDate gives "Not an e-mail address; Date not read", and 0 gives an
// empty text.
QString ImportPreviewModel::problemText(std::uint16_t problems, Channel channel)
{
    QStringList texts;
    if (problems & Preview::noRecipient)
        texts.append(tr("No name or address"));
    if (problems & Preview::noAddress)
        texts.append(tr("No number: choose an address column"));
    if (problems & Preview::badAddress)
        texts.append(channel == Channel::email
                         ? tr("Not an e-mail address")
                         : tr("Not a number for %1").arg(PlatformWords::channelName(channel)));
    if (problems & Preview::duplicate)
        texts.append(tr("Already planned"));
    if (problems & Preview::unreadDate)
        texts.append(tr("Date not read"));
    if (problems & Preview::noBirthday)
        texts.append(tr("No birthday"));
    if (problems & Preview::pastDate)
        texts.append(tr("This date has passed: switch on Birthdays or pick a date"));
    if (problems & Preview::noText)
        texts.append(tr("No message text: give one for all rows above"));
    return texts.join(QStringLiteral("; "));
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_preview)
        return 0;
    // Qt counts rows in int, so a larger count is capped instead of wrapping to a negative number.
    return int(std::min<qsizetype>(m_preview->rowCount(), INT_MAX));
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

// Expects a preview and a valid row, both checked by data(). The import column falls to the
// default and has no text, just its tick box.
QVariant ImportPreviewModel::display(int row, int column) const
{
    switch (column) {
    case name:
        return m_preview->name(row);
    case address:
        return m_preview->address(row);
    case message:
        return m_preview->text(row);
    case date:
        return m_preview->dateText(row);
    case becomes:
        return m_preview->outcome(row);
    case firstTime: {
        // A row without a start leaves the cell empty; a yearly one gets ", every year" after the
        // time.
        const auto start = m_preview->start(row);
        if (!start)
            return QString();
        const QString when = DisplayText::shortForm(*start, m_preview->calendar());
        return m_preview->rule(row) == Repeat::yearly() ? tr("%1, every year").arg(when) : when;
    }
    case note:
        return problemText(m_preview->problems(row), m_preview->choices().channel);
    default:
        return {};
    }
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!m_preview || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    if (column == import && role == Qt::CheckStateRole)
        return m_preview->checked(row) ? Qt::Checked : Qt::Unchecked;
    // The tooltip repeats the cell's text, so that text cut off by a narrow column can still be
    // read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return display(row, column);
    if (role == Qt::ForegroundRole && m_preview->problems(row) != 0 &&
        (column == note || column == date))
        return QBrush(QColor(Qt::darkRed));
    return {};
}

bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_preview || index.column() != import || role != Qt::CheckStateRole)
        return false;
    // Anything but Qt::Checked, a partial check included, unticks the row.
    const bool on = value.toInt() == Qt::Checked;
    m_preview->setChecked(index.row(), on);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT checkedCountChanged();
    return true;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Without this flag the view would draw the box but ignore clicks on it, and setData() would
    // not be reached.
    if (index.column() == import)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers go to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case import:
        return tr("Import");
    case name:
        return tr("Name");
    case address:
        return tr("Address");
    case message:
        return tr("Message");
    case date:
        return tr("Date");
    case becomes:
        return tr("Becomes");
    case firstTime:
        return tr("First time");
    case note:
        return tr("Problem");
    default:
        return {};
    }
}
