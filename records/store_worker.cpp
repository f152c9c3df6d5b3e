#include "records/store_worker.h"

using namespace Qt::StringLiterals;

namespace records {

StoreWorker::StoreWorker(std::unique_ptr<ExaminationStore> store, int patienceMilliseconds, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_patience(patienceMilliseconds)
    , m_thread([this] { run(); })
{
}

StoreWorker::~StoreWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

QString StoreWorker::tooSlowText(int patienceMilliseconds)
{
    return u"科室服务器在 %1 秒内没有回答，请稍后再试或检查网络。"_s.arg((patienceMilliseconds + 999) / 1000);
}

void StoreWorker::post(std::function<void(ExaminationStore&)> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StoreWorker::settled()
{
    if (--m_waiting == 0)
        Q_EMIT busyChanged(false);
}

void StoreWorker::run()
{
    for (;;) {
        std::function<void(ExaminationStore&)> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(*m_store);
    }
}

} // namespace records
