/*
 * Sets the strip's window traits once, at construction: frameless and translucent, shown without
 * taking activation, at the collapsed size, floating on all desktops and absent from the taskbar
 * and pager.
 */
#include "dormant/NotchHUDPanel.h"

#include "platform/WindowTraits.h"

NotchHUDPanel::NotchHUDPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating); // non-activating
    setMouseTracking(true);                     // accepts mouse-moved events
    resize(collapsedSize);
    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true); // all spaces, stationary
    WindowTraits::setSkipTaskbarAndPager(this, true);
}
