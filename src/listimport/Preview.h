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
// import as an undated one does. The user's own ticks survive a change of choices.
//
// Everything a row shows is computed from the table when asked; a change of choices walks the
// rows once to find their problems and first times, so that the counts are always right.
class Preview {
public:
    enum Problem : std::uint8_t {
        noRecipient = 1,
        badAddress = 2,
        duplicate = 4,
        unreadDate = 8,
    };
    // Problems that untick a row.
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

    qsizetype rowCount() const { return qsizetype(m_problems.size()); }
    QString name(qsizetype row) const;
    QString address(qsizetype row) const;
    QString text(qsizetype row) const;
    QString dateText(qsizetype row) const;
    std::uint8_t problems(qsizetype row) const { return m_problems[size_t(row)]; }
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
    // A cell's date in twelve bytes: 5 million rows must not cost gigabytes.
    struct PackedDate {
        std::int32_t year = 0;
        std::uint8_t month = 0; // 0: no date read
        std::uint8_t day = 0;
        std::uint8_t hour = 0;
        std::uint8_t minute = 0;
        bool hasYear = false;
    };

    QStringView cell(qsizetype row, std::optional<qsizetype> column) const;
    Recipient recipientOf(qsizetype row) const;
    void readDates();
    std::optional<Instant> dated(const PackedDate& date) const;
    std::uint8_t problemsOf(qsizetype row, std::optional<Instant> start) const;
    void refresh();

    std::shared_ptr<const Table> m_table;
    QStringList m_header;
    Calendar m_calendar;
    Instant m_now;
    int m_year;
    Choices m_choices;
    QSet<std::pair<QString, qint64>> m_existing;

    std::optional<qsizetype> m_datesOf;
    std::vector<PackedDate> m_dates;
    std::vector<double> m_starts; // NaN: none
    std::vector<std::uint8_t> m_problems;
    std::vector<std::int8_t> m_ticks; // -1: as the problems say
    qsizetype m_checkedCount = 0;
};

} // namespace ListImport
