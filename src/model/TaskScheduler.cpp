#include "model/TaskScheduler.h"
#include "model/AppNoteOffset.h"

#include "model/SettingsKeys.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

TaskScheduler::TaskScheduler(std::unique_ptr<ModelContext> context, Services services, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_with(std::move(services))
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

void TaskScheduler::stop() { m_timer.stop(); }

void TaskScheduler::tick()
{
    const QDateTime now = m_with.clock();
    m_lastTickRan = false;
    if (m_mark.valid && m_context && m_context->container() && !m_context->hasChanges()
        && m_context->container()->commitCount() == m_mark.commits) {
        const Defaults &defaults = m_with.defaults ? *m_with.defaults : Defaults::standard();
        if (defaults.boolValue(SettingsKeys::dailyBurn) != false
            && m_with.calendar().startOfDay(now).toMSecsSinceEpoch() == m_mark.dayStart)
            return;
    }
    m_lastTickRan = true;
    performDailyBurn(now);
}

QStringList TaskScheduler::performDailyBurn(const QDateTime &now)
{
    QStringList burned;
    if (!m_context)
        return burned;

    m_mark.valid = false;
    // Only a stored Boolean false turns the burn off; anything else lets it run.
    const Defaults &defaults = m_with.defaults ? *m_with.defaults : Defaults::standard();
    if (defaults.boolValue(SettingsKeys::dailyBurn) == false)
        return burned;

    // Only the rows that could burn; the tests below decide.
    const Calendar calendar = m_with.calendar();
    const QDateTime dayStart = calendar.startOfDay(now);
    QString error;
    const QList<Task *> tasks = Task::fetchBurnCandidates(*m_context, dayStart, calendar.startOfTomorrow(now), &error);
    if (!error.isEmpty())
        return burned;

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
        AppNoteOffset::remove(m_with.defaults ? *m_with.defaults : Defaults::standard(), task->idText());
        task->setIsTornOff(false);
        burned.append(task->idText());
        notifications.cancel(task->idText());
    }

    // A failed save keeps the marks pending for the next one.
    const bool saved = m_context->save();
    // The notes visited are not kept: the main context holds the board's copy.
    m_context->releaseUnchanged();
    if (saved && dayStart.isValid() && m_context->container())
        m_mark = {true, dayStart.toMSecsSinceEpoch(), m_context->container()->commitCount()};

    if (NoteWindowRegistry *registry = m_with.registry ? m_with.registry() : nullptr) {
        for (const QString &key : std::as_const(burned))
            registry->closePanel(key);
    }
    return burned;
}
