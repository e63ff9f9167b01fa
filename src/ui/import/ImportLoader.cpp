#include "ui/import/ImportLoader.h"

#include <atomic>
#include <mutex>
#include <QMetaObject>
#include <thread>
#include <utility>
#include <vector>

struct ImportLoader::Link {
    std::mutex mutex;
    // Cleared, under the mutex, when the loader no longer wants this load's posts.
    ImportLoader* owner = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};

    // Posts `call` to the owner's thread while the owner still wants it. Holding the mutex keeps
    // the owner alive for the post; a queued call to an object destroyed later is dropped by Qt,
    // and one that arrives after a cancel finds the owner gone from the link.
    template <typename Call> void post(const std::shared_ptr<Link>& self, Call call)
    {
        const std::lock_guard lock(mutex);
        if (!owner)
            return;
        QMetaObject::invokeMethod(
            owner,
            [self, call = std::move(call)] {
                if (self->owner)
                    call(*self->owner);
            },
            Qt::QueuedConnection);
    }
    void release()
    {
        stop = true;
        const std::lock_guard lock(mutex);
        owner = nullptr;
    }
};

namespace {

// The threads of loads let go; each is joined once it has finished, or as the process exits.
class Threads {
public:
    ~Threads()
    {
        for (auto& [thread, link] : m_threads)
            thread.join();
    }
    void keep(std::thread thread, std::shared_ptr<ImportLoader::Link> link)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_threads, [](auto& entry) {
            if (!entry.second->done)
                return false;
            entry.first.join();
            return true;
        });
        m_threads.emplace_back(std::move(thread), std::move(link));
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<ImportLoader::Link>>> m_threads;
};

Threads& threads()
{
    static Threads kept;
    return kept;
}

} // namespace

ImportLoader::ImportLoader(QObject* parent) : QObject(parent) {}

ImportLoader::~ImportLoader()
{
    cancel();
}

void ImportLoader::cancel()
{
    if (!m_link)
        return;
    m_link->release();
    m_link.reset();
}

void ImportLoader::start(ListImport::LoadRequest request)
{
    cancel();
    auto link = std::make_shared<Link>();
    link->owner = this;
    m_link = link;
    std::thread thread([link, request = std::move(request)] {
        // Progress is posted at most a hundred times: each post is an event for the GUI thread.
        int lastPercent = -1;
        const auto progress = [&](double done) {
            const int percent = int(done * 100);
            if (percent != lastPercent) {
                lastPercent = percent;
                link->post(link, [done](ImportLoader& owner) { Q_EMIT owner.progressed(done); });
            }
            return !link->stop.load();
        };
        auto loaded = std::make_shared<ListImport::Loaded>(ListImport::load(request, progress));
        if (!link->stop)
            link->post(link, [loaded](ImportLoader& owner) { Q_EMIT owner.finished(loaded); });
        link->done = true;
    });
    threads().keep(std::move(thread), link);
}
