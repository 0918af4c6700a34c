#pragma once

#include "model/CrushUndoStore.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Defaults;
class ModelContext;
class PendingCrushes;
class Task;

// The end of a crush, wherever it started (a board card or a desktop note): the crush step,
// the note's reminders, the save, the undo snapshot and crushDidComplete, in that order, so
// that when the board shows its undo toast the crushed state is saved and its snapshot is
// there for Ctrl+Z. A finished note's docked offset leaves the settings with it and rides in
// the snapshot, so an undo docks it back where it was. The callers keep only their animation
// and what happens to their window.
namespace CrushCommit {

struct Services {
    Clock clock;
    Defaults *defaults = nullptr;                         // required: the docked offset
    PendingCrushes *pending = nullptr;                    // required: one commit per started crush
    std::function<void(const QString &)> cancelReminders; // by the stored id text
    std::function<void(const Task &)> scheduleReminders;
    std::function<void(const CrushUndoStore::Snapshot &)> storeSnapshot;
    std::function<void()> postCrushDidComplete;
};

// The note as it was when the crush started; absent: as it is at the commit.
struct Before {
    bool wasTornOff = false;
    std::optional<QDateTime> dueDate;
};

enum class Outcome {
    none,     // already committed, or the note or its context went away meanwhile
    finished, // the note is done and no longer torn off
    advanced, // a repeating note moved to its next due date and stays torn off
};

// Commits the crush of the note with the stored id text `key`, looked up again in `context`,
// once per `pending.begin(key)`.
Outcome commit(const QString &key, ModelContext *context, std::optional<Before> before, const Services &services);

} // namespace CrushCommit
