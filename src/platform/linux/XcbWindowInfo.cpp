#include "platform/linux/XcbWindowInfo.h"

#include "platform/linux/XcbBoundedReply.h"
#include "platform/linux/XcbShell.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <memory>

// Every read waits a bounded time (XcbBoundedReply): a client holding a server grab never
// freezes the main thread, and what did not come in time reads as nothing.
using XcbBoundedReply::Reply;
using XcbBoundedReply::reply;

namespace XcbWindowInfo {

QByteArray property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxBytes)
{
    if (!c || !window || property == XCB_ATOM_NONE)
        return QByteArray();
    const auto value = reply<xcb_get_property_reply_t>(
        c, xcb_get_property(c, 0, window, property, type, 0, (maxBytes + 3) / 4), XcbBoundedReply::fromNow());
    if (!value || value->type == XCB_ATOM_NONE)
        return QByteArray();
    const int length = xcb_get_property_value_length(value.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(value.get())), length);
}

QString utf8Property(xcb_connection_t *c, xcb_window_t window, const QByteArray &name)
{
    QByteArray value = property(c, window, XcbShell::atom(name), XcbShell::atom("UTF8_STRING"));
    while (value.endsWith('\0'))
        value.chop(1);
    return value.isEmpty() ? QString() : QString::fromUtf8(value);
}

namespace {
QList<quint32> asCardinals(const QByteArray &value)
{
    QList<quint32> out;
    for (qsizetype i = 0; i + 4 <= value.size(); i += 4) {
        quint32 v;
        std::memcpy(&v, value.constData() + i, 4);
        out.append(v);
    }
    return out;
}
} // namespace

QList<quint32> cardinals(xcb_connection_t *c, xcb_window_t window, const QByteArray &name, xcb_atom_t type)
{
    return asCardinals(property(c, window, XcbShell::atom(name), type));
}

bool windowManagerSupports(xcb_connection_t *c, xcb_atom_t wanted)
{
    return wanted != XCB_ATOM_NONE
        && cardinals(c, XcbShell::defaultRoot(), "_NET_SUPPORTED", XCB_ATOM_ATOM).contains(wanted);
}

std::optional<QList<quint32>> readCardinals(xcb_connection_t *c, xcb_window_t window, const QByteArray &name,
                                            xcb_atom_t type)
{
    const xcb_atom_t atom = XcbShell::atom(name);
    if (!c || !window || atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto value = reply<xcb_get_property_reply_t>(c, xcb_get_property(c, 0, window, atom, type, 0, 16 * 1024),
                                                       XcbBoundedReply::fromNow());
    if (!value)
        return std::nullopt;
    if (value->type == XCB_ATOM_NONE)
        return QList<quint32>();
    return asCardinals(QByteArray(static_cast<const char *>(xcb_get_property_value(value.get())),
                                  xcb_get_property_value_length(value.get())));
}

xcb_window_t activeWindow(xcb_connection_t *c, xcb_window_t root)
{
    const QList<quint32> value = cardinals(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return value.isEmpty() ? 0 : value.first();
}

std::optional<xcb_window_t> readActiveWindow(xcb_connection_t *c, xcb_window_t root)
{
    const auto value = readCardinals(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (!value)
        return std::nullopt;
    return value->isEmpty() ? 0 : value->first();
}

QList<xcb_window_t> clientListStacking(xcb_connection_t *c, xcb_window_t root)
{
    QList<xcb_window_t> out;
    for (quint32 w : cardinals(c, root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW))
        out.append(w);
    return out;
}

qint64 pid(xcb_connection_t *c, xcb_window_t window)
{
    const QList<quint32> value = cardinals(c, window, "_NET_WM_PID");
    // 0 stands for no pid, which callers test for.
    return value.isEmpty() ? 0 : qint64(value.first());
}

QList<qint64> pids(xcb_connection_t *c, const QList<xcb_window_t> &windows)
{
    // Starts as all zeros with one slot per window, so a read that fails leaves 0 and out[i] still
    // belongs to windows[i].
    QList<qint64> out(windows.size(), 0);
    const xcb_atom_t atom = XcbShell::atom("_NET_WM_PID");
    if (!c || atom == XCB_ATOM_NONE)
        return out;
    QList<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    // All requests go out before the first wait, so many windows cost about one round trip instead
    // of one each.
    for (xcb_window_t window : windows)
        cookies.append(xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1));
    // One deadline for the whole batch, so the total wait does not grow with the number of
    // windows.
    const auto deadline = XcbBoundedReply::fromNow();
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        const auto value = reply<xcb_get_property_reply_t>(c, cookies.at(i), deadline);
        if (value && value->format == 32 && xcb_get_property_value_length(value.get()) >= 4)
            out[i] = *static_cast<const quint32 *>(xcb_get_property_value(value.get()));
    }
    return out;
}

QPair<QString, QString> wmClass(xcb_connection_t *c, xcb_window_t window)
{
    const QByteArray value = property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    // The value is two strings, each ended by a NUL, instance first: "xterm", NUL, "XTerm", NUL
    // gives the pair xterm and XTerm. The empty part after the last NUL is ignored.
    const QList<QByteArray> parts = value.split('\0');
    QPair<QString, QString> out;
    if (!parts.isEmpty())
        out.first = QString::fromLocal8Bit(parts.at(0));
    if (parts.size() > 1)
        out.second = QString::fromLocal8Bit(parts.at(1));
    return out;
}

QString title(xcb_connection_t *c, xcb_window_t window)
{
    const QString name = utf8Property(c, window, "_NET_WM_NAME");
    if (!name.isEmpty())
        return name;
    // The older property serves windows that set no UTF-8 title; its STRING type is Latin-1.
    QByteArray legacy = property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    while (legacy.endsWith('\0'))
        legacy.chop(1);
    return QString::fromLatin1(legacy);
}

std::optional<QRect> outerFrame(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    if (!c || !window || !root)
        return std::nullopt;
    // Both requests are sent before either reply is awaited, so they share a round trip and a
    // deadline.
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto translateCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    const auto deadline = XcbBoundedReply::fromNow();
    const auto geometry = reply<xcb_get_geometry_reply_t>(c, geometryCookie, deadline);
    const auto origin = reply<xcb_translate_coordinates_reply_t>(c, translateCookie, deadline);
    if (!geometry || !origin)
        return std::nullopt;
    QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const QList<quint32> extents = cardinals(c, window, "_NET_FRAME_EXTENTS");
    // The extents come as left, right, top, bottom. A client area of 800x600 at (100, 100) with
    // extents 1, 1, 30, 1 becomes 802x631 at (99, 70). Without four values the client area is
    // returned as it is.
    if (extents.size() == 4)
        frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    return frame;
}

xcb_window_t topLevelAncestor(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    xcb_window_t current = window;
    // Climbs from parent to parent until the next one up is the root; a reparenting window manager
    // puts its frame there. The climb ends after 16 steps and then returns the window it has
    // reached.
    for (int depth = 0; c && current && depth < 16; ++depth) {
        const auto tree = reply<xcb_query_tree_reply_t>(c, xcb_query_tree(c, current), XcbBoundedReply::fromNow());
        if (!tree)
            return 0;
        // Parent 0 means that current is itself a root window.
        if (tree->parent == root || tree->parent == 0)
            return current;
        current = tree->parent;
    }
    return current;
}

void selectEvents(xcb_connection_t *c, xcb_window_t window, quint32 mask)
{
    if (!c || !window)
        return;
    const auto attributes =
        reply<xcb_get_window_attributes_reply_t>(c, xcb_get_window_attributes(c, window), XcbBoundedReply::fromNow());
    if (!attributes)
        return;
    const quint32 wanted = attributes->your_event_mask | mask;
    if (wanted != attributes->your_event_mask) {
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(c);
    }
}

QRect toLogical(const QRect &native)
{
    // Qt keeps each screen's native origin and divides distances from it by the screen's ratio.
    const QPoint centre = native.center();
    for (QScreen *screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect logical = screen->geometry();
        // The origin is the same in both systems and only the size is scaled: a 1280x720 screen at
        // (1920, 0) with ratio 2 covers 2560x1440 native pixels from (1920, 0).
        const QRect nativeArea(logical.topLeft(), logical.size() * ratio);
        if (!nativeArea.contains(centre))
            continue;
        if (qFuzzyCompare(ratio, 1.0))
            return native;
        const QPointF origin = logical.topLeft();
        // On that screen, a native 400x200 rectangle at (2120, 100) lies (200, 100) from the
        // origin and becomes 200x100 at (2020, 50).
        const QPointF topLeft = origin + (QPointF(native.topLeft()) - origin) / ratio;
        return QRectF(topLeft, QSizeF(native.size()) / ratio).toRect();
    }
    // A rectangle whose centre lies on no screen has no ratio to apply and stays unchanged.
    return native;
}

} // namespace XcbWindowInfo
