/*
 * Converts Qt rectangles to up space against the primary screen, whose geometry comes from the
 * services' hook when one is set and from ScreenCoordinates otherwise.
 */
#include "desktop/WindowFollowing.h"

#include "platform/ScreenCoordinates.h"

namespace WindowFollowing {

QRectF toUpSpace(const QRectF &qtRect, const Services &services)
{
    const QRectF primary = services.primaryGeometry ? services.primaryGeometry() : ScreenCoordinates::primaryGeometry();
    return ScreenCoordinates::fromQt(qtRect, primary);
}

} // namespace WindowFollowing
