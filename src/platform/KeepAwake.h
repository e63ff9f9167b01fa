#pragma once

#include <QString>

#include <memory>

// Keeps the machine from idle sleep while an activity object lives; destroying it ends the
// activity. Where the desktop offers no such service, begin still returns an activity that holds
// nothing, and nothing fails.
class KeepAwake {
public:
    class Activity {
    public:
        virtual ~Activity() = default;
    };

    virtual ~KeepAwake() = default;
    virtual std::unique_ptr<Activity> begin(const QString& reason) = 0;
};
