#pragma once

#include "platform/KeepAwake.h"

#include <memory>
#include <QString>

namespace Support {

// A keep-awake that only counts: how many activities were begun, how many are held now, and
// the reason given last.
class FakeKeepAwake final : public KeepAwake {
public:
    std::unique_ptr<Activity> begin(const QString& reason) override;

    int begun() const { return m_counts->begun; }
    int held() const { return m_counts->held; }
    QString reason() const { return m_reason; }

private:
    struct Counts {
        int begun = 0;
        int held = 0;
    };
    // Shared with the activities, which may outlive this object.
    std::shared_ptr<Counts> m_counts = std::make_shared<Counts>();
    QString m_reason;
};

} // namespace Support
