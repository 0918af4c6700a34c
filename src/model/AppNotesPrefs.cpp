/*
 * Reads both flags with a fallback for an absent value, and writes the capture flag before it
 * signals, so a receiver that reads the setting back finds the new value.
 */
#include "model/AppNotesPrefs.h"

#include "model/Events.h"
#include "platform/Defaults.h"

namespace AppNotesPrefs {

bool tuck(const Defaults &defaults) { return defaults.boolValue(tuckKey).value_or(true); }

bool hideFromCapture(const Defaults &defaults) { return defaults.boolOr(hideFromCaptureKey, false); }

void setHideFromCapture(bool hidden, Defaults &defaults, Events *events)
{
    defaults.setValue(hideFromCaptureKey, hidden);
    if (events)
        emit events->notePrivacyChanged();
}

} // namespace AppNotesPrefs
