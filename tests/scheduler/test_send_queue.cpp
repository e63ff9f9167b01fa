/*
 * Checks that jobs posted to a SendQueue run in posting order, singly, on the queue's own thread,
 * and that destroying the queue waits for a job in progress. The jobs report through atomics and
 * semaphores, so the test thread judges them without sleeping or guessing at timing.
 */
#include "scheduler/SendQueue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <QTest>
#include <semaphore>
#include <vector>

class TestSendQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsJobsInOrderOneAtATimeOffTheGuiThread()
    {
        SendQueue queue;
        std::mutex mutex;
        std::vector<int> order;
        std::atomic<int> running = 0;
        std::atomic<bool> overlapped = false;
        std::atomic<bool> onGuiThread = false;
        std::counting_semaphore<100> done(0);
        for (int i = 0; i < 20; ++i) {
            queue.post([&, i] {
                // A count other than zero on entry means that another job has not reached its
                // fetch_sub yet.
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                if (QThread::currentThread() != queue.thread())
                    onGuiThread = true;
                {
                    std::lock_guard lock(mutex);
                    order.push_back(i);
                }
                running.fetch_sub(1);
                done.release();
            });
        }
        for (int i = 0; i < 20; ++i)
            done.acquire();
        QVERIFY(!overlapped);
        QVERIFY(!onGuiThread);
        QCOMPARE(queue.thread()->objectName(), u"send"_qs);
        std::vector<int> expected(20);
        for (int i = 0; i < 20; ++i)
            expected[i] = i;
        QCOMPARE(order, expected);
    }

    void destructionWaitsForTheRunningJob()
    {
        auto queue = std::make_unique<SendQueue>();
        std::binary_semaphore started(0);
        std::binary_semaphore release(0);
        std::atomic<bool> finished = false;
        queue->post([&] {
            started.release();
            release.acquire();
            finished = true;
        });
        started.acquire();
        // Must come before the reset: the destructor waits for the job, and the job waits for this
        // release, so the other order would hang.
        release.release();
        queue.reset();
        QVERIFY(finished);
    }
};

QTEST_GUILESS_MAIN(TestSendQueue)
#include "test_send_queue.moc"
