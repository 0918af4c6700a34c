/*
 * Turns one started crush into a saved change of its note and a snapshot that can reverse it. The
 * pending entry is used up first, so a repeated call stops before it touches the note. Whether
 * applyCrush reports an advance then decides if the note leaves its window and settings or just
 * gets new reminders.
 */
#include "model/CrushCommit.h"

#include "model/AppNoteOffset.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"

namespace CrushCommit {

Outcome commit(const QString &key, ModelContext *context, std::optional<Before> before, const Services &services)
{
    Q_ASSERT(services.defaults && services.pending);
    if (!services.pending->finish(key))
        return Outcome::none; // this crush was already committed
    if (!context)
        return Outcome::none;
    Task *task = context->fetchByKey<Task>(key);
    if (!task)
        return Outcome::none; // deleted meanwhile
    // Has to run before applyCrush, which can move the due date; read later, the snapshot's
    // previous date would already be the new one.
    if (!before)
        before = Before{task->isTornOff().value_or(false), task->dueDate()};

    const QDateTime now = services.clock ? services.clock() : QDateTime::currentDateTime();
    const bool advanced = task->applyCrush(now);
    CrushUndoStore::Snapshot snapshot;
    snapshot.id = key;
    snapshot.wasTornOff = before->wasTornOff;
    snapshot.completedAt = task->completedAt();
    snapshot.previousDueDate = before->dueDate;
    snapshot.dueDateAfterCrush = task->dueDate();
    snapshot.recurrenceAdvanced = advanced;

    if (!advanced) {
        task->setIsTornOff(false);
        Defaults &defaults = *services.defaults;
        // read() answers with the standard offset for an absent key, so presence is tested first;
        // otherwise an undo would store an offset the note never had. The copy must also precede
        // remove().
        if (defaults.value(AppNoteOffset::key(key)).isValid())
            snapshot.dockOffset = AppNoteOffset::read(defaults, key);
        AppNoteOffset::remove(defaults, key);
        if (services.cancelReminders)
            services.cancelReminders(key);
    } else if (services.scheduleReminders) {
        // Called after applyCrush, so the reminders are set from the advanced due date.
        services.scheduleReminders(*task);
    }
    context->save(); // a failure leaves the changes pending in memory

    if (services.storeSnapshot)
        services.storeSnapshot(snapshot);
    if (services.postCrushDidComplete)
        services.postCrushDidComplete();
    return advanced ? Outcome::advanced : Outcome::finished;
}

} // namespace CrushCommit
