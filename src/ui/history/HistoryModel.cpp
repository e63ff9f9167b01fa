/*
 * Presents the store's log as list rows without copying entries: m_rows holds log positions, and
 * data() looks the entry up in the store when asked. collect() rebuilds m_rows from the log and
 * the filter, and must run whenever either changes. After construction each rebuild sits between
 * beginResetModel() and endResetModel(), so views drop their old indexes. For the log this relies
 * on the store emitting logAboutToChange before logChanged, in pairs.
 */
#include "ui/history/HistoryModel.h"

#include "model/DisplayText.h"
#include "scheduler/Planner.h"
#include "store/PlanStore.h"
#include "ui/style/Symbols.h"

#include <QCollator>
#include <QSet>

HistoryModel::HistoryModel(const PlanStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store)
{
    collect();
    // The log is read through the store; the reset brackets the assignment so the view never
    // asks for a row the store no longer has.
    connect(&store, &PlanStore::logAboutToChange, this, &HistoryModel::beginResetModel);
    connect(&store, &PlanStore::logChanged, this, [this] {
        collect();
        endResetModel();
    });
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& log = m_store.log();
    // A row beyond m_rows gives -1, and a position past the end of the log is refused too, so the
    // lookup stays inside the log.
    const qsizetype at = m_rows.value(index.row(), -1);
    if (at < 0 || at >= log.size())
        return {};
    const LogEntry& entry = log[at];
    const HistoryOutcome outcome = HistoryOutcomes::of(entry);
    switch (role) {
    case Qt::DisplayRole:
        return heading(entry.title, entry.to);
    case Qt::DecorationRole:
        return Symbols::outcome(outcome);
    case Qt::AccessibleTextRole:
        return HistoryOutcomes::name(outcome) + QStringLiteral(": ") +
               heading(entry.title, entry.to);
    case Qt::AccessibleDescriptionRole:
        return DisplayText::df(entry.at) + QStringLiteral(". ") + entry.note;
    case OkRole:
        return entry.ok;
    case OutcomeRole:
        return QVariant::fromValue(outcome);
    case TimeRole:
        return DisplayText::df(entry.at);
    case NoteRole:
        return entry.note;
    default:
        return {};
    }
}

void HistoryModel::setFilter(const Filter& filter)
{
    // An equal filter is dropped early: a reset would make the view forget its current item for
    // nothing.
    if (filter == m_filter)
        return;
    beginResetModel();
    m_filter = filter;
    collect();
    endResetModel();
}

QList<LogEntry> HistoryModel::shown() const
{
    QList<LogEntry> entries;
    entries.reserve(m_rows.size());
    // Positions are used unchecked, so this must not be called between a change of the log and the
    // collect() that follows it.
    for (qsizetype at : m_rows)
        entries.append(m_store.log()[at]);
    return entries;
}

QStringList HistoryModel::titles() const
{
    QSet<QString> seen;
    QStringList titles;
    for (const LogEntry& entry : m_store.log()) {
        if (!seen.contains(entry.title)) {
            seen.insert(entry.title);
            titles.append(entry.title);
        }
    }
    // Only the sorting ignores case. The set does not, so "Rent" and "rent" are both listed.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(titles.begin(), titles.end(), collator);
    return titles;
}

bool HistoryModel::passes(const LogEntry& entry) const
{
    // A part of the filter that is not set lets everything through; when both are set, both must
    // match.
    if (m_filter.outcome && HistoryOutcomes::of(entry) != *m_filter.outcome)
        return false;
    return !m_filter.title || entry.title == *m_filter.title;
}

void HistoryModel::collect()
{
    const auto& log = m_store.log();
    m_rows.clear();
    // A log of three entries gives 2, 1, 0, or 2, 0 if the middle one fails the filter. The
    // position is signed, so an empty log starts at -1 and the loop does not run.
    for (qsizetype at = log.size() - 1; at >= 0; --at) {
        if (passes(log[at]))
            m_rows.append(at);
    }
}

QString HistoryModel::heading(const QString& title, const QString& to)
{
    if (title.isEmpty())
        return oneLine(to);
    return oneLine(title + QStringLiteral(" \u2192 ") + to);
}

QString HistoryModel::oneLine(QString text)
{
    // Imported titles can hold line breaks; a row has room for one line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // The pair "\r\n" has to be replaced before these single characters, or one break would leave
    // two spaces.
    for (const QChar breakChar : {QChar(u'\n'), QChar(u'\r'), QChar(u'\v'), QChar(u'\f'),
                                  QChar(0x85), QChar(0x2028), QChar(0x2029)})
        text.replace(breakChar, QChar(u' '));
    return text;
}
