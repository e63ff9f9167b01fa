/*
 * Hands out senders that share one script, one call list and one clock, with a mutex around the
 * script and the list.
 */
#include "support/ScriptedSender.h"

namespace Support {

void ScriptedSender::failAt(int attempt, SendError error)
{
    std::lock_guard lock(m_mutex);
    m_failures.insert(attempt, std::move(error));
}

SendJob::MakeSender ScriptedSender::maker()
{
    // The senders keep a pointer to this object, so it must outlive them.
    return [this](const QString& bundle) -> SendJob::Sender {
        return [this, bundle](const QString& text, const std::optional<QString>& phone,
                              const std::optional<QString>& chatName) {
            return answer({bundle, text, phone, chatName});
        };
    };
}

QList<ScriptedSender::Call> ScriptedSender::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::optional<SendError> ScriptedSender::answer(Call call)
{
    m_clock.advance(m_attemptSeconds);
    std::lock_guard lock(m_mutex);
    // Taken before the append, so the first call looks up failure 0.
    const int attempt = int(m_calls.size());
    m_calls.append(std::move(call));
    const auto failure = m_failures.constFind(attempt);
    if (failure == m_failures.cend())
        return std::nullopt;
    return *failure;
}

} // namespace Support
