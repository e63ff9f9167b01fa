#include "scheduler/SendQueue.h"

SendQueue::SendQueue(const QString& label) : m_context(new QObject)
{
    m_thread.setObjectName(label);
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

SendQueue::~SendQueue()
{
    m_stopping = true;
    m_thread.quit();
    m_thread.wait();
    // The thread has ended, so its context can go here; unstarted jobs go with it.
    delete m_context;
}

void SendQueue::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(
        m_context,
        [this, job = std::move(job)] {
            if (!m_stopping)
                job();
        },
        Qt::QueuedConnection);
}
