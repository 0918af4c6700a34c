#include "model/CrushUndoStore.h"

#include "model/AppNoteOffset.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

namespace {
std::unique_ptr<CrushUndoStore> &sharedSlot()
{
    static std::unique_ptr<CrushUndoStore> store;
    return store;
}
} // namespace

CrushUndoStore::CrushUndoStore(NoteWindowRegistryProvider registry, std::function<void(Task &)> rescheduleReminders,
                               Defaults *defaults)
    : m_registry(std::move(registry)), m_rescheduleReminders(std::move(rescheduleReminders)), m_defaults(defaults)
{
}

CrushUndoStore &CrushUndoStore::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<CrushUndoStore>();
    return *slot;
}

void CrushUndoStore::installShared(std::unique_ptr<CrushUndoStore> store) { sharedSlot() = std::move(store); }

bool CrushUndoStore::undo(ModelContext &context)
{
    if (!last)
        return false;
    const Snapshot snapshot = *last;
    // A failed fetch counts as a missing note.
    Task *task = context.fetchByKey<Task>(snapshot.id);
    if (!task) {
        last.reset();
        return false;
    }
    task->setIsCompleted(false);
    task->setCompletedAt(std::nullopt);
    if (snapshot.recurrenceAdvanced)
        task->setDueDate(snapshot.previousDueDate);
    task->setIsTornOff(snapshot.wasTornOff);
    context.save();
    last.reset();
    // Before the window comes back, so it docks where it was.
    if (snapshot.dockOffset && m_defaults)
        AppNoteOffset::write(*m_defaults, snapshot.id, *snapshot.dockOffset);

    // The crush cancelled or moved the note's reminders; put them back in line with what was restored.
    if (m_rescheduleReminders)
        m_rescheduleReminders(*task);
    if (snapshot.wasTornOff && m_registry) {
        if (NoteWindowRegistry *registry = m_registry())
            registry->tearOffTask(*task);
    }
    return true;
}
