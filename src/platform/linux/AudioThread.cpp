/*
 * Runs posted work on one lazily started thread. post() starts the worker under the mutex and
 * queues the work to its root object, whose thread affinity decides where it runs. At application
 * teardown stopAtExit() marks the thread stopped, which makes later posts no-ops, then ends the
 * event loop; run() calls the hooks and deletes the root object.
 */
#include "platform/linux/AudioThread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <vector>

namespace {

class Worker : public QThread {
public:
    QObject *rootObject = nullptr;
    std::vector<std::function<void()>> stopHooks; // touched on the audio thread only

protected:
    void run() override
    {
        exec();
        for (auto &hook : stopHooks)
            hook();
        stopHooks.clear();
        delete rootObject;
        rootObject = nullptr;
    }
};

QMutex mutex;
Worker *worker = nullptr; // never deleted: it may outlive a stuck sound server
bool isStopped = false;

void stopAtExit()
{
    Worker *w = nullptr;
    {
        // Released before the wait: atStop()'s queued work locks this mutex on the worker, and
        // holding it here would stall both threads.
        QMutexLocker lock(&mutex);
        isStopped = true;
        w = worker;
    }
    if (!w)
        return;
    w->quit();
    // Bounded, so a hung worker delays exit by about a second.
    w->wait(1000);
}

Worker *ensureStarted()
{
    // Caller holds the mutex.
    if (!worker && !isStopped) {
        worker = new Worker;
        worker->setObjectName(QStringLiteral("audio"));
        worker->rootObject = new QObject;
        worker->rootObject->moveToThread(worker);
        worker->start(QThread::HighPriority);
        if (QCoreApplication::instance())
            qAddPostRoutine(stopAtExit);
    }
    return isStopped ? nullptr : worker;
}

} // namespace

void AudioThread::post(std::function<void()> work)
{
    QMutexLocker lock(&mutex);
    Worker *w = ensureStarted();
    if (!w)
        return;
    QMetaObject::invokeMethod(w->rootObject, std::move(work), Qt::QueuedConnection);
}

QObject *AudioThread::root()
{
    QMutexLocker lock(&mutex);
    return worker ? worker->rootObject : nullptr;
}

void AudioThread::atStop(std::function<void()> hook)
{
    post([hook = std::move(hook)]() mutable {
        QMutexLocker lock(&mutex);
        if (worker)
            worker->stopHooks.push_back(std::move(hook));
    });
}

bool AudioThread::stopped()
{
    QMutexLocker lock(&mutex);
    return isStopped;
}
