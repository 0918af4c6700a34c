/*
 * Builds the menu afresh and lets the first action with the title decide, even when a later
 * namesake is enabled.
 */
#include "support/FakeStatusItem.h"

bool FakeStatusItem::choose(const QString &title) const
{
    for (const StatusMenuEntry &entry : openMenu()) {
        if (entry.kind == StatusMenuEntry::Kind::action && entry.title == title) {
            if (!entry.enabled || !entry.trigger)
                return false;
            entry.trigger();
            return true;
        }
    }
    return false;
}
