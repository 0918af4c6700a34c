#pragma once

#include "model/SettingsKeys.h"

class Defaults;
class Events;

// The two desktop-note settings several places read: tucking of docked notes and hiding
// every note window from screen capture.
namespace AppNotesPrefs {

inline constexpr QLatin1String tuckKey = SettingsKeys::appNotesTuck;
inline constexpr QLatin1String hideFromCaptureKey = SettingsKeys::hideFromScreenShare;

// Absent, or stored as anything but a Boolean: on.
bool tuck(const Defaults &defaults);
// Absent: off.
bool hideFromCapture(const Defaults &defaults);
// Stores the flag, then posts notePrivacyChanged on `events` (when given), even when the
// value did not change.
void setHideFromCapture(bool hidden, Defaults &defaults, Events *events);

} // namespace AppNotesPrefs
