/*
 * Puts a toast's text into BoardState and schedules its removal; the chip itself is driven by the
 * state's signal, not from here.
 */
#include "board/BoardToasts.h"

#include "board/BoardState.h"
#include "platform/KeyChordText.h"

#include <QPointer>
#include <QTimer>

QString BoardToasts::crushedText() { return KeyChordText::native(QStringLiteral("Crushed — ⌘Z to undo")); }

QString BoardToasts::restoredText() { return QStringLiteral("Restored"); }

BoardToasts::BoardToasts(BoardState &state, Scheduler scheduler, QObject *parent)
    : QObject(parent), m_state(state), m_scheduler(std::move(scheduler))
{
    if (!m_scheduler) {
        m_scheduler = [this](std::chrono::milliseconds delay, std::function<void()> work) {
            // With this object as the timer's context, Qt drops the pending work once the object
            // is destroyed.
            QTimer::singleShot(delay, this, std::move(work));
        };
    }
}

void BoardToasts::showCrushed() { show(crushedText(), crushedDuration); }

void BoardToasts::showRestored() { show(restoredText(), restoredDuration); }

void BoardToasts::show(const QString &text, std::chrono::milliseconds duration)
{
    m_state.setUndoToast(text);
    // A given scheduler may run the work after the state is gone, so the pointer is guarded.
    QPointer<BoardState> state(&m_state);
    m_scheduler(duration, [state] {
        if (state)
            state->setUndoToast(std::nullopt);
    });
}
