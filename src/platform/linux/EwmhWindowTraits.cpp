#include "platform/WindowTraitsBackend.h"

#include "platform/linux/X11InputShape.h"

#include <QRegion>
#include "platform/linux/XcbShell.h"

#include <QList>
#include <QWindow>

#include <array>
#include <cstdlib>

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFFu;
constexpr uint32_t netWmStateRemove = 0;
constexpr uint32_t netWmStateAdd = 1;
constexpr uint32_t sourceApplication = 1;

// The traits as EWMH window properties and client messages to the root window.
class EwmhWindowTraits : public WindowTraitsBackend {
public:
    // Suits a window that is already mapped: its _NET_WM_STATE is then the window manager's to
    // change, so the change is requested and not written.
    void sendRequests(QWindow *window, const WindowTraitValues &traits) override
    {
        xcb_connection_t *c = XcbShell::connection();
        // Offscreen and other non-X11 platforms record the traits only.
        if (!c || !window || !window->handle())
            return;
        const xcb_window_t wid = xcb_window_t(window->winId());
        if (traits.level) {
            // Both messages go out for any level, so the old one is cleared too: floating adds
            // ABOVE and removes BELOW, and a level that is neither removes both.
            sendState(wid, *traits.level == WindowLevel::floating, XcbShell::atom("_NET_WM_STATE_ABOVE"));
            sendState(wid, *traits.level == WindowLevel::desktop, XcbShell::atom("_NET_WM_STATE_BELOW"));
        }
        // One _NET_WM_STATE message has room for two atoms, so the pair changes together.
        if (traits.skipTaskbarAndPager)
            sendState(wid, *traits.skipTaskbarAndPager, XcbShell::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                      XcbShell::atom("_NET_WM_STATE_SKIP_PAGER"));
        // Turning this off must name a real desktop, so only that case pays for the round trip in
        // currentDesktop().
        if (traits.allSpaces)
            sendMessage(wid, XcbShell::atom("_NET_WM_DESKTOP"),
                        {*traits.allSpaces ? allDesktops : currentDesktop(), sourceApplication, 0, 0, 0});
        xcb_flush(c);
    }

    void setInputPassThrough(QWindow *window, bool passThrough) override
    {
        if (window && window->handle() && XcbShell::connection())
            X11InputShape::apply(xcb_window_t(window->winId()), passThrough);
    }

    void setInputRegion(QWindow *window, const QRegion &region) override
    {
        if (!window || !window->handle() || !XcbShell::connection())
            return;
        // An empty region gives an empty list, which is still passed on.
        const QList<QRect> rects(region.begin(), region.end());
        X11InputShape::applyRectangles(xcb_window_t(window->winId()), rects);
    }

    void flush() override
    {
        if (xcb_connection_t *c = XcbShell::connection())
            xcb_flush(c);
    }

    void writeProperties(QWindow *window, const WindowTraitValues &traits) override
    {
        xcb_connection_t *c = XcbShell::connection();
        if (!c || !window || !window->handle())
            return;
        const xcb_window_t wid = xcb_window_t(window->winId());
        const xcb_atom_t netWmState = XcbShell::atom("_NET_WM_STATE");
        QList<xcb_atom_t> states = readAtoms(wid, netWmState);
        auto mark = [&states](xcb_atom_t atom, bool on) {
            if (atom == XCB_ATOM_NONE)
                return;
            states.removeAll(atom);
            if (on)
                states.append(atom);
        };
        if (traits.level) {
            mark(XcbShell::atom("_NET_WM_STATE_ABOVE"), *traits.level == WindowLevel::floating);
            mark(XcbShell::atom("_NET_WM_STATE_BELOW"), *traits.level == WindowLevel::desktop);
        }
        if (traits.skipTaskbarAndPager) {
            mark(XcbShell::atom("_NET_WM_STATE_SKIP_TASKBAR"), *traits.skipTaskbarAndPager);
            mark(XcbShell::atom("_NET_WM_STATE_SKIP_PAGER"), *traits.skipTaskbarAndPager);
        }
        if (traits.level || traits.skipTaskbarAndPager)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, wid, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                                states.constData());
        if (traits.allSpaces) {
            const xcb_atom_t desktop = XcbShell::atom("_NET_WM_DESKTOP");
            if (*traits.allSpaces)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, wid, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
            else
                xcb_delete_property(c, wid, desktop);
        }
        xcb_flush(c);
    }

private:
    // The default `second` is XCB_ATOM_NONE, which tells the window manager that there is no
    // second state to change.
    static void sendState(xcb_window_t wid, bool add, xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE)
    {
        sendMessage(wid, XcbShell::atom("_NET_WM_STATE"),
                    {add ? netWmStateAdd : netWmStateRemove, first, second, sourceApplication, 0});
    }

    static void sendMessage(xcb_window_t wid, xcb_atom_t type, std::array<uint32_t, 5> data)
    {
        xcb_connection_t *c = XcbShell::connection();
        // Zero-initialised, so that the fields not set below do not go out with stray bytes.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = wid;
        event.type = type;
        for (size_t i = 0; i < data.size(); ++i)
            event.data.data32[i] = data[i];
        // The window manager listens on the root window with these two masks, so the event is sent
        // there; event.window still names the window concerned.
        xcb_send_event(c, 0, XcbShell::defaultRoot(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }

    static QList<xcb_atom_t> readAtoms(xcb_window_t wid, xcb_atom_t property)
    {
        QList<xcb_atom_t> atoms;
        xcb_connection_t *c = XcbShell::connection();
        // Blocks until the server answers. The length counts 32-bit units, so at most 1024 atoms
        // are read; a failed request gives a null reply and so an empty list.
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, wid, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            // The value length is in bytes: 12 bytes are 3 atoms.
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i)
                atoms.append(data[i]);
        }
        // xcb allocates replies with malloc and the caller owns them; free() accepts null.
        std::free(reply);
        return atoms;
    }

    // The desktop a window leaving "all desktops" goes to: the one being shown.
    static uint32_t currentDesktop()
    {
        xcb_connection_t *c = XcbShell::connection();
        uint32_t desktop = 0;
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, XcbShell::defaultRoot(),
                                                    XcbShell::atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            desktop = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return desktop;
    }
};

} // namespace

std::unique_ptr<WindowTraitsBackend> WindowTraitsBackend::create() { return std::make_unique<EwmhWindowTraits>(); }
