/*
 * Runs the edit form's state from seed to save. The constructor seeds `state` and keeps a copy in
 * m_opened; on saving, writeAndStore seeds the note afresh, lets merged() choose between the
 * three, and passes the result to write(), then to the store and the optional service hooks. The
 * closing callback can destroy the model, so the ways out run a local copy of it and touch no
 * member afterwards.
 */
#include "editors/TaskNoteModel.h"
#include "model/AppNoteOffset.h"
#include "platform/Defaults.h"

#include "model/NoteText.h"
#include "model/Task.h"
#include "model/TextPreview.h"
#include "platform/store/ModelContext.h"

#include <limits>

namespace {
// An unset clock falls back to the system time.
QDateTime nowOf(const NoteEditorServices &services)
{
    return services.clock ? services.clock() : QDateTime::currentDateTime();
}

// The note's own context (the store's main one, where the board's notes live).
ModelContext *contextFor(const NoteEditorServices &services, Task *task)
{
    if (task && task->modelContext())
        return task->modelContext();
    return services.context ? services.context() : nullptr;
}
} // namespace

TaskNoteModel::TaskNoteModel(Task *task, Action onClosed, NoteEditorServices services)
    : m_task(task), m_taskKey(task ? task->idText() : QString()), m_onClosed(std::move(onClosed)),
      m_services(std::move(services))
{
    // `services` has been moved from by now, so the clock is read through m_services.
    if (task)
        state = seed(*task, nowOf(m_services));
    else
        state.dueDate = nowOf(m_services);
    // Must follow the seeding: merged() takes any difference from this copy as the user's edit.
    m_opened = state;
}

// For example, a note opened yellow and since turned blue elsewhere stays blue if the form still
// says yellow; if the user picked green, green wins. showDatePicker is not merged and stays as in
// `state`.
NoteFormState TaskNoteModel::merged(const NoteFormState &state, const NoteFormState &opened,
                                    const NoteFormState &current)
{
    NoteFormState out = state;
    const auto keep = [](auto &field, const auto &formValue, const auto &openedValue, const auto &currentValue) {
        if (formValue == openedValue)
            field = currentValue;
    };
    // The two parts are halves of one text and move together; taking them from different versions
    // could repeat or drop characters at the split.
    if (state.text == opened.text && state.textBeyond == opened.textBeyond) {
        out.text = current.text;
        out.textBeyond = current.textBeyond;
    }
    keep(out.color, state.color, opened.color, current.color);
    keep(out.paperTheme, state.paperTheme, opened.paperTheme, current.paperTheme);
    // With the date off, two seeds can differ in dueDate because each falls back to its own `now`.
    // That does no harm, as write() stores no date while dueEnabled is false.
    keep(out.stamp, state.stamp, opened.stamp, current.stamp);
    // The due date is one choice: on or off, and when.
    if (state.dueEnabled == opened.dueEnabled && state.dueDate == opened.dueDate) {
        out.dueEnabled = current.dueEnabled;
        out.dueDate = current.dueDate;
    }
    keep(out.recurrence, state.recurrence, opened.recurrence, current.recurrence);
    keep(out.pinToApp, state.pinToApp, opened.pinToApp, current.pinToApp);
    keep(out.isPrivate, state.isPrivate, opened.isPrivate, current.isPrivate);
    keep(out.board, state.board, opened.board, current.board);
    return out;
}

NoteFormState TaskNoteModel::seed(const Task &task, const QDateTime &now)
{
    NoteFormState s;
    s.text = task.text();
    if (s.text.size() > fieldTextLimit) {
        QString head = TextPreview::head(s.text, std::numeric_limits<qsizetype>::max(), fieldTextLimit);
        // Cutting after the break keeps whole lines in the field: with the last break at index
        // 99950, the head keeps 99951 characters and textBeyond starts with the next line.
        if (const qsizetype lineEnd = head.lastIndexOf(u'\n'); lineEnd >= 0)
            head.truncate(lineEnd + 1);
        // Taken from the full text at the head's length, so the head must be an exact prefix for
        // the two parts to join up again.
        s.textBeyond = s.text.mid(head.size());
        s.text = head;
    }
    s.color = task.colorHex();
    s.paperTheme = task.paperTheme();
    s.stamp = task.stamp();
    const auto due = task.dueDate();
    s.dueEnabled = due.has_value();
    s.dueDate = due.value_or(now);
    s.recurrence = task.recurrence();
    s.pinToApp = task.pinnedBundleID().has_value();
    // An unset flag and a stored false both show as off; write() stores off as unset.
    s.isPrivate = task.isPrivate() == std::optional<bool>(true);
    s.board = task.boardRaw().value_or(NoteFormState::defaultBoard);
    return s;
}

std::optional<QString> TaskNoteModel::pinnedBundleID() const
{
    return m_task ? m_task->pinnedBundleID() : std::nullopt;
}

void TaskNoteModel::write(const NoteFormState &state, const QString &trimmedText,
                          const std::optional<QString> &lastExternal, Task &task)
{
    task.setText(trimmedText);
    task.setColorHex(state.color);
    task.setPaperTheme(state.paperTheme);
    task.setStamp(state.stamp);
    task.setBoardRaw(state.board);
    task.setDueDate(state.dueEnabled ? std::optional<QDateTime>(state.dueDate) : std::nullopt);
    task.setRecurrence(state.recurrence);
    if (!state.pinToApp) {
        // A note that already has a pin keeps it, whatever application was used last. An empty
        // identifier counts as none, so the note then stays unpinned.
        task.setPinnedBundleID(std::nullopt);
    } else if (!task.pinnedBundleID()) {
        std::optional<QString> pin = lastExternal;
        if (pin && pin->isEmpty())
            pin.reset();
        task.setPinnedBundleID(pin);
    }
    task.setIsPrivate(state.isPrivate ? std::optional<bool>(true) : std::nullopt);
}

bool TaskNoteModel::writeAndStore()
{
    // Tests the form's own text before merging, so a field the user has blanked refuses the save
    // at once.
    if (NoteText::entered(state.text + state.textBeyond).isEmpty())
        return false;
    Task *task = m_task.data();
    if (!task)
        return false;
    // The note is seeded again at this moment so that the merge sees changes made to it since the
    // form opened.
    const NoteFormState saved = merged(state, m_opened, seed(*task, nowOf(m_services)));
    const QString text = NoteText::entered(saved.text + saved.textBeyond);
    // The merge can still bring in a blank text: if the user left the text alone and the note was
    // emptied elsewhere, its current text is the one taken.
    if (text.isEmpty())
        return false;
    std::optional<QString> lastExternal;
    // The last external application is asked for only when write() will need it: pinning is on and
    // the note has no pin yet.
    if (saved.pinToApp && !task->pinnedBundleID() && m_services.lastExternalBundleID)
        lastExternal = m_services.lastExternalBundleID();
    write(saved, text, lastExternal, *task);
    if (ModelContext *context = contextFor(m_services, task))
        context->save(); // a failure keeps the fields in memory and pending
    // An edited due date must remind at its new time, never at the old one.
    if (m_services.scheduleReminders)
        m_services.scheduleReminders(*task);
    if (m_services.playStick)
        m_services.playStick();
    if (m_services.postTaskDidUpdate)
        m_services.postTaskDidUpdate(m_taskKey);
    return true;
}

bool TaskNoteModel::save()
{
    if (!m_task) {
        back(); // the note went away while the form was open: nothing left to write to
        return false;
    }
    // Copied first because the callback may destroy this model, and with it m_onClosed, while it
    // is still running.
    const Action onClosed = m_onClosed;
    if (!writeAndStore())
        return false;
    if (onClosed)
        onClosed();
    return true;
}

bool TaskNoteModel::tearOff()
{
    if (!m_task) {
        back();
        return false;
    }
    // onClosed may take the form (and this model) away: work on copies from here on.
    const Action onClosed = m_onClosed;
    const NoteEditorServices services = m_services;
    // Calls made below can delete the note, so it is held weakly and tested again before its
    // window is made.
    const QPointer<Task> task = m_task;
    // A blank text writes nothing: the note still goes to the desktop as it was stored.
    const bool written = writeAndStore();
    if (written && onClosed)
        onClosed();
    NoteWindowRegistry *windows = noteWindowsNow(services.noteWindows);
    if (task && windows)
        windows->tearOffTask(*task);
    if (onClosed)
        onClosed();
    return written;
}

void TaskNoteModel::deleteTask()
{
    const Action onClosed = m_onClosed;
    const NoteEditorServices services = m_services;
    // The key outlives the note: if the note is already gone, its window, reminders and stored
    // offset are still cleared by key.
    const QString key = m_taskKey;
    Task *task = m_task.data();
    NoteWindowRegistry *windows = noteWindowsNow(services.noteWindows);
    if (windows && !key.isEmpty())
        windows->closePanel(key);
    if (services.cancelReminders && !key.isEmpty())
        services.cancelReminders(key);
    // Unlike the hooks around it, `defaults` is required: it is dereferenced on the next line.
    Q_ASSERT(services.defaults);
    AppNoteOffset::remove(*services.defaults, key);
    if (task) {
        if (ModelContext *context = contextFor(services, task)) {
            context->remove(task);
            context->save();
        }
    }
    if (services.playCrush)
        services.playCrush();
    if (onClosed)
        onClosed();
}

void TaskNoteModel::back()
{
    const Action onClosed = m_onClosed;
    if (onClosed)
        onClosed();
}
