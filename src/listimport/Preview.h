#pragma once

#include "listimport/Columns.h"
#include "listimport/ListImport.h"
#include "listimport/Table.h"
#include "model/Calendar.h"
#include "model/Channel.h"
#include "model/PlannedMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QSet>
#include <QString>
#include <span>
#include <vector>

namespace ListImport {

// What the user decides above the preview's table.
struct Choices {
    Columns columns;
    Channel channel = Channel::whatsapp;
    // Each message repeats every year from the next anniversary of its date, at `time`.
    bool birthdays = false;
    Calendar::TimeOfDay time{9, 0, 0};
    bool paused = true;
    // The text of every row whose own message cell is empty or missing; placeholders such as
    // {first} are filled when the message goes out.
    QString text;
    // Dates such as 3/5/1990 are month first.
    bool monthFirst = false;
    // Without an address column, the names are WhatsApp groups; never guessed.
    bool groups = false;

    bool operator==(const Choices&) const = default;
};

// The list as it will be imported: what each data line becomes under the current choices, and
// whether it is ticked. A line with a problem starts unticked: nobody to send to, no address or
// one the channel cannot use, a message that is already planned (the same recipient, text and
// repeat, and the same date where the file gave one), a date cell that cannot be read, no date
// while birthdays are on, a first time already past, or no text. The user may tick such a line
// anyway: an undated one starts an hour after the import, and one without a text comes in paused.
// The user's own ticks survive a change of choices.
//
// Everything a row shows is computed from the table when asked; a change of choices walks the
// rows once to find their problems, so that the counts are always right.
class Preview {
public:
    enum Problem : std::uint16_t {
        noRecipient = 1,
        badAddress = 2,
        duplicate = 4,
        unreadDate = 8,
        noText = 16,
        noBirthday = 32,
        pastDate = 64,
        noAddress = 128,
    };

    // `existing`: the plan's messages, for duplicates. `now`: the moment of the preview, which
    // undated rows start an hour after.
    Preview(std::shared_ptr<const Table> table, const Calendar& calendar, Instant now,
            const QList<PlannedMessage>& existing);

    // The choices a list suggests: its columns, E-mail where the address cells hold e-mail
    // addresses and WhatsApp otherwise, birthdays where the date column's header says so, and
    // the order of day and month the date column shows (the locale's where it cannot tell).
    static Choices suggested(const Table& table, const std::string& locale);

    const Table& table() const { return *m_table; }
    const QStringList& header() const { return m_header; }
    // The header's phone slots; a mobile choice is offered where there are any.
    const std::vector<PhoneSlot>& phoneSlots() const { return m_slots; }
    const Calendar& calendar() const { return m_calendar; }
    const Choices& choices() const { return m_choices; }
    void setChoices(const Choices& choices);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    QString name(qsizetype row) const;
    QString address(qsizetype row) const;
    QString text(qsizetype row) const;
    QString dateText(qsizetype row) const;
    std::uint16_t problems(qsizetype row) const
    {
        return std::uint16_t(m_rows[size_t(row)] & problemBits);
    }
    // An hour after the preview's moment for an undated row; none where the calendar cannot
    // place the row's date.
    std::optional<Instant> start(qsizetype row) const;
    Repeat rule(qsizetype row) const;
    // "WhatsApp to +31 6 1234 5678", "WhatsApp group "Book club"", "E-mail to ann@example.org".
    QString outcome(qsizetype row) const;

    bool checked(qsizetype row) const;
    void setChecked(qsizetype row, bool checked);
    qsizetype checkedCount() const { return m_checkedCount; }
    // Ticked rows whose date cell could not be read.
    qsizetype checkedUnreadDates() const;

    // The message a row becomes; the import adds exactly these for the ticked rows.
    PlannedMessage message(qsizetype row) const;
    QList<PlannedMessage> checkedMessages() const;

private:
    QList<PlannedMessage> messages(std::span<const qsizetype> rows) const;
    // A row's state in two bytes, for lists of millions of rows: its problems in the low byte,
    // and the user's tick above them.
    static constexpr std::uint16_t problemBits = 0xFF;
    static constexpr std::uint16_t tickedOn = 0x100;
    static constexpr std::uint16_t tickedOff = 0x200;

    // A date cell: empty (or saying "no date"), read, or written in a way the app cannot read.
    struct RowDate {
        std::optional<CellDate> date;
        bool unread = false;
    };

    // The cells a row's message is made of, trimmed, found in one walk of its line.
    struct Cells {
        QStringView name;
        QStringView family;
        QStringView address;
        QStringView message;
        QStringView date;
        // The date joined from split columns, which `date` then views.
        QString joinedDate;
    };

    QStringView cell(qsizetype row, std::optional<qsizetype> column) const;
    // The row's date cell, or the date its split columns name.
    QString dateCell(qsizetype row) const;
    Cells cellsOf(qsizetype row) const;
    Recipient recipientOf(const Cells& cells) const;
    Repeat ruleOf(const RowDate& date, std::optional<Instant> start) const;
    RowDate dateOf(QStringView text) const;
    std::optional<Instant> dated(const CellDate& date) const;
    std::optional<Instant> startOf(const RowDate& date) const;
    std::uint16_t problemsOf(const Cells& cells, const RowDate& date,
                             std::optional<Instant> start) const;
    std::uint16_t addressProblems(const Cells& cells) const;
    // Whether an empty address makes a WhatsApp group: only under a chosen address column, or
    // where the user said the names are groups.
    bool groupable() const;
    // What tells a message from another of the same recipient: its text, its repeat, and the day
    // the file gave; never a time the import itself chose.
    QString duplicateKey(const Cells& cells, const RowDate& date,
                         std::optional<Instant> start) const;
    void remember(const PlannedMessage& message);
    void refresh();

    std::shared_ptr<const Table> m_table;
    QStringList m_header;
    std::vector<PhoneSlot> m_slots;
    Calendar m_calendar;
    Instant m_now;
    int m_year;
    Choices m_choices;
    QSet<QString> m_existing;

    // Dates and first times are read again when asked for: keeping them would cost twenty
    // bytes a row.
    std::vector<std::uint16_t> m_rows;
    qsizetype m_checkedCount = 0;
};

} // namespace ListImport
