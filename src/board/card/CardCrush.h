#pragma once

#include "model/CrushUndoStore.h"
#include "model/NoteWindowRegistry.h"
#include "platform/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Defaults;
class Events;
class PendingCrushes;
class ModelContext;
class Task;

// Crushing a note from its board card: the start (sound, haptic tap, desktop window closed,
// the flight handed the card's screen rectangle and paper colour) and the commit when the
// flight reports back (crush step, reminders, save, undo snapshot, crushDidComplete).
//
// A started crush stays pending per note until its commit ran: while it is pending no
// second flight and no second commit can start for that note, whichever card asks. The
// commit holds only the note's id and a guarded context: it looks the note up again, does
// nothing when it is gone, and never touches the card.
class CardCrush {
public:
    // What a card asks of the application; the shell wires the shared instances, tests
    // install recorders.
    struct Services {
        Clock clock;
        Defaults *defaults = nullptr;      // required: the commit's docked offset
        Events *events = nullptr;          // required: the crush requests a card hears
        PendingCrushes *pending = nullptr; // required: the crushes started and not committed
        std::function<void()> playStick;
        std::function<void()> playCrush;
        std::function<void()> hapticTap;
        NoteWindowRegistryProvider noteWindows; // tear-off, close; null before the board window
        std::function<void(const QRectF &, const QColor &, bool, std::function<void()>)> play;
        std::function<void(const QString &)> cancelReminders; // by the stored id text
        std::function<void(const Task &)> scheduleReminders;
        std::function<void(const CrushUndoStore::Snapshot &)> storeSnapshot;
        std::function<void()> postCrushDidComplete;
        std::function<void(const QString &)> postTaskDidUpdate; // the stored id text
        std::function<QVariant()> dailyBurn;                    // the stored setting as it is
        std::function<bool()> reduceMotion;
        // Runs `then` after `ms`; empty: the commit never waits for the card's crumple.
        std::function<void(int ms, std::function<void()> then)> after;
    };
    // The card's own crumple; a flight that lands sooner (none without a compositor) waits
    // for it, so the card is seen crushing before it leaves the board.
    static constexpr int crumpleMs = 320;
    explicit CardCrush(Services services);
    const Services &services() const { return m_services; }

    bool crushing() const { return m_crushing; }
    // Told whenever `crushing` changes; `springBack` for the second press's ease-out.
    std::function<void(bool crushing, bool springBack)> crushingChanged;

    // The card's crush(). A second press while crushing only springs the card back; a press
    // while this note's commit is pending shows the crushing look again and starts nothing.
    // With reduced motion (or a zero rectangle) the commit runs before this returns, so the
    // caller must not rely on its card surviving the call.
    void crush(Task &task, ModelContext *context, const QRectF &screenFrame);

    // `key`: the note's stored id text.
    bool isCommitPending(const QString &key) const;
    // The commit, on its own (the completion of the flight).
    static void commit(const QString &key, QPointer<ModelContext> context, bool wasTornOff,
                       std::optional<QDateTime> previousDueDate, const Services &services);

private:
    void setCrushing(bool crushing, bool springBack);

    Services m_services;
    bool m_crushing = false;
};
