/*
 * Holds the hovered and tucked flags and emits changed only when a value differs.
 */
#include "desktop/HoverBridge.h"

void HoverBridge::setHovered(bool on)
{
    if (m_isHovered == on)
        return;
    m_isHovered = on;
    emit changed();
}

void HoverBridge::setTucked(bool on)
{
    if (m_tucked == on)
        return;
    m_tucked = on;
    emit changed();
}
