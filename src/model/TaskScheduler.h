#pragma once

#include "model/NoteWindowRegistry.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class Defaults;
class ModelContext;
class NotificationEngine;

// The nightly burn: while `dailyBurn` is on, an open note without a due date and without
// a repeat rule that was neither created nor revived today is burned. Runs once at
// construction and then every 60 seconds on the main thread, in a context of its own.
class TaskScheduler : public QObject {
    Q_OBJECT
public:
    using CalendarProvider = std::function<Calendar()>;

    struct Services {
        // Where `dailyBurn` is read; Defaults::standard() when null.
        Defaults *defaults = nullptr;
        // Cancels a burned note's reminders; NotificationEngine::shared() when null.
        NotificationEngine *notifications = nullptr;
        // The board window's note windows; may return null (before the board exists).
        NoteWindowRegistryProvider registry;
        Clock clock;               // systemClock() when empty
        CalendarProvider calendar; // the user's current calendar when empty
    };

    TaskScheduler(std::unique_ptr<ModelContext> context, Services services, QObject *parent = nullptr);
    ~TaskScheduler() override;

    static constexpr int intervalMs = 60'000;

    ModelContext &context() const { return *m_context; }
    // Stops the repeating timer for good.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One burn at `now`; the stored id texts of the notes burned, in order.
    QStringList performDailyBurn(const QDateTime &now);
    // What the repeating timer runs: the burn at the clock's time, unless nothing can
    // burn since the last complete pass (the same local day, the burn on all along, no
    // save to the store and nothing left unsaved here).
    void tick();
    // Whether the last tick went through to the burn (false: skipped as nothing could burn).
    bool lastTickPassed() const { return m_lastTickRan; }

private:
    // What held at the end of the last complete pass.
    struct PassMark {
        bool valid = false;
        qint64 dayStart = 0;
        quint64 commits = 0;
    };

    std::unique_ptr<ModelContext> m_context;
    Services m_with;
    QTimer m_timer;
    PassMark m_mark;
    bool m_lastTickRan = false;
};
