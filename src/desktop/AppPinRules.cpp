/*
 * Compares application identifiers and keeps no state. An absent identifier matches nothing, so it
 * ends in hide, or in false for leaveConcerns().
 */
#include "desktop/AppPinRules.h"

namespace AppPinRules {

Reaction onActivation(const std::optional<QString> &bundleID, const QString &ownBundleID, const QString &pinnedBundleID)
{
    // Tested before the pinned identifier: were both the same, the answer would be nothing, not
    // dock.
    if (bundleID && *bundleID == ownBundleID)
        return Reaction::nothing;
    if (bundleID && *bundleID == pinnedBundleID)
        return Reaction::dock;
    return Reaction::hide;
}

bool leaveConcerns(const std::optional<QString> &bundleID, const QString &pinnedBundleID)
{
    return bundleID && *bundleID == pinnedBundleID;
}

Reaction afterLeave(bool terminated, const std::optional<QString> &frontBundleID, const QString &ownBundleID,
                    const QString &pinnedBundleID)
{
    if (terminated)
        return Reaction::hide;
    if (frontBundleID && (*frontBundleID == ownBundleID || *frontBundleID == pinnedBundleID))
        return Reaction::nothing;
    return Reaction::hide;
}

} // namespace AppPinRules
