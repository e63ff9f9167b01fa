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

    bool operator==(const Choices&) const = default;
};

// The list as it will be imported: what each data line becomes under the current choices, and
// whether it is ticked. A line with a problem (nobody to send to, an address the channel cannot
// use, a recipient and first time that a planned message already has) starts unticked; a date
// cell that holds text the app cannot read is marked, and such a row starts an hour after the
// import as an undated one does. A line without a message text is marked, and comes in paused
// whatever the choice: the text is written in the editor before the message goes on. When the
// import switches messages on, such a line starts unticked. The user's own ticks survive a
// change of choices.
//
// Everything a row shows is computed from the table when asked; a change of choices walks the
// rows once to find their problems, so that the counts are always right.
class Preview {
public:
    enum Problem : std::uint8_t {
        noRecipient = 1,
        badAddress = 2,
        duplicate = 4,
        unreadDate = 8,
        noText = 16,
    };
    // Problems that untick a row; `noText` too while the import switches messages on.
    static constexpr std::uint8_t blocking = noRecipient | badAddress | duplicate;

    // `existing`: the plan's messages, for duplicates. `now`: the moment of the preview, which
    // undated rows start an hour after.
    Preview(std::shared_ptr<const Table> table, const Calendar& calendar, Instant now,
            const QList<PlannedMessage>& existing);

    // The choices a list suggests: its columns, E-mail where the address cells hold e-mail
    // addresses and WhatsApp otherwise, birthdays where the date column's header says so.
    static Choices suggested(const Table& table);

    const Table& table() const { return *m_table; }
    const QStringList& header() const { return m_header; }
    const Calendar& calendar() const { return m_calendar; }
    const Choices& choices() const { return m_choices; }
    void setChoices(const Choices& choices);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    QString name(qsizetype row) const;
    QString address(qsizetype row) const;
    QString text(qsizetype row) const;
    QString dateText(qsizetype row) const;
    std::uint8_t problems(qsizetype row) const { return m_rows[size_t(row)] & problemBits; }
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
    // A row's state in one byte, for lists of millions of rows: its problems in the low bits,
    // and the user's tick above them.
    static constexpr std::uint8_t problemBits = 0x1F;
    static constexpr std::uint8_t tickedOn = 0x20;
    static constexpr std::uint8_t tickedOff = 0x40;

    // The cells a row's message is made of, trimmed, found in one walk of its line.
    struct Cells {
        QStringView name;
        QStringView family;
        QStringView address;
        QStringView message;
        QStringView date;
    };

    QStringView cell(qsizetype row, std::optional<qsizetype> column) const;
    Cells cellsOf(qsizetype row) const;
    Recipient recipientOf(const Cells& cells) const;
    Repeat ruleOf(const std::optional<CellDate>& date, std::optional<Instant> start) const;
    // The row's date as read; none for an empty or unreadable date cell.
    std::optional<CellDate> dateOf(QStringView text) const;
    std::optional<Instant> dated(const CellDate& date) const;
    std::optional<Instant> startOf(const std::optional<CellDate>& date) const;
    std::uint8_t problemsOf(const Cells& cells, const std::optional<CellDate>& date,
                            std::optional<Instant> start) const;
    void refresh();
    // The problems that untick a row under the current choices.
    std::uint8_t unticking() const;

    std::shared_ptr<const Table> m_table;
    QStringList m_header;
    Calendar m_calendar;
    Instant m_now;
    int m_year;
    Choices m_choices;
    QSet<std::pair<QString, qint64>> m_existing;

    // Dates and first times are read again when asked for: keeping them would cost twenty
    // bytes a row.
    std::vector<std::uint8_t> m_rows;
    qsizetype m_checkedCount = 0;
};

} // namespace ListImport
