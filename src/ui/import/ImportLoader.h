#pragma once

#include "listimport/Loaded.h"

#include <atomic>
#include <QObject>
#include <thread>

// Runs the reading, decoding and splitting of a list file on a thread of its own, so that the
// window stays responsive; progress and the result come back to the GUI thread as queued calls.
// One load at a time; destroying the loader stops its load and waits for the thread.
class ImportLoader : public QObject {
    Q_OBJECT

public:
    explicit ImportLoader(QObject* parent = nullptr);
    ~ImportLoader() override;

    void start(ListImport::LoadRequest request);
    // Stops the running load; its result never arrives.
    void cancel();

Q_SIGNALS:
    void progressed(double done);
    void finished(const std::shared_ptr<ListImport::Loaded>& loaded);

private:
    void stop();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    // Which load a queued result belongs to: a cancelled one's result is dropped.
    int m_generation = 0;
};
