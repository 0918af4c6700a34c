#include "board/card/CardCrush.h"

#include "model/SettingsKeys.h"
#include "app/AppDelegate.h"
#include "app/FloatingPanel.h"
#include "services/SoundEngine.h"
#include "desktop/CrushToTrashAnimator.h"
#include "model/ColorHex.h"
#include "model/Events.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "model/TaskScheduler.h"
#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "platform/Haptics.h"
#include "platform/store/ModelContext.h"

#include <QSet>

namespace {
QSet<QString> &pendingCommits()
{
    static QSet<QString> pending;
    return pending;
}
} // namespace

CardCrush::Services CardCrush::standard()
{
    Services s;
    s.clock = systemClock();
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.hapticTap = [] { Haptics::shared().perform(Haptics::FeedbackPattern::generic); };
    s.closePanel = [](const QUuid &id) {
        if (AppDelegate *delegate = AppDelegate::shared()) {
            if (FloatingPanel *panel = delegate->panel())
                panel->closePanel(id);
        }
    };
    s.tearOff = [](Task *task) {
        AppDelegate *delegate = AppDelegate::shared();
        if (!delegate || !delegate->container() || !delegate->panel() || !task)
            return;
        delegate->panel()->tearOffTask(task, delegate->container());
    };
    s.play = [](const QRectF &from, const QColor &paper, bool reduceMotion, std::function<void()> completion) {
        CrushToTrashAnimator::play(from, paper, reduceMotion, std::move(completion));
    };
    s.cancelReminders = [](const QUuid &id) { NotificationEngine::shared().cancel(id); };
    s.scheduleReminders = [](const Task &task) { NotificationEngine::shared().schedule(task); };
    s.storeSnapshot = [](const CrushUndoStore::Snapshot &snapshot) { CrushUndoStore::shared().last = snapshot; };
    s.postCrushDidComplete = [] { emit Events::shared().crushDidComplete(); };
    s.postTaskDidUpdate = [](const QUuid &id) { emit Events::shared().taskDidUpdate(id); };
    s.dailyBurn = [] { return Defaults::standard().value(SettingsKeys::dailyBurn); };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    return s;
}

CardCrush::CardCrush(Services services) : m_services(std::move(services)) {}

bool CardCrush::isCommitPending(const QString &key)
{
    return pendingCommits().contains(key);
}

void CardCrush::setCrushing(bool crushing, bool springBack)
{
    if (m_crushing == crushing)
        return;
    m_crushing = crushing;
    if (crushingChanged)
        crushingChanged(crushing, springBack);
}

void CardCrush::crush(Task &task, ModelContext *context, const QRectF &screenFrame)
{
    if (m_crushing) {
        setCrushing(false, true);
        return;
    }
    const QString key = task.idText();
    if (isCommitPending(key)) {
        setCrushing(true, false);
        return;
    }
    setCrushing(true, false);
    if (m_services.playCrush)
        m_services.playCrush();
    if (m_services.hapticTap)
        m_services.hapticTap();

    const std::optional<QDateTime> previousDueDate = task.dueDate();
    const bool wasTornOff = task.isTornOff().value_or(false);
    const QColor paper = colorFromHex(task.colorHex());
    if (wasTornOff && m_services.closePanel)
        m_services.closePanel(task.id());

    pendingCommits().insert(key);
    // Copied out of the card: the completion may run after the card is gone.
    const Services services = m_services;
    const QPointer<ModelContext> guardedContext(context);
    const bool reduceMotion = m_services.reduceMotion && m_services.reduceMotion();
    auto completion = [key, guardedContext, wasTornOff, previousDueDate, services] {
        commit(key, guardedContext, wasTornOff, previousDueDate, services);
    };
    if (m_services.play)
        m_services.play(screenFrame, paper, reduceMotion, std::move(completion));
    else
        completion();
}

void CardCrush::commit(const QString &key, QPointer<ModelContext> context, bool wasTornOff,
                       std::optional<QDateTime> previousDueDate, const Services &services)
{
    if (!pendingCommits().remove(key))
        return; // this crush was already committed
    if (!context)
        return;
    Task *task = context->fetchByKey<Task>(key);
    if (!task)
        return; // deleted during the flight

    const QDateTime now = services.clock ? services.clock() : QDateTime::currentDateTime();
    const bool advanced = task->applyCrush(now);
    const std::optional<QDateTime> dueAfter = task->dueDate();
    if (!advanced) {
        task->setIsTornOff(false);
        if (services.cancelReminders)
            services.cancelReminders(task->id());
    } else if (services.scheduleReminders) {
        services.scheduleReminders(*task);
    }
    context->save();

    CrushUndoStore::Snapshot snapshot;
    snapshot.id = key;
    snapshot.wasTornOff = wasTornOff;
    snapshot.completedAt = task->completedAt();
    snapshot.previousDueDate = previousDueDate;
    snapshot.dueDateAfterCrush = dueAfter;
    snapshot.recurrenceAdvanced = advanced;
    if (services.storeSnapshot)
        services.storeSnapshot(snapshot);
    if (services.postCrushDidComplete)
        services.postCrushDidComplete();
}
