/*
 * Turns the form state into a stored note. create() first checks that there is text and a store,
 * then reads the pin and the time, builds the task through makeTask() and dueDateFor(), inserts
 * and saves it, and runs the optional services before onCreated. Each service may be unset, in
 * which case its step is skipped.
 */
#include "editors/AddTaskModel.h"

#include "model/NoteText.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

AddTaskModel::AddTaskModel(Action onCancel, Action onCreated, NoteEditorServices services)
    : m_onCancel(std::move(onCancel)), m_onCreated(std::move(onCreated)), m_services(std::move(services))
{
    state.dueDate = m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

std::optional<QDateTime> AddTaskModel::dueDateFor(const NoteFormState &state, const QDateTime &now)
{
    if (state.dueEnabled)
        return state.dueDate;
    if (state.recurrence == Recurrence::none)
        return std::nullopt;
    const QDateTime nine = Task::defaultRepeatDueDate(now);
    // An invalid time becomes no due date, so this path never hands an invalid QDateTime to the
    // task.
    if (!nine.isValid())
        return std::nullopt;
    return nine;
}

Task *AddTaskModel::makeTask(const NoteFormState &state, const QString &trimmedText,
                             const std::optional<QString> &pinnedBundleID, const QDateTime &now)
{
    auto *task =
        new Task(trimmedText, state.color, dueDateFor(state, now), state.recurrence, TaskTag::none, pinnedBundleID,
                 std::nullopt, std::nullopt, state.paperTheme, state.stamp, state.board, false, false, {}, 0, now);
    if (state.isPrivate)
        task->setIsPrivate(true);
    return task;
}

Task *AddTaskModel::create()
{
    const QString text = NoteText::entered(state.text);
    // Both early returns come before any side effect, so a null result means that nothing was
    // stored, played or hidden.
    if (text.isEmpty())
        return nullptr;
    ModelContext *context = m_services.context ? m_services.context() : nullptr;
    if (!context)
        return nullptr; // no store to put the note in: leave the form as it is

    std::optional<QString> pinned;
    if (state.pinToApp && m_services.lastExternalBundleID) {
        pinned = m_services.lastExternalBundleID();
        // An empty id counts as no pin, the same as when no other application is known.
        if (pinned && pinned->isEmpty())
            pinned.reset();
    }
    const QDateTime now = m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
    Task *task = makeTask(state, text, pinned, now);

    // Whatever runs below may take the form (and this model) away: work on copies.
    const NoteEditorServices services = m_services;
    const Action onCreated = m_onCreated;

    context->insert(task);
    context->save(); // a failure leaves the note inserted; the tear-off saves again
    if (services.scheduleReminders)
        services.scheduleReminders(*task);
    if (services.playStick)
        services.playStick();
    if (services.hapticTap)
        services.hapticTap();
    // Without a board frame the note is stored but neither torn off nor the board hidden. With a
    // frame but no window registry, the board is still hidden.
    if (const auto frame = services.boardFrame ? services.boardFrame() : std::nullopt) {
        if (NoteWindowRegistry *windows = noteWindowsNow(services.noteWindows))
            windows->tearOffTask(*task, *frame);
        if (services.hideBoard)
            services.hideBoard();
    }
    if (onCreated)
        onCreated();
    return task;
}

void AddTaskModel::cancel()
{
    // The callback may destroy this model and m_onCancel with it, so a local copy keeps the
    // running function alive.
    const Action onCancel = m_onCancel;
    if (onCancel)
        onCancel();
}
