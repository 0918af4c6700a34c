#pragma once

#include "model/NoteWindowRegistry.h"

#include <QDateTime>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class ModelContext;
class Task;

// One level of crush undo for the whole process; never written to disk.
class CrushUndoStore {
public:
    // What one crush changed, fixed at construction.
    struct Snapshot {
        QString id; // the stored id text
        bool wasTornOff = false;
        std::optional<QDateTime> completedAt;
        std::optional<QDateTime> previousDueDate;
        std::optional<QDateTime> dueDateAfterCrush;
        bool recurrenceAdvanced = false;
        // A finished note's docked offset, taken out of the settings with it.
        std::optional<QPointF> dockOffset;
    };

    // `registry`: the board window's note windows, null before it exists.
    // `rescheduleReminders`: called with the restored note after its save.
    // `defaults`: where a docked offset goes back; null: nowhere.
    explicit CrushUndoStore(NoteWindowRegistryProvider registry = {},
                            std::function<void(Task &)> rescheduleReminders = {}, Defaults *defaults = nullptr);

    // The process-wide store: the installed one, else one made on first use
    // with no collaborators.
    static CrushUndoStore &shared();
    static void installShared(std::unique_ptr<CrushUndoStore> store);

    // Written directly by the crush flows; assignment replaces any earlier snapshot.
    std::optional<Snapshot> last;

    // Puts the last crushed note back in `context`; true when a note was restored.
    bool undo(ModelContext &context);

private:
    NoteWindowRegistryProvider m_registry;
    std::function<void(Task &)> m_rescheduleReminders;
    Defaults *m_defaults = nullptr;
};
