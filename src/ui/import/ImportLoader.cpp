#include "ui/import/ImportLoader.h"

#include <QMetaObject>
#include <QPointer>

ImportLoader::ImportLoader(QObject* parent) : QObject(parent) {}

ImportLoader::~ImportLoader()
{
    stop();
}

void ImportLoader::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
}

void ImportLoader::cancel()
{
    ++m_generation;
    stop();
}

void ImportLoader::start(ListImport::LoadRequest request)
{
    cancel();
    const int generation = m_generation;
    m_thread = std::thread([this, generation, request = std::move(request)] {
        // Progress is posted at most a hundred times: each post is an event for the GUI thread.
        int lastPercent = -1;
        const auto progress = [&](double done) {
            const int percent = int(done * 100);
            if (percent != lastPercent) {
                lastPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, done] {
                        if (generation == m_generation)
                            Q_EMIT progressed(done);
                    },
                    Qt::QueuedConnection);
            }
            return !m_stop.load();
        };
        auto loaded = std::make_shared<ListImport::Loaded>(ListImport::load(request, progress));
        QMetaObject::invokeMethod(
            this,
            [this, generation, loaded] {
                if (generation == m_generation)
                    Q_EMIT finished(loaded);
            },
            Qt::QueuedConnection);
    });
}
