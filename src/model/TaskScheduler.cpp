#include "model/TaskScheduler.h"

#include "model/SettingsKeys.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"

TaskScheduler::TaskScheduler(std::unique_ptr<ModelContext> context, Services services, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_with(std::move(services))
{
    if (!m_with.clock)
        m_with.clock = systemClock();
    if (!m_with.calendar)
        m_with.calendar = [] { return Calendar::current(); };

    tick();
    // Owned by the scheduler, so a tick never outlives it.
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TaskScheduler::tick);
    m_timer.start();
}

TaskScheduler::~TaskScheduler() = default;

void TaskScheduler::stop()
{
    m_timer.stop();
}

void TaskScheduler::tick()
{
    performDailyBurn(m_with.clock());
}

QList<QUuid> TaskScheduler::performDailyBurn(const QDateTime &now)
{
    QList<QUuid> burned;
    if (!m_context)
        return burned;

    // Only a stored Boolean false turns the burn off; anything else lets it run.
    const Defaults &defaults = m_with.defaults ? *m_with.defaults : Defaults::standard();
    if (defaults.boolValue(SettingsKeys::dailyBurn) == false)
        return burned;

    QString error;
    const QList<Task *> tasks = Task::fetchAll(*m_context, &error);
    if (!error.isEmpty())
        return burned;

    const Calendar calendar = m_with.calendar();
    NotificationEngine &notifications = m_with.notifications ? *m_with.notifications : NotificationEngine::shared();
    for (Task *task : tasks) {
        if (task->isCompleted())
            continue;
        if (task->isBurned().value_or(false))
            continue;
        if (task->recurrence() != Recurrence::none)
            continue;
        if (task->dueDate())
            continue;
        if (calendar.isInToday(task->createdAt(), now))
            continue;
        // A note revived today gets the rest of the day, like one written today.
        if (const auto revived = task->revivedAt(); revived && calendar.isInToday(*revived, now))
            continue;

        task->setIsBurned(true);
        task->setBurnedAt(now);
        task->setIsTornOff(false);
        burned.append(task->id());
        notifications.cancel(task->id());
    }

    // A failed save keeps the marks pending for the next one.
    m_context->save();

    if (NoteWindowRegistry *registry = m_with.registry ? m_with.registry() : nullptr) {
        for (const QUuid &id : std::as_const(burned))
            registry->closePanel(id);
    }
    return burned;
}
