#pragma once

#include "listimport/Loaded.h"

#include <memory>
#include <QObject>

// Runs the reading, decoding and splitting of a list file on a thread of its own, so that the
// window stays responsive; progress and the result come back to the GUI thread as queued calls.
// One load at a time. Cancelling or destroying the loader never waits for its thread: the thread
// is told to stop, finishes on its own and its result is dropped; the process waits for such
// threads only as it exits.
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

public:
    // What a load's thread shares with its loader: the loader to post to while it still wants
    // the result, and the stop flag.
    struct Link;

private:
    std::shared_ptr<Link> m_link;
};
