#pragma once

#include "desktop/WindowFollowing.h"
#include "model/CrushUndoStore.h"
#include "platform/Clock.h"
#include "platform/PointerState.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Defaults;
class Events;
class GhostController;
class PendingCrushes;
class Task;
class Timers;
class Workspace;

// What a desktop note asks of the rest of the application: the shell's wiring fills the
// shared engines and the registry's close; tests hand their own. Those marked required
// must be there; other unset ones do nothing.
struct DesktopNoteServices {
    Clock clock;
    Defaults *defaults = nullptr;           // required
    Events *events = nullptr;               // required
    PendingCrushes *pending = nullptr;      // required: the crushes started and not committed
    GhostController *ghost = nullptr;       // required: the see-through poller
    std::function<PointerSample()> pointer; // required: the pointer as the display has it
    // The icon of an application by its bundle identifier (the docked tab's); empty: none.
    std::function<std::optional<QIcon>(const std::optional<QString> &)> appIcon;
    std::function<void()> playCrush;
    std::function<void()> hapticTap;
    // The Trash flight from a y-up screen rectangle and the picture that stood there (the
    // paper colour where there is none); calls its completion once.
    std::function<void(const QRectF &, const QColor &, const QImage &, bool, std::function<void()>)> play;
    std::function<void(const QString &)> cancelReminders; // by the stored id text
    std::function<void(const Task &)> scheduleReminders;
    std::function<void(const CrushUndoStore::Snapshot &)> storeSnapshot;
    std::function<void(const QString &)> closePanel; // hides and forgets the note's window
    std::function<bool()> reduceMotion;
    // A pinned note's application coming and going, and the followers of its window.
    Workspace *workspace = nullptr; // null: no application pin
    WindowFollowing::Services windows;

    Defaults &settings() const;
    Events &bus() const;
    // windows.timers, else the main loop's.
    Timers &timers() const;
};
