#pragma once

#include "platform/Defaults.h"

#include <QString>

// The user-defaults flag that the welcome pages were finished once. Written true only
// by the welcome window's finish and never cleared; absent (or not a Boolean) reads false.
namespace WelcomeFlag {

inline const QString hasSeenWelcomeKey = QStringLiteral("hasSeenWelcome");

inline bool isSet(const Defaults &defaults) { return defaults.boolOr(hasSeenWelcomeKey, false); }
inline void set(Defaults &defaults) { defaults.setValue(hasSeenWelcomeKey, true); }

} // namespace WelcomeFlag
