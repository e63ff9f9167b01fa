#include "listimport/Preview.h"

#include "listimport/AddressKind.h"
#include "listimport/Characters.h"
#include "platform/PlatformWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ListImport {

namespace {

constexpr double undatedDelaySeconds = 3600;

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
    m_header = ListImport::header(*m_table);
    const auto today = m_calendar.wallTime(now);
    m_year = today ? today->year : 2001;
    for (const PlannedMessage& message : existing) {
        for (const Recipient& recipient : message.recipients)
            m_existing.insert({recipientKey(recipient), millis(message.start)});
    }
    const qsizetype rows = std::max<qsizetype>(0, m_table->lineCount() - 1);
    m_rows.assign(size_t(rows), 0);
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
    choices.birthdays = date && isBirthdayHeader(ListImport::header(table).value(*date));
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

Preview::Cells Preview::cellsOf(qsizetype row) const
{
    const auto index = [](std::optional<qsizetype> column) { return column.value_or(-1); };
    const Columns& c = m_choices.columns;
    const std::array columns{index(c.name), index(c.family), index(c.address), index(c.message),
                             index(c.date)};
    std::array<QStringView, 5> found;
    m_table->cells(row + 1, columns, found);
    for (QStringView& cell : found)
        cell = Characters::trimmed(cell);
    return {found[0], found[1], found[2], found[3], found[4]};
}

namespace {

QString joined(QStringView given, QStringView family)
{
    if (family.isEmpty())
        return given.toString();
    if (given.isEmpty())
        return family.toString();
    return given.toString() + QChar(u' ') + family.toString();
}

} // namespace

QString Preview::name(qsizetype row) const
{
    return joined(cell(row, m_choices.columns.name), cell(row, m_choices.columns.family));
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

std::optional<CellDate> Preview::dateOf(QStringView text) const
{
    if (text.isEmpty())
        return std::nullopt;
    return cellDate(text, m_year);
}

std::optional<Instant> Preview::startOf(const std::optional<CellDate>& date) const
{
    if (!date)
        return m_now + undatedDelaySeconds;
    return dated(*date);
}

std::optional<Instant> Preview::dated(const CellDate& date) const
{
    if (m_choices.birthdays) {
        // The next anniversary at the chosen time: adding whole years keeps the wall time and
        // clamps 29 February, as a yearly message does.
        const Calendar::WallTime& w = date.wall;
        const int year = date.hasYear ? w.year : m_year;
        const Calendar::WallTime birth{
            year, w.month, w.day, m_choices.time.hour, m_choices.time.minute, 0, 0};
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
        return m_calendar.instant({date.wall.year, date.wall.month, date.wall.day, date.wall.hour,
                                   date.wall.minute, 0, 0});
    // A day and month fall in the current year; 29 February clamps as a yearly date does.
    return m_calendar.adding(Calendar::Unit::year, m_year - 2000,
                             Calendar::WallTime{2000, date.wall.month, date.wall.day, 0, 0, 0, 0});
}

std::uint8_t Preview::problemsOf(const Cells& cells, const std::optional<CellDate>& date,
                                 std::optional<Instant> start) const
{
    std::uint8_t found = 0;
    const bool named = !cells.name.isEmpty() || !cells.family.isEmpty();
    if (!named && cells.address.isEmpty())
        return noRecipient;
    if (!usable(m_choices.channel, cells.address))
        found |= badAddress;
    if (cells.message.isEmpty())
        found |= noText;
    if (!start || (!date && !cells.date.isEmpty()))
        found |= unreadDate;
    if (start && !m_existing.isEmpty() &&
        m_existing.contains({recipientKey(recipientOf(cells)), millis(*start)}))
        found |= duplicate;
    return found;
}

void Preview::refresh()
{
    m_checkedCount = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const Cells cells = cellsOf(qsizetype(row));
        const auto date = dateOf(cells.date);
        const std::uint8_t problems = problemsOf(cells, date, startOf(date));
        m_rows[row] = std::uint8_t((m_rows[row] & ~problemBits) | problems);
        m_checkedCount += checked(qsizetype(row));
    }
}

std::optional<Instant> Preview::start(qsizetype row) const
{
    return startOf(dateOf(cell(row, m_choices.columns.date)));
}

Repeat Preview::rule(qsizetype row) const
{
    const auto date = dateOf(cell(row, m_choices.columns.date));
    return ruleOf(date, startOf(date));
}

Repeat Preview::ruleOf(const std::optional<CellDate>& date, std::optional<Instant> start) const
{
    return m_choices.birthdays && date && start ? Repeat::yearly() : Repeat::never();
}

QString Preview::outcome(qsizetype row) const
{
    const Recipient recipient = recipientOf(cellsOf(row));
    const QString channel = PlatformWords::channelName(m_choices.channel);
    if (recipient.isGroup)
        return channel + QStringLiteral(" group \"") + recipient.name + QChar(u'"');
    const QString& to = recipient.address.isEmpty() ? recipient.name : recipient.address;
    return channel + QStringLiteral(" to ") + to;
}

bool Preview::checked(qsizetype row) const
{
    const std::uint8_t state = m_rows[size_t(row)];
    if (state & (tickedOn | tickedOff))
        return state & tickedOn;
    return (state & unticking()) == 0;
}

std::uint8_t Preview::unticking() const
{
    return m_choices.paused ? blocking : std::uint8_t(blocking | noText);
}

void Preview::setChecked(qsizetype row, bool on)
{
    if (checked(row) == on)
        return;
    std::uint8_t& state = m_rows[size_t(row)];
    state = std::uint8_t((state & problemBits) | (on ? tickedOn : tickedOff));
    m_checkedCount += on ? 1 : -1;
}

qsizetype Preview::checkedUnreadDates() const
{
    qsizetype count = 0;
    for (qsizetype row = 0; row < rowCount(); ++row)
        count += checked(row) && (problems(row) & unreadDate);
    return count;
}

Recipient Preview::recipientOf(const Cells& cells) const
{
    // Made once per call, without a fresh id: ids cost a draw of system randomness each.
    Recipient recipient{QUuid(), joined(cells.name, cells.family), cells.address.toString(), false};
    recipient.isGroup = Channels::isWhatsApp(m_choices.channel) && recipient.address.isEmpty();
    return recipient;
}

PlannedMessage Preview::message(qsizetype row) const
{
    const Cells cells = cellsOf(row);
    Recipient recipient = recipientOf(cells);
    recipient.id = QUuid::createUuid();
    const auto date = dateOf(cells.date);
    const auto start = startOf(date);

    PlannedMessage message;
    message.title = recipient.name.isEmpty() ? recipient.address : recipient.name;
    message.channel = m_choices.channel;
    message.recipients = {recipient};
    message.text = cells.message.toString();
    // A date the calendar cannot place starts like an undated row.
    message.start = start.value_or(m_now + undatedDelaySeconds);
    message.rule = ruleOf(date, start);
    // Never on without a text: the planner would have nothing to send.
    message.paused = m_choices.paused || message.text.isEmpty();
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
