/*
 * Gives access to the note's shared objects: the required pointers are asserted before use, while
 * unset timers fall back to Timers::main().
 */
#include "desktop/DesktopNoteServices.h"

#include "model/Events.h"
#include "platform/Defaults.h"
#include "platform/Timers.h"

Defaults &DesktopNoteServices::settings() const
{
    Q_ASSERT(defaults);
    return *defaults;
}

Events &DesktopNoteServices::bus() const
{
    Q_ASSERT(events);
    return *events;
}

Timers &DesktopNoteServices::timers() const { return windows.timers ? *windows.timers : Timers::main(); }
