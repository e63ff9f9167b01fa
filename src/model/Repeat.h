#pragma once

#include <QString>

#include <cstdint>
#include <set>

class Calendar;

// A message's repeat rule: a tagged value whose weekly and every-n-days cases carry a payload.
// Weekday numbers are the calendar's, 1 = Sunday to 7 = Saturday; a hand-edited plan file may
// hold others, which the recurrence ignores and the label leaves out.
class Repeat {
public:
    enum class Kind { never, daily, weekly, monthly, yearly, everyDays };

    Repeat() = default;
    static Repeat never() { return Repeat(Kind::never); }
    static Repeat daily() { return Repeat(Kind::daily); }
    static Repeat weekly(std::set<int> days);
    static Repeat monthly() { return Repeat(Kind::monthly); }
    static Repeat yearly() { return Repeat(Kind::yearly); }
    static Repeat everyDays(std::int64_t n);

    Kind kind() const { return m_kind; }
    // The weekly payload; empty for every other case.
    const std::set<int>& days() const { return m_days; }
    // The every-n-days payload; 0 for every other case.
    std::int64_t n() const { return m_n; }

    // The rule as one line for the user, weekday names from the calendar's locale.
    QString label() const;
    QString label(const Calendar& calendar) const;

    // Weekly sets compare as sets; different cases never compare equal.
    bool operator==(const Repeat&) const = default;

private:
    explicit Repeat(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::never;
    std::set<int> m_days;
    std::int64_t m_n = 0;
};
