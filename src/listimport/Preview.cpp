#include "listimport/Preview.h"

#include "listimport/AddressKind.h"
#include "listimport/Characters.h"
#include "platform/PlatformWords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ListImport {

namespace {

constexpr double undatedDelaySeconds = 3600;
constexpr double none = std::numeric_limits<double>::quiet_NaN();

// Starts compare to the millisecond: a plan file keeps instants as doubles of seconds.
qint64 millis(Instant instant)
{
    return qint64(std::llround(instant.sinceReference * 1000));
}

QString recipientKey(const Recipient& recipient)
{
    if (recipient.isGroup)
        return QStringLiteral("group:") + recipient.name;
    return AddressKind::key(recipient.address);
}

bool usable(Channel channel, QStringView address)
{
    switch (channel) {
    case Channel::whatsapp:
    case Channel::whatsappBusiness:
        return address.isEmpty() || AddressKind::isPhone(address);
    case Channel::messages:
        return AddressKind::isPhone(address);
    case Channel::email:
        return AddressKind::isEmail(address);
    case Channel::telegram:
    case Channel::other:
        return true;
    }
    return false;
}

} // namespace

Preview::Preview(std::shared_ptr<const Table> table, const Calendar& calendar, Instant now,
                 const QList<PlannedMessage>& existing)
    : m_table(std::move(table)), m_calendar(calendar), m_now(now)
{
    m_header = m_table->lineCount() > 0 ? m_table->lineCells(0) : QStringList();
    const auto today = m_calendar.wallTime(now);
    m_year = today ? today->year : 2001;
    for (const PlannedMessage& message : existing) {
        for (const Recipient& recipient : message.recipients)
            m_existing.insert({recipientKey(recipient), millis(message.start)});
    }
    const qsizetype rows = std::max<qsizetype>(0, m_table->lineCount() - 1);
    m_ticks.assign(size_t(rows), -1);
    m_choices = suggested(*m_table);
    refresh();
}

Choices Preview::suggested(const Table& table)
{
    Choices choices;
    choices.columns = initialColumns(table);
    choices.channel =
        holdsEmail(table, choices.columns.address) ? Channel::email : Channel::whatsapp;
    const auto date = choices.columns.date;
    choices.birthdays = date && isBirthdayHeader(table.cell(0, *date));
    return choices;
}

void Preview::setChoices(const Choices& choices)
{
    if (choices == m_choices)
        return;
    m_choices = choices;
    refresh();
}

QStringView Preview::cell(qsizetype row, std::optional<qsizetype> column) const
{
    if (!column)
        return {};
    return Characters::trimmed(m_table->cell(row + 1, *column));
}

QString Preview::name(qsizetype row) const
{
    const QStringView given = cell(row, m_choices.columns.name);
    const QStringView family = cell(row, m_choices.columns.family);
    if (family.isEmpty())
        return given.toString();
    if (given.isEmpty())
        return family.toString();
    return given.toString() + QChar(u' ') + family.toString();
}

QString Preview::address(qsizetype row) const
{
    return cell(row, m_choices.columns.address).toString();
}

QString Preview::text(qsizetype row) const
{
    return cell(row, m_choices.columns.message).toString();
}

QString Preview::dateText(qsizetype row) const
{
    return cell(row, m_choices.columns.date).toString();
}

void Preview::readDates()
{
    if (m_datesOf == m_choices.columns.date && m_dates.size() == m_ticks.size())
        return;
    m_datesOf = m_choices.columns.date;
    m_dates.assign(m_ticks.size(), PackedDate{});
    if (!m_datesOf)
        return;
    for (size_t row = 0; row < m_dates.size(); ++row) {
        const auto read = cellDate(cell(qsizetype(row), m_datesOf), m_year);
        if (!read)
            continue;
        const auto& w = read->wall;
        m_dates[row] = {w.year,
                        std::uint8_t(w.month),
                        std::uint8_t(w.day),
                        std::uint8_t(w.hour),
                        std::uint8_t(w.minute),
                        read->hasYear};
    }
}

std::optional<Instant> Preview::dated(const PackedDate& date) const
{
    if (date.month == 0)
        return std::nullopt;
    if (m_choices.birthdays) {
        // The next anniversary at the chosen time: adding whole years keeps the wall time and
        // clamps 29 February, as a yearly message does.
        const int year = date.hasYear ? date.year : m_year;
        const Calendar::WallTime birth{
            year, date.month, date.day, m_choices.time.hour, m_choices.time.minute, 0, 0};
        for (int ahead = 0; ahead < 2; ++ahead) {
            const auto at = m_calendar.adding(Calendar::Unit::year, m_year - year + ahead, birth);
            if (!at)
                return std::nullopt;
            if (*at > m_now)
                return at;
        }
        return std::nullopt;
    }
    if (date.hasYear)
        return m_calendar.instant({date.year, date.month, date.day, date.hour, date.minute, 0, 0});
    // A day and month fall in the current year; 29 February clamps as a yearly date does.
    return m_calendar.adding(Calendar::Unit::year, m_year - 2000,
                             Calendar::WallTime{2000, date.month, date.day, 0, 0, 0, 0});
}

std::uint8_t Preview::problemsOf(qsizetype row, std::optional<Instant> start) const
{
    std::uint8_t found = 0;
    const QStringView address = cell(row, m_choices.columns.address);
    const bool named = !cell(row, m_choices.columns.name).isEmpty() ||
                       !cell(row, m_choices.columns.family).isEmpty();
    if (!named && address.isEmpty())
        return noRecipient;
    if (!usable(m_choices.channel, address))
        found |= badAddress;
    if (!start || (m_dates[size_t(row)].month == 0 && !cell(row, m_choices.columns.date).isEmpty()))
        found |= unreadDate;
    if (start && !m_existing.isEmpty() &&
        m_existing.contains({recipientKey(recipientOf(row)), millis(*start)}))
        found |= duplicate;
    return found;
}

void Preview::refresh()
{
    readDates();
    const size_t rows = m_ticks.size();
    m_starts.assign(rows, none);
    m_problems.assign(rows, 0);
    m_checkedCount = 0;
    for (size_t row = 0; row < rows; ++row) {
        const bool hasDate = m_dates[row].month != 0;
        const auto at = hasDate ? dated(m_dates[row]) : std::optional(m_now + undatedDelaySeconds);
        m_starts[row] = at ? at->sinceReference : none;
        m_problems[row] = problemsOf(qsizetype(row), start(qsizetype(row)));
        m_checkedCount += checked(qsizetype(row));
    }
}

std::optional<Instant> Preview::start(qsizetype row) const
{
    const double at = m_starts[size_t(row)];
    if (std::isnan(at))
        return std::nullopt;
    return Instant{at};
}

Repeat Preview::rule(qsizetype row) const
{
    const bool dated = m_dates[size_t(row)].month != 0 && !std::isnan(m_starts[size_t(row)]);
    return m_choices.birthdays && dated ? Repeat::yearly() : Repeat::never();
}

QString Preview::outcome(qsizetype row) const
{
    const Recipient recipient = recipientOf(row);
    const QString channel = PlatformWords::channelName(m_choices.channel);
    if (recipient.isGroup)
        return channel + QStringLiteral(" group \"") + recipient.name + QChar(u'"');
    const QString& to = recipient.address.isEmpty() ? recipient.name : recipient.address;
    return channel + QStringLiteral(" to ") + to;
}

bool Preview::checked(qsizetype row) const
{
    const std::int8_t tick = m_ticks[size_t(row)];
    if (tick >= 0)
        return tick == 1;
    return (m_problems[size_t(row)] & blocking) == 0;
}

void Preview::setChecked(qsizetype row, bool on)
{
    if (checked(row) == on)
        return;
    m_ticks[size_t(row)] = on ? 1 : 0;
    m_checkedCount += on ? 1 : -1;
}

qsizetype Preview::checkedUnreadDates() const
{
    qsizetype count = 0;
    for (qsizetype row = 0; row < rowCount(); ++row)
        count += checked(row) && (m_problems[size_t(row)] & unreadDate);
    return count;
}

Recipient Preview::recipientOf(qsizetype row) const
{
    // Made once per call, without a fresh id: ids cost a draw of system randomness each.
    Recipient recipient{QUuid(), name(row), address(row), false};
    recipient.isGroup = Channels::isWhatsApp(m_choices.channel) && recipient.address.isEmpty();
    return recipient;
}

PlannedMessage Preview::message(qsizetype row) const
{
    Recipient recipient = recipientOf(row);
    recipient.id = QUuid::createUuid();

    PlannedMessage message;
    message.title = recipient.name.isEmpty() ? recipient.address : recipient.name;
    message.channel = m_choices.channel;
    message.recipients = {recipient};
    message.text = text(row);
    // A date the calendar cannot place starts like an undated row.
    message.start = start(row).value_or(m_now + undatedDelaySeconds);
    message.rule = rule(row);
    message.paused = m_choices.paused;
    return message;
}

QList<PlannedMessage> Preview::checkedMessages() const
{
    QList<PlannedMessage> messages;
    messages.reserve(m_checkedCount);
    for (qsizetype row = 0; row < rowCount(); ++row) {
        if (checked(row))
            messages.append(message(row));
    }
    return messages;
}

} // namespace ListImport
