#pragma once

#include <QString>

#include <optional>

// What a note pinned to an application does when applications come and go.
namespace AppPinRules {

enum class Reaction { nothing, dock, hide };

// An application came to the front (`bundleID` none: it names nothing). Ours never hides a
// note (the user clicked it or the board); the pinned one docks it; any other hides it.
Reaction onActivation(const std::optional<QString> &bundleID, const QString &ownBundleID,
                      const QString &pinnedBundleID);

// Whether an application leaving the front (or quitting) concerns this note.
bool leaveConcerns(const std::optional<QString> &bundleID, const QString &pinnedBundleID);

// The leave reaction's second look, a moment later: after a quit the note hides; after a
// deactivation it hides unless we are in front now, or the pinned application is in front
// again (it only moved between its own windows).
Reaction afterLeave(bool terminated, const std::optional<QString> &frontBundleID, const QString &ownBundleID,
                    const QString &pinnedBundleID);

} // namespace AppPinRules
