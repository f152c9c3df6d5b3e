/*
 * Runs the store's questions on a thread of the worker's own. post appends a job to the shared
 * Core queue under its mutex and wakes the thread; run takes the jobs one at a time and calls each
 * with the store; stop sets quit, empties the queue and wakes the thread. The thread holds its own
 * shared_ptr to Core, so retire can detach it while this object goes at once.
 */
#include "records/store_worker.h"

using namespace Qt::StringLiterals;

namespace records {

StoreWorker::StoreWorker(std::unique_ptr<ExaminationStore> store, int patienceMilliseconds, QObject* parent)
    : QObject(parent)
    , m_core(std::make_shared<Core>())
    , m_patience(patienceMilliseconds)
{
    m_core->store = std::move(store);
    // The lambda captures the shared_ptr by value, so Core and the store outlive this object for
    // as long as the thread runs.
    m_thread = std::thread([core = m_core] { run(core); });
}

StoreWorker::~StoreWorker()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void StoreWorker::stop()
{
    *m_alive = false;
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->quit = true;
        m_core->jobs.clear();
    }
    m_core->wake.notify_all();
}

void StoreWorker::retire()
{
    stop();
    if (m_thread.joinable())
        m_thread.detach();
}

QString StoreWorker::tooSlowText(int patienceMilliseconds)
{
    // Rounded up to whole seconds: 1500 ms reads as 2 seconds, 1000 ms as 1.
    return u"科室服务器在 %1 秒内没有回答，请稍后再试或检查网络。"_s.arg((patienceMilliseconds + 999) / 1000);
}

void StoreWorker::post(std::function<void(ExaminationStore&)> job)
{
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->jobs.push_back(std::move(job));
    }
    m_core->wake.notify_one();
}

void StoreWorker::settled()
{
    if (--m_waiting == 0)
        Q_EMIT busyChanged(false);
}

void StoreWorker::run(const std::shared_ptr<Core>& core)
{
    for (;;) {
        std::function<void(ExaminationStore&)> job;
        {
            std::unique_lock<std::mutex> lock(core->mutex);
            // Once quit is set the thread returns without running any queued job; stop has cleared
            // them anyway.
            core->wake.wait(lock, [&] { return core->quit || !core->jobs.empty(); });
            if (core->quit)
                return;
            job = std::move(core->jobs.front());
            core->jobs.pop_front();
        }
        job(*core->store);
    }
}

} // namespace records
