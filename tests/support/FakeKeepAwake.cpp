/*
 * Hands out activities that count themselves: `begun` only grows here, while `held` rises with
 * each new activity and falls when one is destroyed.
 */
#include "support/FakeKeepAwake.h"

namespace Support {

namespace {

class CountedActivity final : public KeepAwake::Activity {
public:
    explicit CountedActivity(std::shared_ptr<int> held) : m_held(std::move(held)) { ++*m_held; }
    ~CountedActivity() override { --*m_held; }

private:
    std::shared_ptr<int> m_held;
};

} // namespace

std::unique_ptr<KeepAwake::Activity> FakeKeepAwake::begin(const QString& reason)
{
    ++m_counts->begun;
    m_reason = reason;
    // Points at `held` but shares ownership of the whole counts object, so an activity may outlive
    // the fake.
    return std::make_unique<CountedActivity>(std::shared_ptr<int>(m_counts, &m_counts->held));
}

} // namespace Support
