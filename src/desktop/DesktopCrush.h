#pragma once

#include "desktop/DesktopNoteServices.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <functional>

class ModelContext;
class Task;

// Finishing a note from its desktop window: the sound and tap, then either the Trash
// flight from the window's frame or a fixed delay (the shred, or reduced motion), then
// the finish step. The crush shares the board's pending set: while a crush of the note
// is pending anywhere, no second one starts, and a finish runs at most once.
class DesktopCrush : public QObject {
public:
    enum class Way { flight, shred, still };
    // "shred" shreds unless motion is reduced; any other text flies to the Trash.
    static Way way(const QString &completionEffect, bool reduceMotion);
    // The wait before the finish of the delayed ways; 0 for the flight.
    static int delayMs(Way way);

    // What the crush needs of its window and view.
    struct Hooks {
        std::function<QRectF()> windowFrame; // y-up; empty when the window is not found
        std::function<void()> hideForFlight; // the window vanishes and stops taking input
        std::function<void()> flightEnded;   // the crush ended without taking the window away
        std::function<void()> onRedock;      // the note's return to the board
        std::function<QImage()> picture;     // the window as drawn, taken before it vanishes
    };

    DesktopCrush(DesktopNoteServices services, Hooks hooks, QObject *parent = nullptr);
    ~DesktopCrush() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    bool crushing() const { return m_crushing; }
    Way currentWay() const { return m_way; }
    bool finishPending() const { return m_delay.isActive(); }
    // Told whenever `crushing` changes; `springBack` for a cancel's ease-out.
    std::function<void(bool crushing, bool springBack)> crushingChanged;

    void crush(Task &task);
    // Runs a pending delayed finish now (the delay's timer action).
    void finishNow();

    // The finish step on its own: looks the note up again by its stored id text in
    // `context`, and does nothing when it is gone or when this crush was already committed.
    static void finish(const QString &key, QPointer<ModelContext> context, const DesktopNoteServices &services,
                       const std::function<void()> &onRedock);

private:
    void setCrushing(bool crushing, bool springBack);

    DesktopNoteServices m_services;
    Hooks m_hooks;
    bool m_crushing = false;
    Way m_way = Way::flight;
    QString m_key;
    QPointer<ModelContext> m_context;
    QTimer m_delay;
};
