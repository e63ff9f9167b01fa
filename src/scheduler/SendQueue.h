#pragma once

#include <atomic>
#include <functional>
#include <QObject>
#include <QString>
#include <QThread>

// The serial "send" worker: one thread that runs jobs one at a time, in the order they were
// posted, so that a WhatsApp send can block on its waits without holding up the GUI thread.
// A job hands its results back to the GUI thread itself, with queued calls.
//
// Destroying the queue waits for the job that is running and drops those not yet started.
class SendQueue {
public:
    explicit SendQueue(const QString& label = QStringLiteral("send"));
    ~SendQueue();
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    void post(std::function<void()> job);

    // The worker thread, for checks that a job runs there.
    const QThread* thread() const { return &m_thread; }

private:
    QThread m_thread;
    QObject* m_context;
    std::atomic<bool> m_stopping = false;
};
