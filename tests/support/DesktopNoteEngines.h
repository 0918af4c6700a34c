#pragma once

#include "desktop/DesktopNoteServices.h"
#include "desktop/GhostController.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "platform/Defaults.h"
#include "support/FakePointerState.h"

// A desktop note's required engines, the test's own: settings, events, the pending
// crushes, a pointer the test moves and the see-through poller that reads it.
struct DesktopNoteEngines {
    Defaults defaults;
    Events events;
    PendingCrushes pending;
    FakePointerState pointer;
    GhostController ghost{[this] { return pointer.sample(); }, events};

    DesktopNoteServices services()
    {
        DesktopNoteServices s;
        s.defaults = &defaults;
        s.events = &events;
        s.pending = &pending;
        s.ghost = &ghost;
        s.pointer = [this] { return pointer.sample(); };
        return s;
    }
};
