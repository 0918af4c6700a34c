#pragma once

#include <QIcon>
#include <QList>

// The application's icon (resources/icons/vastrelkin.svg) for windows and notifications.
// The sides a window's icon property takes come from images rendered from the SVG at
// build time; any other side or look is rendered from the SVG itself, loaded only then.
// So a launch makes its windows without loading an SVG renderer, and every picture is
// the SVG engine's own.
namespace AppIcon {

// The sides rendered at build time (those X11 windows are given).
inline const QList<int> prerenderedSides{16, 32, 64, 128};

QIcon icon();

// The resource holding the image rendered for `side`.
QString prerenderedPath(int side);

} // namespace AppIcon
