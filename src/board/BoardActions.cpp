/*
 * Carries out revive, sweep and undo on the notes, saving through the model context and reporting
 * to the board state or the toasts. Sounds, note windows and the undo itself come from Services,
 * and each may be absent.
 */
#include "board/BoardActions.h"
#include "model/AppNoteOffset.h"
#include "platform/Defaults.h"

#include "board/BoardState.h"
#include "board/BoardToasts.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

#include <QPointer>

BoardActions::BoardActions(BoardState &state, ModelContext &context, BoardToasts &toasts, Services services)
    : m_state(state), m_context(context), m_toasts(toasts), m_services(std::move(services))
{
    // Revive calls the clock unchecked, so one has to be set here.
    if (!m_services.clock)
        m_services.clock = systemClock();
}

void BoardActions::revive(Task &task)
{
    task.setIsBurned(false);
    task.setBurnedAt(std::nullopt);
    task.setRevivedAt(m_services.clock());
    m_context.save();
    if (m_services.playStick)
        m_services.playStick();
    m_state.notifyTasksChanged();
}

void BoardActions::sweep()
{
    const QList<Task *> burned = m_state.burnedTasks();
    // Removing a note may destroy it later; hold each one weakly while walking.
    QList<QPointer<Task>> guarded(burned.begin(), burned.end());
    for (const QPointer<Task> &task : guarded) {
        if (!task)
            continue;
        // Copied before the window closes, because the offset is removed by this key even if the
        // note is gone by then.
        const QString key = task->idText();
        NoteWindowRegistry *windows = noteWindowsNow(m_services.noteWindows);
        if (windows && !key.isEmpty())
            windows->closePanel(key);
        if (Defaults *defaults = m_state.defaults())
            AppNoteOffset::remove(*defaults, key);
        // Checked again, since the note may have been destroyed while its window was closing.
        if (task)
            m_context.remove(task.data());
    }
    m_context.save();
    m_state.setShowBurned(false, false);
    if (m_services.playCrush)
        m_services.playCrush();
}

void BoardActions::undo()
{
    if (!m_services.undo || !m_services.undo(m_context))
        return;
    m_toasts.showRestored();
}
