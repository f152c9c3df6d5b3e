#pragma once
// A call to a DICOM peer (an echo, a worklist query) made off the window's
// thread. The call is bounded by the settings' timeout, but a peer that
// accepts and never answers still keeps it for that long: the window must
// keep painting and answering meanwhile, and closing it must not wait for
// the peer. So the call runs on a thread of its own that nobody waits for;
// its result comes back on owner's thread and is dropped once owner is gone.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

namespace dicom {

template <typename T>
void callPeer(QObject* owner, std::function<T()> call, std::function<void(T)> done)
{
    QPointer<QObject> alive(owner);
    QThread* worker = QThread::create([alive, call = std::move(call), done = std::move(done)] {
        auto result = std::make_shared<T>(call());
        // Posted to the application (owner may go meanwhile) and looked at
        // there, on the window's thread, where owner lives.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [alive, done, result] {
                if (alive)
                    done(std::move(*result));
            }, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace dicom
