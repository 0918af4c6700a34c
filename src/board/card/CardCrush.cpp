/*
 * Starts the crush of a note and hands it to CrushCommit once the flight reports back. crush()
 * enters the note in the shared pending set, then starts the flight with a completion that waits
 * out the rest of the crumple and calls the static commit(). The completion carries copies only,
 * so it needs neither the card nor this object.
 */
#include "board/card/CardCrush.h"

#include "model/ColorHex.h"
#include "model/CrushCommit.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

#include <algorithm>

CardCrush::CardCrush(Services services) : m_services(std::move(services))
{
    Q_ASSERT(m_services.defaults && m_services.events && m_services.pending);
}

bool CardCrush::isCommitPending(const QString &key) const { return m_services.pending->contains(key); }

void CardCrush::setCrushing(bool crushing, bool springBack)
{
    if (m_crushing == crushing)
        return;
    m_crushing = crushing;
    if (crushingChanged)
        crushingChanged(crushing, springBack);
}

void CardCrush::crush(Task &task, ModelContext *context, const QRectF &screenFrame)
{
    // Only the look springs back: the pending entry and the running flight stay, so the commit
    // still comes.
    if (m_crushing) {
        setCrushing(false, true);
        return;
    }
    const QString key = task.idText();
    if (isCommitPending(key)) {
        setCrushing(true, false);
        return;
    }
    setCrushing(true, false);
    if (m_services.playCrush)
        m_services.playCrush();
    if (m_services.hapticTap)
        m_services.hapticTap();

    // Read before anything changes, as commit() passes both values on as the state before the
    // crush.
    const std::optional<QDateTime> previousDueDate = task.dueDate();
    const bool wasTornOff = task.isTornOff().value_or(false);
    const QColor paper = colorFromHex(task.colorHex());
    if (NoteWindowRegistry *windows = noteWindowsNow(m_services.noteWindows); wasTornOff && windows)
        windows->closePanel(task.idText());

    // Entered before the flight starts, because the completion can run before this method returns.
    m_services.pending->begin(key);
    // Copied out of the card: the completion may run after the card is gone.
    const Services services = m_services;
    const QPointer<ModelContext> guardedContext(context);
    const bool reduceMotion = m_services.reduceMotion && m_services.reduceMotion();
    const QDateTime pressed = services.clock ? services.clock() : QDateTime::currentDateTime();
    auto completion = [key, guardedContext, wasTornOff, previousDueDate, services, reduceMotion, pressed] {
        auto commitNow = [key, guardedContext, wasTornOff, previousDueDate, services] {
            commit(key, guardedContext, wasTornOff, previousDueDate, services);
        };
        const QDateTime now = services.clock ? services.clock() : QDateTime::currentDateTime();
        const qint64 shown = pressed.msecsTo(now);
        // A flight that lands after 120 ms waits 200 more; one that lands at 320 or later commits
        // at once. A clock set back gives a negative time, which counts as 0, so the wait never
        // exceeds 320 ms.
        if (services.after && !reduceMotion && shown < crumpleMs)
            services.after(int(crumpleMs - std::max<qint64>(0, shown)), std::move(commitNow));
        else
            commitNow();
    };
    if (m_services.play)
        m_services.play(screenFrame, paper, reduceMotion, std::move(completion));
    else
        completion();
}

void CardCrush::commit(const QString &key, QPointer<ModelContext> context, bool wasTornOff,
                       std::optional<QDateTime> previousDueDate, const Services &services)
{
    CrushCommit::Services commit;
    commit.clock = services.clock;
    commit.defaults = services.defaults;
    commit.pending = services.pending;
    commit.cancelReminders = services.cancelReminders;
    commit.scheduleReminders = services.scheduleReminders;
    commit.storeSnapshot = services.storeSnapshot;
    commit.postCrushDidComplete = services.postCrushDidComplete;
    // data() is null once the context has been destroyed.
    CrushCommit::commit(key, context.data(), CrushCommit::Before{wasTornOff, previousDueDate}, commit);
}
