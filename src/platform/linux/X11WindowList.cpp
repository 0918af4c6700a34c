#include "platform/linux/X11WindowList.h"

#include "platform/linux/XcbBoundedReply.h"
#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

using XcbBoundedReply::reply;

namespace {

// Stands for a window shown on every desktop; windows() leaves the desktop unset for it.
constexpr quint32 allDesktops = 0xFFFFFFFF;
// One list read waits at most this long in all.
constexpr std::chrono::milliseconds listBound{1000};

// Serves both ways: windows() finds the name for an atom here, and kindOf finds the kind for a
// name.
const std::array<std::pair<const char *, ListedWindow::Kind>, 14> kinds = {{
    {"_NET_WM_WINDOW_TYPE_NORMAL", ListedWindow::Kind::Normal},
    {"_NET_WM_WINDOW_TYPE_DIALOG", ListedWindow::Kind::Dialog},
    {"_NET_WM_WINDOW_TYPE_UTILITY", ListedWindow::Kind::Utility},
    {"_NET_WM_WINDOW_TYPE_TOOLBAR", ListedWindow::Kind::Toolbar},
    {"_NET_WM_WINDOW_TYPE_MENU", ListedWindow::Kind::Menu},
    {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", ListedWindow::Kind::Menu},
    {"_NET_WM_WINDOW_TYPE_POPUP_MENU", ListedWindow::Kind::Menu},
    {"_NET_WM_WINDOW_TYPE_DOCK", ListedWindow::Kind::Dock},
    {"_NET_WM_WINDOW_TYPE_DESKTOP", ListedWindow::Kind::Desktop},
    {"_NET_WM_WINDOW_TYPE_SPLASH", ListedWindow::Kind::Splash},
    {"_NET_WM_WINDOW_TYPE_NOTIFICATION", ListedWindow::Kind::Notification},
    {"_NET_WM_WINDOW_TYPE_TOOLTIP", ListedWindow::Kind::Other},
    {"_NET_WM_WINDOW_TYPE_COMBO", ListedWindow::Kind::Other},
    {"_NET_WM_WINDOW_TYPE_DND", ListedWindow::Kind::Other},
}};

// A null reply, a missing property or a format other than 32 bits gives an empty list, so callers
// need not test the reply themselves. The bytes are copied with memcpy to avoid relying on their
// alignment.
QList<quint32> words(const xcb_get_property_reply_t *value)
{
    QList<quint32> out;
    if (!value || value->format != 32)
        return out;
    const int length = xcb_get_property_value_length(value);
    const auto *data = static_cast<const char *>(xcb_get_property_value(value));
    for (int i = 0; i + 4 <= length; i += 4) {
        quint32 word;
        std::memcpy(&word, data + i, 4);
        out.append(word);
    }
    return out;
}

xcb_get_property_cookie_t ask(xcb_connection_t *c, xcb_window_t window, const char *name, xcb_atom_t type)
{
    // Only sends the request; the reply is collected later through the cookie. The length counts
    // 32-bit units, so at most 64 values come back, and the property is not deleted.
    return xcb_get_property(c, 0, window, XcbShell::atom(name), type, 0, 64);
}

} // namespace

X11WindowList::X11WindowList(QObject *parent) : WindowList(parent) {}

X11WindowList::~X11WindowList() = default;

ListedWindow::Kind X11WindowList::kindOf(const QList<QByteArray> &typeNames)
{
    // The window's own order decides, not that of the table: an unknown name followed by the
    // dialog type gives Dialog. If no name is known the result is Normal.
    for (const QByteArray &name : typeNames)
        for (const auto &[standard, kind] : kinds)
            if (name == standard)
                return kind;
    return ListedWindow::Kind::Normal;
}

std::optional<quint32> X11WindowList::currentDesktop() const
{
    const QList<quint32> value =
        XcbWindowInfo::cardinals(XcbShell::connection(), m_watch.root(), "_NET_CURRENT_DESKTOP");
    if (value.isEmpty())
        return std::nullopt;
    return value.first();
}

QList<ListedWindow> X11WindowList::windows(qint64 pid) const
{
    QList<ListedWindow> out;
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !m_watch.root())
        return out;
    QList<xcb_window_t> stacking = XcbWindowInfo::clientListStacking(c, m_watch.root());
    if (pid > 0) {
        const QList<qint64> pids = XcbWindowInfo::pids(c, stacking);
        QList<xcb_window_t> own;
        for (qsizetype i = 0; i < stacking.size(); ++i)
            if (pids.at(i) == pid)
                own.append(stacking.at(i));
        stacking = own;
    }

    struct Asked {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, type, state, desktop, extents;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_window_attributes_cookie_t attributes;
    };
    QList<Asked> asked;
    asked.reserve(stacking.size());
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const xcb_window_t w = *it;
        asked.append({w, ask(c, w, "_NET_WM_PID", XCB_ATOM_CARDINAL), ask(c, w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
                      ask(c, w, "_NET_WM_STATE", XCB_ATOM_ATOM), ask(c, w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
                      ask(c, w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL), xcb_get_geometry(c, w),
                      xcb_translate_coordinates(c, w, m_watch.root(), 0, 0), xcb_get_window_attributes(c, w)});
    }

    const auto deadline = XcbBoundedReply::fromNow(listBound);
    const xcb_atom_t hiddenState = XcbShell::atom("_NET_WM_STATE_HIDDEN");
    for (const Asked &a : asked) {
        // Every reply is collected (or discarded) so none is left queued.
        const auto pid = reply<xcb_get_property_reply_t>(c, a.pid, deadline);
        const auto type = reply<xcb_get_property_reply_t>(c, a.type, deadline);
        const auto state = reply<xcb_get_property_reply_t>(c, a.state, deadline);
        const auto desktop = reply<xcb_get_property_reply_t>(c, a.desktop, deadline);
        const auto extents = reply<xcb_get_property_reply_t>(c, a.extents, deadline);
        const auto geometry = reply<xcb_get_geometry_reply_t>(c, a.geometry, deadline);
        const auto origin = reply<xcb_translate_coordinates_reply_t>(c, a.origin, deadline);
        const auto attributes = reply<xcb_get_window_attributes_reply_t>(c, a.attributes, deadline);
        if (!geometry || !origin || !attributes)
            continue; // gone, or no answer in time

        ListedWindow window;
        window.window = a.window;
        if (const QList<quint32> p = words(pid.get()); !p.isEmpty())
            window.pid = p.first();
        QList<QByteArray> typeNames;
        for (quint32 atom : words(type.get()))
            for (const auto &[standard, kind] : kinds)
                if (XcbShell::atom(standard) == atom) {
                    typeNames.append(standard);
                    break;
                }
        window.kind = kindOf(typeNames);
        window.hidden = attributes->map_state != XCB_MAP_STATE_VIEWABLE || words(state.get()).contains(hiddenState);
        if (const QList<quint32> d = words(desktop.get()); !d.isEmpty() && d.first() != allDesktops)
            window.desktop = d.first();
        QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        if (const QList<quint32> e = words(extents.get()); e.size() == 4)
            frame.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        window.frame = XcbWindowInfo::toLogical(frame);
        out.append(window);
    }
    return out;
}

bool X11WindowList::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (property->window == m_watch.root() && property->atom == XcbShell::atom("_NET_CLIENT_LIST"))
        emit changed();
    return false;
}

std::unique_ptr<WindowList> WindowList::create(QObject *parent) { return std::make_unique<X11WindowList>(parent); }

QImage X11WindowList::iconFromProperty(const QByteArray &value, int side)
{
    constexpr quint32 largestSide = 1024;
    const auto *words = reinterpret_cast<const quint32 *>(value.constData());
    const qsizetype count = value.size() / qsizetype(sizeof(quint32));
    qsizetype best = -1;
    quint32 bestW = 0, bestH = 0;
    for (qsizetype at = 0; at + 2 <= count;) {
        const quint32 w = words[at];
        const quint32 h = words[at + 1];
        if (w == 0 || h == 0 || w > largestSide || h > largestSide || qsizetype(w) * h > count - at - 2)
            break; // nothing after a bad size can be trusted
        const quint32 edge = std::max(w, h);
        const quint32 bestEdge = std::max(bestW, bestH);
        const bool fits = edge >= quint32(side);
        const bool bestFits = best >= 0 && bestEdge >= quint32(side);
        if (best < 0 || (fits && (!bestFits || edge < bestEdge)) || (!fits && !bestFits && edge > bestEdge)) {
            best = at + 2;
            bestW = w;
            bestH = h;
        }
        at += 2 + qsizetype(w) * h;
    }
    if (best < 0)
        return QImage();
    QImage image(int(bestW), int(bestH), QImage::Format_ARGB32);
    for (quint32 y = 0; y < bestH; ++y)
        std::memcpy(image.scanLine(int(y)), words + best + qsizetype(y) * bestW, bestW * sizeof(quint32));
    return image;
}

QImage X11WindowList::icon(WindowRef window, int side) const
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !window)
        return QImage();
    // Enough for a 512 x 512 icon and its smaller sides.
    const QByteArray value = XcbWindowInfo::property(c, xcb_window_t(window), XcbShell::atom("_NET_WM_ICON"),
                                                     XCB_ATOM_CARDINAL, 1400 * 1024);
    return iconFromProperty(value, side);
}
