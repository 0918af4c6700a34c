/*
 * Runs delayed and repeating work on QTimer objects parented to the application object, so a
 * single shot still fires after its handle is dropped. The handle follows its timer through a
 * QPointer, which turns null once the timer is deleted.
 */
#include "platform/Timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

class QtWork : public Timers::Work {
public:
    QtWork(int ms, bool repeating, std::function<void()> work) : m_timer(new QTimer(QCoreApplication::instance()))
    {
        m_timer->setSingleShot(!repeating);
        m_timer->setInterval(ms);
        m_timer->setTimerType(Qt::PreciseTimer);
        QTimer *timer = m_timer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, repeating, work = std::move(work)] {
            // Deletion waits for the event loop, so the timer and the closure it holds outlive the
            // call to work() below.
            if (!repeating)
                timer->deleteLater();
            work();
        });
        timer->start();
    }
    ~QtWork() override
    {
        // A repeating timer lives only as long as someone holds it; a single shot runs out.
        if (m_timer && !m_timer->isSingleShot())
            m_timer->deleteLater();
    }
    void cancel() override
    {
        // Null after an earlier cancel or once a fired single shot is deleted, so cancelling again
        // does nothing.
        if (!m_timer)
            return;
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    bool isPending() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

class QtTimers : public Timers {
public:
    std::shared_ptr<Work> after(int ms, std::function<void()> work) override
    {
        return std::make_shared<QtWork>(ms, false, std::move(work));
    }
    std::shared_ptr<Work> every(int ms, std::function<void()> work) override
    {
        return std::make_shared<QtWork>(ms, true, std::move(work));
    }
};

} // namespace

Timers &Timers::main()
{
    static QtTimers timers;
    return timers;
}
