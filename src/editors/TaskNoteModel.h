#pragma once

#include "editors/NoteEditorServices.h"
#include "editors/NoteFormState.h"

#include <QPointer>

#include <functional>

#include "model/Task.h"

// The edit form without its widgets: the state seeded once from the note, and the four
// ways out (save, tear to the desktop, delete, back). Nothing is written to the note
// before save(), and a save writes only what was changed in the form.
class TaskNoteModel {
public:
    using Action = std::function<void()>;

    // The most characters of a note the form's field holds: laying out a note of many
    // megabytes at once froze the board for seconds, and every key copied it whole.
    static constexpr qsizetype fieldTextLimit = 100000;

    TaskNoteModel(Task *task, Action onClosed, NoteEditorServices services);

    NoteFormState state;

    // The note being edited; null once it is gone.
    Task *task() const { return m_task.data(); }
    QString taskKey() const { return m_taskKey; } // the stored id text
    // Read from the note each time: the pin chip offers this application while set.
    std::optional<QString> pinnedBundleID() const;
    const NoteEditorServices &services() const { return m_services; }

    // The seeds of a form for `task` opened at `now`; a text longer than fieldTextLimit is
    // split after its last line break within the limit (at the limit when it has none).
    static NoteFormState seed(const Task &task, const QDateTime &now);

    // Writes the state to the note, stores it, re-schedules its reminders, plays the stick
    // sound, posts taskDidUpdate and closes the form. A blank text does nothing and the
    // form stays open. False when nothing was written. As with every way out, the model
    // may be gone when this returns.
    bool save();
    // As save(), then the note's desktop window is made or brought to the front, and the
    // form closes. With a blank text nothing is written: the note is torn off with the
    // fields it had stored and the form's edits are dropped. False when nothing was written.
    bool tearOff();
    // Closes the note's desktop window, cancels its reminders, removes it from the store,
    // plays the crush sound and closes the form.
    void deleteTask();
    // The back button: closes the form; the note keeps what it had.
    void back();

    // Writes the state into the note (the fields save() writes); `lastExternal` is the pin
    // read at this moment, used only for a note that is not pinned yet.
    static void write(const NoteFormState &state, const QString &trimmedText,
                      const std::optional<QString> &lastExternal, Task &task);

    // What a save writes: the fields the user changed in the form from `state`, the rest
    // from `current` (the note as it is now), so that a change made in the note's desktop
    // window while the form was open is not lost. `opened` is the form's seed.
    static NoteFormState merged(const NoteFormState &state, const NoteFormState &opened, const NoteFormState &current);

private:
    bool writeAndStore();

    QPointer<Task> m_task;
    QString m_taskKey;
    NoteFormState m_opened; // the seed, to tell what the user changed
    Action m_onClosed;
    NoteEditorServices m_services;
};
