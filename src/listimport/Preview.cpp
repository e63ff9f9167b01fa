/*
 * Checks each data line of a table against the current choices and builds planned messages from
 * the checked ones. The table stays unchanged, and a row stores only a set of bits: its problems
 * and the user's own tick, if there is one. Cells, dates and starts are worked out again whenever
 * they are asked for, so the checks and the built messages go through the same steps: cells, then
 * date, then start, then rule. A change of choices recomputes the problems of every row. Keys made
 * from the existing messages let a row be recognised as a duplicate.
 */
#include "listimport/Preview.h"

#include "listimport/AddressKind.h"
#include "listimport/Anniversary.h"
#include "listimport/Characters.h"
#include "platform/PlatformWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <QCoreApplication>
#include <thread>

namespace ListImport {

namespace {

// How long after `m_now` a row without a readable date starts.
constexpr double undatedDelaySeconds = 3600;

// Starts compare to the millisecond: a plan file keeps instants as doubles of seconds.
qint64 millis(Instant instant)
{
    return qint64(std::llround(instant.sinceReference * 1000));
}

// A group is known by its name, a person by the key of the address. Both sides of the duplicate
// check use this, so a change here affects them equally.
QString recipientKey(const Recipient& recipient)
{
    if (recipient.isGroup)
        return QStringLiteral("group:") + recipient.name;
    return AddressKind::key(recipient.address);
}

// An empty address passes for WhatsApp because it can mean a group there; addressProblems has
// already turned away the empty cells that cannot.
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

// The order matters: remembering messages needs the calendar, the suggested choices need the
// table, and refresh needs the year, the phone slots, the remembered keys, the choices and the
// sized row list.
Preview::Preview(std::shared_ptr<const Table> table, const Calendar& calendar, Instant now,
                 const QList<PlannedMessage>& existing)
    : m_table(std::move(table)), m_calendar(calendar), m_now(now)
{
    m_header = ListImport::header(*m_table);
    m_slots = ListImport::phoneSlots(m_header);
    const auto today = m_calendar.wallTime(now);
    // The year for dates written without one and the base for two-digit years; 2001 serves when
    // the calendar cannot place `now`.
    m_year = today ? today->year : 2001;
    for (const PlannedMessage& message : existing)
        remember(message);
    const qsizetype rows = std::max<qsizetype>(0, m_table->lineCount() - 1);
    m_rows.assign(size_t(rows), 0);
    m_choices = suggested(*m_table, m_calendar.localeName());
    refresh();
}

// A first guess from the table alone, which setChoices can replace later. A date split over
// columns is taken for a birthday, as is a date column whose header says so.
Choices Preview::suggested(const Table& table, const std::string& locale)
{
    Choices choices;
    choices.columns = initialColumns(table);
    choices.channel =
        holdsEmail(table, choices.columns.address) ? Channel::email : Channel::whatsapp;
    const auto date = choices.columns.date;
    choices.birthdays = (date && isBirthdayHeader(ListImport::header(table).value(*date))) ||
                        choices.columns.splitDate;
    choices.monthFirst = monthFirst(table, date, locale);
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

// Gathers what one row means under the current choices. Apart from a joined date, the results are
// views into the table or the shared text, so they must not be kept past a change of choices.
Preview::Cells Preview::cellsOf(qsizetype row) const
{
    const auto index = [](std::optional<qsizetype> column) { return column.value_or(-1); };
    const Columns& c = m_choices.columns;
    // The positions are fixed: `found` comes back in this order, and the lines below use 2 for the
    // address and 3 for the message. A role without a column is passed as -1.
    const std::array columns{index(c.name), index(c.family), index(c.address), index(c.message),
                             index(c.date)};
    std::array<QStringView, 5> found;
    m_table->cells(row + 1, columns, found);
    for (QStringView& cell : found)
        cell = Characters::trimmed(cell);
    // A row without a message of its own takes the text shared by the whole import.
    if (found[3].isEmpty())
        found[3] = Characters::trimmed(m_choices.text);
    found[2] = c.mobile ? mobileOf(*m_table, row + 1, m_slots) : firstValue(found[2]);
    Cells cells{found[0], found[1], found[2], found[3], found[4], {}};
    if (c.splitDate) {
        cells.joinedDate = joinedDate(*m_table, row + 1, *c.splitDate);
        // This view points into the string on the line above, so the two have to stay together in
        // one Cells.
        cells.date = cells.joinedDate;
    }
    return cells;
}

namespace {

// Line breaks become spaces: a title is one line wherever it is listed.
QString folded(QString text)
{
    // Replaced one for one, so the length stays the same and a "\r\n" becomes two spaces.
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029')
            c = u' ';
    }
    return text;
}

QString joined(QStringView given, QStringView family)
{
    if (family.isEmpty())
        return folded(given.toString());
    if (given.isEmpty())
        return folded(family.toString());
    return folded(given.toString() + QChar(u' ') + family.toString());
}

// Only the kind enters the key, so two rules of the same kind compare equal here.
QString ruleKey(const Repeat& rule)
{
    return QString::number(int(rule.kind()));
}

} // namespace

// A split date wins over a date column, just as in cellsOf. The two must agree, or the start shown
// for a row would differ from that of its message.
QString Preview::dateCell(qsizetype row) const
{
    const Columns& c = m_choices.columns;
    if (c.splitDate)
        return joinedDate(*m_table, row + 1, *c.splitDate);
    return cell(row, c.date).toString();
}

QString Preview::name(qsizetype row) const
{
    return joined(cell(row, m_choices.columns.name), cell(row, m_choices.columns.family));
}

QString Preview::address(qsizetype row) const
{
    return cellsOf(row).address.toString();
}

QString Preview::text(qsizetype row) const
{
    const QStringView own = cell(row, m_choices.columns.message);
    return (own.isEmpty() ? Characters::trimmed(m_choices.text) : own).toString();
}

QString Preview::dateText(qsizetype row) const
{
    return dateCell(row);
}

// Tells three cases apart: an empty cell or "0/0/00" has no date and is no problem in itself, a
// readable one has a date, and text such as "soon" is marked unread.
Preview::RowDate Preview::dateOf(QStringView text) const
{
    if (text.isEmpty() || isNoDate(text))
        return {};
    const auto date = cellDate(text, m_year, m_choices.monthFirst);
    return {date, !date};
}

// Empty only when there is a date that cannot be placed. A row with no date, or an unread one,
// still gets a start one hour after `m_now`.
std::optional<Instant> Preview::startOf(const RowDate& date) const
{
    if (!date.date)
        return m_now + undatedDelaySeconds;
    return dated(*date.date);
}

// For birthdays this is the next occurrence at the chosen time. Other dates keep the hour and
// minute of their cell. Without a year, 14 July is held as 14 July 2000 and, when `m_year` is
// 2025, moved on by 25 years.
std::optional<Instant> Preview::dated(const CellDate& date) const
{
    if (m_choices.birthdays)
        return Anniversary::next(date, m_choices.time, m_calendar, m_now, m_year);
    if (date.hasYear)
        return m_calendar.instant({date.wall.year, date.wall.month, date.wall.day, date.wall.hour,
                                   date.wall.minute, 0, 0});
    // A day and month fall in the current year; 29 February clamps as a yearly date does.
    return m_calendar.adding(Calendar::Unit::year, m_year - 2000,
                             Calendar::WallTime{2000, date.wall.month, date.wall.day, 0, 0, 0, 0});
}

std::uint16_t Preview::addressProblems(const Cells& cells) const
{
    // A WhatsApp group comes only from an empty cell of a chosen address column, or from the
    // user saying the names are groups: a missing column means a missing number.
    if (Channels::isWhatsApp(m_choices.channel) && cells.address.isEmpty() && !groupable())
        return noAddress;
    return usable(m_choices.channel, cells.address) ? 0 : badAddress;
}

std::uint16_t Preview::problemsOf(const Cells& cells, const RowDate& date,
                                  std::optional<Instant> start) const
{
    const bool named = !cells.name.isEmpty() || !cells.family.isEmpty();
    // With nobody to send to, the other checks would say nothing useful, so this problem stands
    // alone.
    if (!named && cells.address.isEmpty())
        return noRecipient;
    std::uint16_t found = addressProblems(cells);
    if (cells.message.isEmpty())
        found |= noText;
    // At most one date problem is set. The first branch also catches a date without a start, which
    // is what allows the last one to dereference `start`; the order must stay.
    if (date.unread || (date.date && !start))
        found |= unreadDate;
    else if (m_choices.birthdays && !date.date)
        found |= noBirthday;
    else if (date.date && *start <= m_now)
        found |= pastDate;
    // The key takes several strings to build, so it is skipped when there is nothing to compare
    // with.
    if (!m_existing.isEmpty() && m_existing.contains(duplicateKey(cells, date, start)))
        found |= duplicate;
    return found;
}

// Must put its parts in the same order as remember does. A yearly row is told by month and day, 14
// July giving 714, so the year does not matter; a one-off by its start in milliseconds; an undated
// row by an empty last part. The separator keeps neighbouring parts from running together, as "ab"
// and "c" would with "a" and "bc".
QString Preview::duplicateKey(const Cells& cells, const RowDate& date,
                              std::optional<Instant> start) const
{
    const Repeat rule = ruleOf(date, start);
    QString when;
    if (date.date && start)
        when = rule == Repeat::yearly()
                   ? QString::number(date.date->wall.month * 100 + date.date->wall.day)
                   : QString::number(millis(*start));
    return recipientKey(recipientOf(cells)) + QChar(0x1F) + cells.message.toString() + QChar(0x1F) +
           ruleKey(rule) + QChar(0x1F) + when;
}

void Preview::remember(const PlannedMessage& message)
{
    // The empty entry is what an undated row looks for. A yearly message replaces it with its
    // month and day, and a one-off adds its start beside it.
    QStringList whens{QString()};
    if (message.rule == Repeat::yearly()) {
        if (const auto wall = m_calendar.wallTime(message.start))
            whens = {QString::number(wall->month * 100 + wall->day)};
    } else if (message.rule == Repeat::never()) {
        // An undated row matches whatever day the earlier import gave it.
        whens.append(QString::number(millis(message.start)));
    }
    const QString rest =
        QChar(0x1F) + message.text + QChar(0x1F) + ruleKey(message.rule) + QChar(0x1F);
    // One key for each pair of recipient and time: a one-off message to two people adds four.
    for (const Recipient& recipient : message.recipients) {
        for (const QString& when : whens)
            m_existing.insert(recipientKey(recipient) + rest + when);
    }
}

void Preview::refresh()
{
    m_checkedCount = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const Cells cells = cellsOf(qsizetype(row));
        const RowDate date = dateOf(cells.date);
        const std::uint16_t problems = problemsOf(cells, date, startOf(date));
        // Replaces only the problem bits, so ticks set by hand survive a change of choices. The
        // new state must be stored before checked reads it on the next line.
        m_rows[row] = std::uint16_t((m_rows[row] & ~problemBits) | problems);
        m_checkedCount += checked(qsizetype(row));
    }
}

std::optional<Instant> Preview::start(qsizetype row) const
{
    return startOf(dateOf(dateCell(row)));
}

Repeat Preview::rule(qsizetype row) const
{
    const RowDate date = dateOf(dateCell(row));
    return ruleOf(date, startOf(date));
}

Repeat Preview::ruleOf(const RowDate& date, std::optional<Instant> start) const
{
    // Yearly implies that both the date and the start are there; message relies on that when it
    // dereferences the date.
    return m_choices.birthdays && date.date && start ? Repeat::yearly() : Repeat::never();
}

QString Preview::outcome(qsizetype row) const
{
    const Recipient recipient = recipientOf(cellsOf(row));
    const QString channel = PlatformWords::channelName(m_choices.channel);
    if (recipient.isGroup)
        return QCoreApplication::translate("Preview", "%1 group \"%2\"")
            .arg(channel, recipient.name);
    const QString& to = recipient.address.isEmpty() ? recipient.name : recipient.address;
    // Both values go in with one arg call, which replaces them in a single pass, so a "%1" inside
    // a name stays as it is.
    return QCoreApplication::translate("Preview", "%1 to %2").arg(channel, to);
}

// A tick set by hand outweighs the problems. Without one, a row is on exactly when it has no
// problem, so it can turn on or off as the choices change.
bool Preview::checked(qsizetype row) const
{
    const std::uint16_t state = m_rows[size_t(row)];
    if (state & (tickedOn | tickedOff))
        return state & tickedOn;
    return (state & problemBits) == 0;
}

void Preview::setChecked(qsizetype row, bool on)
{
    // Keeps the count exact, and leaves an untouched row untouched: asking for the state it
    // already has does not pin it against later problems.
    if (checked(row) == on)
        return;
    std::uint16_t& state = m_rows[size_t(row)];
    // Built from the problem bits alone, so an earlier tick is dropped and the two tick bits are
    // never set together.
    state = std::uint16_t((state & problemBits) | (on ? tickedOn : tickedOff));
    m_checkedCount += on ? 1 : -1;
}

// An unread date is a problem and so turns a row off by default; the rows counted here are those
// the user ticked on regardless.
qsizetype Preview::checkedUnreadDates() const
{
    qsizetype count = 0;
    for (qsizetype row = 0; row < rowCount(); ++row)
        count += checked(row) && (problems(row) & unreadDate);
    return count;
}

bool Preview::groupable() const
{
    // A person without a mobile number is no group, nor is a list without an address column.
    const Columns& c = m_choices.columns;
    return (c.address && !c.mobile) || m_choices.groups;
}

Recipient Preview::recipientOf(const Cells& cells) const
{
    // Made once per call, without a fresh id: ids cost a draw of system randomness each.
    Recipient recipient{QUuid(), joined(cells.name, cells.family), cells.address.toString(), false};
    recipient.isGroup =
        Channels::isWhatsApp(m_choices.channel) && recipient.address.isEmpty() && groupable();
    return recipient;
}

PlannedMessage Preview::message(qsizetype row) const
{
    const Cells cells = cellsOf(row);
    Recipient recipient = recipientOf(cells);
    // recipientOf leaves the id null, which is enough for keys and display; a built message needs
    // a real one.
    recipient.id = QUuid::createUuid();
    const RowDate date = dateOf(cells.date);
    const auto start = startOf(date);

    PlannedMessage message;
    message.title = recipient.name.isEmpty() ? recipient.address : recipient.name;
    message.channel = m_choices.channel;
    message.recipients = {recipient};
    message.text = cells.message.toString();
    // A date the calendar cannot place starts like an undated row.
    message.start = start.value_or(m_now + undatedDelaySeconds);
    message.rule = ruleOf(date, start);
    if (message.rule == Repeat::yearly()) {
        // `message.start` goes in as the start worked out so far and is then overwritten, so it
        // has to be set before this call.
        const auto kept =
            Anniversary::stored(*date.date, m_choices.time, m_calendar, m_now, message.start);
        message.start = kept.start;
        message.lastSent = kept.claimedUntil;
    }
    // Never on without a text: the planner would have nothing to send.
    message.paused = m_choices.paused || message.text.isEmpty();
    return message;
}

// Runs on several threads at once for parts of one import, so it and what it calls must only read
// the preview's members.
QList<PlannedMessage> Preview::messages(std::span<const qsizetype> rows) const
{
    QList<PlannedMessage> built;
    built.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows)
        built.append(message(row));
    return built;
}

QList<PlannedMessage> Preview::checkedMessages() const
{
    std::vector<qsizetype> rows;
    rows.reserve(size_t(m_checkedCount));
    for (qsizetype row = 0; row < rowCount(); ++row) {
        if (checked(row))
            rows.push_back(row);
    }
    // Each message reads its row again and places its dates, which is most of a large import's
    // time: the rows are built in parts on every core and joined in the file's order.
    constexpr size_t rowsPerPart = 5'000;
    // hardware_concurrency may return 0 when the number is not known, and clamp needs an upper
    // bound no lower than 1.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One part for each full 5,000 rows: 4,999 rows stay in one part, and 12,000 make two if there
    // are two cores.
    const size_t parts = std::clamp<size_t>(rows.size() / rowsPerPart, 1, cores);
    const std::span<const qsizetype> all(rows);
    // Each part ends where the next begins, so no row is lost or built twice: 10,001 rows in two
    // parts split into 5,000 and 5,001.
    const auto part = [&all, parts](size_t i) {
        return all.subspan(all.size() * i / parts,
                           all.size() * (i + 1) / parts - all.size() * i / parts);
    };
    // Sized before the threads start, so each writes to its own element and the vector never moves
    // under them.
    std::vector<QList<PlannedMessage>> built(parts);
    {
        // The jthreads join when this block closes, so all the parts are complete before they are
        // put together below.
        std::vector<std::jthread> others;
        for (size_t i = 1; i < parts; ++i)
            others.emplace_back([this, &built, &part, i] { built[i] = messages(part(i)); });
        // The calling thread builds the first part itself, so a small import starts no thread at
        // all.
        built[0] = messages(part(0));
    }
    QList<PlannedMessage> joined;
    joined.reserve(qsizetype(rows.size()));
    for (QList<PlannedMessage>& some : built)
        joined.append(std::move(some));
    return joined;
}

} // namespace ListImport
