#pragma once

#include <QLatin1String>

// Every user-defaults key the application reads or writes, named here once. Constant
// so that any static initialiser may use them.
namespace SettingsKeys {

// General
inline constexpr QLatin1String planNudge{"planNudge"};
inline constexpr QLatin1String lastPlanNudgeDay{"lastPlanNudgeDay"};
inline constexpr QLatin1String dailyBurn{"dailyBurn"};
// hasSeenWelcome: WelcomeFlag::hasSeenWelcomeKey (model/WelcomeFlag.h).

// Notes
inline constexpr QLatin1String noteDisplayMode{"noteDisplayMode"};
inline constexpr QLatin1String wakeResurface{"wakeResurface"};
inline constexpr QLatin1String appNotesTuck{"appNotesTuck"};
inline constexpr QLatin1String hideFromScreenShare{"hideFromScreenShare"};
inline constexpr QLatin1String defaultPaperTheme{"defaultPaperTheme"};
inline constexpr QLatin1String completionEffect{"completionEffect"};
inline constexpr QLatin1String boardMood{"boardMood"};

// Sound
inline constexpr QLatin1String soundEffectsEnabled{"soundEffectsEnabled"};

// Updates
inline constexpr QLatin1String autoCheckUpdates{"autoCheckUpdates"};
inline constexpr QLatin1String lastUpdateCheck{"lastUpdateCheck"};
inline constexpr QLatin1String dismissedUpdateVersion{"dismissedUpdateVersion"};

// Launch bookkeeping
inline constexpr QLatin1String clipboardCaptureEnabled{"clipboardCaptureEnabled"};
inline constexpr QLatin1String v1SellableDefaultsApplied{"v1SellableDefaultsApplied"};

// Desktop notes
inline constexpr QLatin1String dockTrashFrame{"dockTrashFrame"};
// Followed by a note's identifier: a docked note's offset from its application's window.
inline constexpr QLatin1String appNoteOffsetPrefix{"appNoteOffset."};

} // namespace SettingsKeys
