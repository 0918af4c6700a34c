#pragma once

#include "editors/NoteEditorServices.h"
#include "editors/NoteFormState.h"

#include <functional>

class Task;

// The new-note form without its widgets: the form state from its start values, and
// create(), the one place where notes are made.
class AddTaskModel {
public:
    using Action = std::function<void()>;

    // The state starts fresh: empty text, "#FFE169", plain paper, no stamp, no due date
    // (the picker on the moment the form was made), no repeat, unpinned, not private,
    // "General".
    AddTaskModel(Action onCancel, Action onCreated, NoteEditorServices services);

    NoteFormState state;

    bool isEmpty() const { return state.isEmpty(); }
    const NoteEditorServices &services() const { return m_services; }

    // Makes the note from the state: stored, reminders scheduled, stick sound and a
    // haptic tap, torn off beside the board, which is then hidden; onCreated last. A blank
    // text does nothing at all. Returns the new note (owned by the store's context), or
    // null when nothing was made. The model may be gone when this returns (onCreated
    // takes the form off the board); the caller must not touch it afterwards.
    Task *create();
    // The back button: onCancel, nothing stored.
    void cancel();

    // The fields a note made from `state` at `now` gets (not inserted anywhere).
    // `pinnedBundleID` is the pin read at creation time.
    static Task *makeTask(const NoteFormState &state, const QString &trimmedText,
                          const std::optional<QString> &pinnedBundleID, const QDateTime &now);
    // The due date the note gets: the picker's while enabled; else none without a repeat
    // rule; else 09:00:00 of today, even when passed (none when the calendar has no such time).
    static std::optional<QDateTime> dueDateFor(const NoteFormState &state, const QDateTime &now);

private:
    Action m_onCancel;
    Action m_onCreated;
    NoteEditorServices m_services;
};
