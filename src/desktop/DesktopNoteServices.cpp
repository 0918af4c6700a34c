#include "desktop/DesktopNoteServices.h"

#include "model/Events.h"
#include "platform/Defaults.h"

Defaults &DesktopNoteServices::settings() const
{
    return defaults ? *defaults : Defaults::standard();
}

Events &DesktopNoteServices::bus() const
{
    return events ? *events : Events::shared();
}
