#include "board/card/CardCrush.h"
#include "model/AppNoteOffset.h"
#include "platform/Defaults.h"

#include "model/ColorHex.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

#include <algorithm>

CardCrush::CardCrush(Services services) : m_services(std::move(services)) {}

bool CardCrush::isCommitPending(const QString &key) { return PendingCrushes::shared().contains(key); }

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
    if (NoteWindowRegistry *windows = noteWindowsNow(m_services.noteWindows); wasTornOff && windows)
        windows->closePanel(task.idText());

    PendingCrushes::shared().begin(key);
    // Copied out of the card: the completion may run after the card is gone.
    const Services services = m_services;
    const QPointer<ModelContext> guardedContext(context);
    const bool reduceMotion = m_services.reduceMotion && m_services.reduceMotion();
    const QDateTime pressed = services.clock ? services.clock() : QDateTime::currentDateTime();
    auto completion = [key, guardedContext, wasTornOff, previousDueDate, services, reduceMotion, pressed] {
        auto commitNow = [key, guardedContext, wasTornOff, previousDueDate, services] {
            commit(key, guardedContext, wasTornOff, previousDueDate, services);
        };
        const QDateTime now = services.clock ? services.clock() : QDateTime::currentDateTime();
        const qint64 shown = pressed.msecsTo(now);
        if (services.after && !reduceMotion && shown < crumpleMs)
            services.after(int(crumpleMs - std::max<qint64>(0, shown)), std::move(commitNow));
        else
            commitNow();
    };
    if (m_services.play)
        m_services.play(screenFrame, paper, reduceMotion, std::move(completion));
    else
        completion();
}

void CardCrush::commit(const QString &key, QPointer<ModelContext> context, bool wasTornOff,
                       std::optional<QDateTime> previousDueDate, const Services &services)
{
    if (!PendingCrushes::shared().finish(key))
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
        AppNoteOffset::remove(Defaults::standard(), task->idText());
        if (services.cancelReminders)
            services.cancelReminders(task->idText());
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
