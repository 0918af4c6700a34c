#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

#include <xcb/xcb.h>

// Which active windows stand for an application the user works in. Panels, the
// desktop, notification bubbles, menus, tooltips and splash screens become
// active now and then (xfwm4 focuses its panel when a window of ours goes away,
// or when the panel's menu opens) but are the desktop's furniture, never the
// front application.
namespace FrontWindowRule {

// By _NET_WM_WINDOW_TYPE, given as atom names in the window's order of
// preference: the first standard type decides; a window without one is a normal
// window. Types that could not be read are unknown, and an unknown window does not
// count: a panel read late must not become the front application.
bool countsAsApplication(const std::optional<QList<QByteArray>> &windowTypes);

// The window's _NET_WM_WINDOW_TYPE names, read over the connection (empty when
// unset); none when the read got no answer.
std::optional<QList<QByteArray>> windowTypes(xcb_connection_t *c, xcb_window_t window);

} // namespace FrontWindowRule
