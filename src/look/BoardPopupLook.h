#pragma once

#include <QPalette>

class QStyle;
class QWidget;

// The one dark look of everything the board hosts in a window of its own: menus, the date
// popover with its calendar and time field, the statistics popover and tooltips. Popups
// are top-level windows and inherit nothing from the board, so each is given this
// palette and style when it is made.
namespace BoardPopupLook {

QPalette palette();
// Fusion, which draws from the palette alone whatever the desktop's theme; lives as long
// as the application.
QStyle *style();
// Gives `popup` (and so its children) the palette and style.
void apply(QWidget *popup);
// Tooltips anywhere in the application take the palette.
void applyToToolTips();

} // namespace BoardPopupLook
