#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

#include <xcb/xcb.h>

// Reading other clients' windows over the xcb connection (see XcbShell): the EWMH and
// ICCCM properties that say which application a window belongs to and where it is.
// Every call answers "nothing" for a null connection or a window that is gone.
namespace XcbWindowInfo {

// The raw value of a property (at most `maxBytes`); empty when absent.
QByteArray property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                    quint32 maxBytes = 64 * 1024);
QString utf8Property(xcb_connection_t *c, xcb_window_t window, const QByteArray &name);
QList<quint32> cardinals(xcb_connection_t *c, xcb_window_t window, const QByteArray &name,
                         xcb_atom_t type = XCB_ATOM_CARDINAL);
// As cardinals(), but none when no answer came (in time, or at all: a window gone), told
// apart from a property that is not set (an empty list).
std::optional<QList<quint32>> readCardinals(xcb_connection_t *c, xcb_window_t window, const QByteArray &name,
                                            xcb_atom_t type = XCB_ATOM_CARDINAL);

// Whether the window manager lists `wanted` in the root's _NET_SUPPORTED.
bool windowManagerSupports(xcb_connection_t *c, xcb_atom_t wanted);

xcb_window_t activeWindow(xcb_connection_t *c, xcb_window_t root);
// As activeWindow(), but none when no answer came, told apart from no active window (0).
std::optional<xcb_window_t> readActiveWindow(xcb_connection_t *c, xcb_window_t root);
// Managed windows, bottom to top.
QList<xcb_window_t> clientListStacking(xcb_connection_t *c, xcb_window_t root);
qint64 pid(xcb_connection_t *c, xcb_window_t window);
// The pids of many windows in one round trip (0 where a window has none).
QList<qint64> pids(xcb_connection_t *c, const QList<xcb_window_t> &windows);
// WM_CLASS: instance name and class name.
QPair<QString, QString> wmClass(xcb_connection_t *c, xcb_window_t window);
// _NET_WM_NAME, else WM_NAME.
QString title(xcb_connection_t *c, xcb_window_t window);
// The outer frame (with _NET_FRAME_EXTENTS) in the root's device pixels.
std::optional<QRect> outerFrame(xcb_connection_t *c, xcb_window_t window, xcb_window_t root);
// The child of the root that holds the window (its frame under a reparenting manager).
xcb_window_t topLevelAncestor(xcb_connection_t *c, xcb_window_t window, xcb_window_t root);
// Adds to the events this client selects on the window, keeping those it had.
void selectEvents(xcb_connection_t *c, xcb_window_t window, quint32 mask);

// Device pixels of the X screen to Qt's logical global coordinates.
QRect toLogical(const QRect &native);

} // namespace XcbWindowInfo
