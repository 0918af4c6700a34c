#include "desktop/DesktopNoteServices.h"

#include "model/Events.h"
#include "platform/Defaults.h"
#include "platform/Timers.h"

Defaults &DesktopNoteServices::settings() const { return defaults ? *defaults : Defaults::standard(); }

Events &DesktopNoteServices::bus() const { return events ? *events : Events::shared(); }

Timers &DesktopNoteServices::timers() const { return windows.timers ? *windows.timers : Timers::main(); }
