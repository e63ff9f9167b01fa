#pragma once

#include "model/Repeat.h"

#include <cstdint>
#include <set>

// The editor's view of a repeat rule: which of the six choices is picked, the interval of
// "Every few days" and the weekdays of "Every week". The interval and the weekdays outlive a
// change of choice (and a change of message), so switching back restores what was set before.
struct RepeatChoice {
    // Picker order; also the numbers the choice is known by.
    enum Kind {
        once = 0,
        everyDay = 1,
        everyFewDays = 2,
        everyWeek = 3,
        everyMonth = 4,
        everyYear = 5
    };
    static constexpr int kindCount = 6;

    int kind = once;
    std::int64_t everyN = 2;
    std::set<int> days;

    // Takes the choice from a rule, and the interval or the weekdays where the rule carries them;
    // whatever the rule does not carry keeps its value. An interval outside the stepper's range
    // is taken as it stands.
    void load(const Repeat& rule);
    // The rule the current choice stands for.
    Repeat rule() const;

    // "Once", "Every day", ... in picker order.
    static QString text(int kind);

    bool operator==(const RepeatChoice&) const = default;
};
