#pragma once
// One examination store asked from the window thread without waiting for
// it: the questions go, one after the other, to a thread of the worker's
// own (a store and its connection are used by one thread at a time), and
// each answer comes back on the window thread. An answer that takes longer
// than the worker's patience is given up: the asker hears of it at once and
// the late answer is dropped.

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "records/examination_store.h"

namespace records {

class StoreWorker : public QObject {
    Q_OBJECT
public:
    StoreWorker(std::unique_ptr<ExaminationStore> store, int patienceMilliseconds, QObject* parent = nullptr);
    // Drops the questions not yet asked and waits for the one being
    // answered (bounded by the store's own timeouts), unless retired.
    ~StoreWorker() override;
    // No more answers are wanted (the server's settings changed): the
    // question being answered ends on its thread, with its store, while
    // this object goes at once.
    void retire();

    // The message when an answer did not come in time.
    static QString tooSlowText(int patienceMilliseconds);

    // Asks question(store) on the worker's thread; answer(result, error)
    // follows on this object's thread, error being the store's lastError()
    // when the question failed, or the waiting message (and a default T)
    // when no answer came in time; empty on success. Once, never twice.
    template <typename T>
    void ask(std::function<T(ExaminationStore&)> question, std::function<void(T result, const QString& error)> answer)
    {
        auto given = std::make_shared<bool>(false);
        ++m_waiting;
        Q_EMIT busyChanged(true);
        QTimer::singleShot(m_patience, this, [this, given, answer] {
            if (*given)
                return;
            *given = true;
            settled();
            answer(T{}, tooSlowText(m_patience));
        });
        // The answer goes by way of the application object, since this
        // worker may have been retired meanwhile; `alive` says so, read on
        // the window thread only.
        post([this, alive = m_alive, question = std::move(question), given, answer](ExaminationStore& store) {
            store.clearLastError();
            auto result = std::make_shared<T>(question(store));
            const QString error = store.lastError();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive, given, answer, result, error] {
                    if (!*alive || *given)
                        return;
                    *given = true;
                    settled();
                    answer(std::move(*result), error);
                },
                Qt::QueuedConnection);
        });
    }

    // Questions asked and not yet answered (or given up).
    bool busy() const { return m_waiting > 0; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    // What the thread shares with this object; the thread keeps it as long
    // as it runs.
    struct Core {
        std::unique_ptr<ExaminationStore> store;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void(ExaminationStore&)>> jobs;
        bool quit = false;
    };
    void post(std::function<void(ExaminationStore&)> job);
    void settled();
    void stop();
    static void run(const std::shared_ptr<Core>& core);

    std::shared_ptr<Core> m_core;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_patience;
    int m_waiting = 0;
    std::thread m_thread;
};

} // namespace records
