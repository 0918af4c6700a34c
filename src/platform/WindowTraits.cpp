#include "platform/WindowTraits.h"

#include "platform/linux/XcbShell.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFFu;
constexpr uint32_t netWmStateRemove = 0;
constexpr uint32_t netWmStateAdd = 1;
constexpr uint32_t sourceApplication = 1;

// The traits of one window, kept as a child object of its QWindow so they live and die
// with it, re-applied each time the window is shown.
class TraitState : public QObject {
public:
    explicit TraitState(QWindow *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("vastrelkinWindowTraits"));
        window->installEventFilter(this);
    }

    static TraitState *of(const QWindow *window)
    {
        return window ? window->findChild<TraitState *>(QStringLiteral("vastrelkinWindowTraits"),
                                                        Qt::FindDirectChildrenOnly)
                      : nullptr;
    }
    static TraitState *ensure(QWindow *window)
    {
        TraitState *state = of(window);
        return state ? state : new TraitState(window);
    }

    std::optional<WindowLevel> level;
    std::optional<bool> allSpaces;
    std::optional<bool> skipTaskbarAndPager;
    std::optional<bool> clickThrough;
    bool hiddenFromCapture = false;

    // The Qt flags that carry the level and click-through; QWidget::setWindowFlags and
    // QWindow::setFlags by others replace them.
    void syncFlags()
    {
        if (!m_window)
            return;
        Qt::WindowFlags flags = m_window->flags();
        if (level) {
            flags.setFlag(Qt::WindowStaysOnTopHint, *level == WindowLevel::floating);
            flags.setFlag(Qt::WindowStaysOnBottomHint, *level == WindowLevel::desktop);
        }
        if (clickThrough)
            flags.setFlag(Qt::WindowTransparentForInput, *clickThrough);
        if (flags != m_window->flags())
            m_window->setFlags(flags);
    }

    // Applies the recorded EWMH traits: as properties before the window is mapped,
    // as requests to the window manager once it is.
    void apply()
    {
        if (!m_window || !m_window->handle() || !XcbShell::connection())
            return;
        if (m_window->isVisible())
            sendRequests();
        else
            writeProperties();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            // Sent after the native window exists and before it is mapped.
            syncFlags();
            writeProperties();
            // The window manager may rewrite state while it adopts the window; ask again
            // once the map went through.
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->isVisible())
                    sendRequests();
            });
        }
        return false;
    }

private:
    xcb_window_t wid() const { return xcb_window_t(m_window->winId()); }

    void sendState(bool add, xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE)
    {
        sendMessage(XcbShell::atom("_NET_WM_STATE"),
                    {add ? netWmStateAdd : netWmStateRemove, first, second, sourceApplication, 0});
    }

    void sendMessage(xcb_atom_t type, std::array<uint32_t, 5> data)
    {
        xcb_connection_t *c = XcbShell::connection();
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = wid();
        event.type = type;
        for (size_t i = 0; i < data.size(); ++i)
            event.data.data32[i] = data[i];
        xcb_send_event(c, 0, XcbShell::defaultRoot(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }

    void sendRequests()
    {
        xcb_connection_t *c = XcbShell::connection();
        // Offscreen and other non-X11 platforms record the traits only.
        if (!c || !m_window || !m_window->handle())
            return;
        if (level) {
            sendState(*level == WindowLevel::floating, XcbShell::atom("_NET_WM_STATE_ABOVE"));
            sendState(*level == WindowLevel::desktop, XcbShell::atom("_NET_WM_STATE_BELOW"));
        }
        if (skipTaskbarAndPager)
            sendState(*skipTaskbarAndPager, XcbShell::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                      XcbShell::atom("_NET_WM_STATE_SKIP_PAGER"));
        if (allSpaces)
            sendMessage(XcbShell::atom("_NET_WM_DESKTOP"),
                        {*allSpaces ? allDesktops : currentDesktop(), sourceApplication, 0, 0, 0});
        xcb_flush(c);
    }

    void writeProperties()
    {
        xcb_connection_t *c = XcbShell::connection();
        if (!c || !m_window || !m_window->handle())
            return;
        const xcb_atom_t netWmState = XcbShell::atom("_NET_WM_STATE");
        QList<xcb_atom_t> states = readAtoms(netWmState);
        auto mark = [&states](xcb_atom_t atom, bool on) {
            if (atom == XCB_ATOM_NONE)
                return;
            states.removeAll(atom);
            if (on)
                states.append(atom);
        };
        if (level) {
            mark(XcbShell::atom("_NET_WM_STATE_ABOVE"), *level == WindowLevel::floating);
            mark(XcbShell::atom("_NET_WM_STATE_BELOW"), *level == WindowLevel::desktop);
        }
        if (skipTaskbarAndPager) {
            mark(XcbShell::atom("_NET_WM_STATE_SKIP_TASKBAR"), *skipTaskbarAndPager);
            mark(XcbShell::atom("_NET_WM_STATE_SKIP_PAGER"), *skipTaskbarAndPager);
        }
        if (level || skipTaskbarAndPager)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, wid(), netWmState, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.constData());
        if (allSpaces) {
            const xcb_atom_t desktop = XcbShell::atom("_NET_WM_DESKTOP");
            if (*allSpaces)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, wid(), desktop, XCB_ATOM_CARDINAL, 32, 1,
                                    &allDesktops);
            else
                xcb_delete_property(c, wid(), desktop);
        }
        xcb_flush(c);
    }

    QList<xcb_atom_t> readAtoms(xcb_atom_t property) const
    {
        QList<xcb_atom_t> atoms;
        xcb_connection_t *c = XcbShell::connection();
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, wid(), property, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i)
                atoms.append(data[i]);
        }
        std::free(reply);
        return atoms;
    }

    // The desktop a window leaving "all desktops" goes to: the one being shown.
    static uint32_t currentDesktop()
    {
        xcb_connection_t *c = XcbShell::connection();
        uint32_t desktop = 0;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, XcbShell::defaultRoot(), XcbShell::atom("_NET_CURRENT_DESKTOP"),
                             XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            desktop = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return desktop;
    }

    QPointer<QWindow> m_window;
};

} // namespace

void WindowTraits::setLevel(QWindow *window, WindowLevel level)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->level = level;
    // Qt writes the same EWMH states from these flags whenever it changes the window's
    // flags; keeping them in step stops it from undoing the level.
    state->syncFlags();
    state->apply();
}

WindowLevel WindowTraits::level(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->level ? *state->level : WindowLevel::normal;
}

void WindowTraits::setAllSpaces(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->allSpaces = on;
    state->apply();
}

bool WindowTraits::allSpaces(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->allSpaces.value_or(false);
}

void WindowTraits::setSkipTaskbarAndPager(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->skipTaskbarAndPager = on;
    state->apply();
}

bool WindowTraits::skipTaskbarAndPager(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->skipTaskbarAndPager.value_or(false);
}

void WindowTraits::setClickThrough(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->clickThrough = on;
    state->syncFlags();
}

bool WindowTraits::clickThrough(const QWindow *window)
{
    return window && window->flags().testFlag(Qt::WindowTransparentForInput);
}

void WindowTraits::setHiddenFromScreenCapture(QWindow *window, bool hidden)
{
    // X11 offers no way to keep a window out of capture; the state is kept for readers.
    if (window)
        TraitState::ensure(window)->hiddenFromCapture = hidden;
}

bool WindowTraits::hiddenFromScreenCapture(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->hiddenFromCapture;
}

bool WindowTraits::canHideFromScreenCapture()
{
    return false;
}

QString WindowTraits::screenCaptureUnavailableNote() { return QStringLiteral("Not available on this desktop."); }

QWindow *WindowTraits::windowOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *top = widget->window();
    if (!top->windowHandle())
        top->winId();
    return top->windowHandle();
}

namespace {

// Keeps the widget's own idea of its flags in step with its window's, without the
// re-creation (and hiding) that QWidget::setWindowFlags would cause.
void syncWidgetFlags(QWidget *widget, QWindow *window)
{
    if (widget && window)
        widget->window()->overrideWindowFlags(window->flags());
}

// The traits asked for a widget, kept on the widget itself: QWidget::setWindowFlags and
// re-parenting replace its native window, and the new one gets them again.
class WidgetTraits : public QObject {
public:
    explicit WidgetTraits(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(QStringLiteral("vastrelkinWidgetTraits"));
        widget->installEventFilter(this);
    }
    static WidgetTraits *ensure(QWidget *widget)
    {
        auto *keeper = widget->findChild<WidgetTraits *>(QStringLiteral("vastrelkinWidgetTraits"),
                                                         Qt::FindDirectChildrenOnly);
        return keeper ? keeper : new WidgetTraits(widget);
    }

    std::optional<WindowLevel> level;
    std::optional<bool> allSpaces;
    std::optional<bool> skipTaskbarAndPager;
    std::optional<bool> clickThrough;
    std::optional<bool> hiddenFromCapture;

    void applyTo(QWindow *window)
    {
        if (!window)
            return;
        if (level)
            WindowTraits::setLevel(window, *level);
        if (allSpaces)
            WindowTraits::setAllSpaces(window, *allSpaces);
        if (skipTaskbarAndPager)
            WindowTraits::setSkipTaskbarAndPager(window, *skipTaskbarAndPager);
        if (clickThrough)
            WindowTraits::setClickThrough(window, *clickThrough);
        if (hiddenFromCapture)
            WindowTraits::setHiddenFromScreenCapture(window, *hiddenFromCapture);
        syncWidgetFlags(m_widget, window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new native window, or a show after the widget's flags were set anew (the
        // widget's show event comes before its window is mapped).
        if (watched == m_widget && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            && m_widget->windowHandle())
            applyTo(m_widget->windowHandle());
        return false;
    }

private:
    QWidget *m_widget;
};

template<typename Member, typename Value>
void setForWidget(QWidget *widget, Member member, Value value)
{
    if (!widget)
        return;
    QWidget *top = widget->window();
    WidgetTraits *keeper = WidgetTraits::ensure(top);
    keeper->*member = value;
    keeper->applyTo(WindowTraits::windowOf(top));
}

} // namespace

void WindowTraits::setLevel(QWidget *widget, WindowLevel level)
{
    setForWidget(widget, &WidgetTraits::level, level);
}

void WindowTraits::setAllSpaces(QWidget *widget, bool on)
{
    setForWidget(widget, &WidgetTraits::allSpaces, on);
}

void WindowTraits::setSkipTaskbarAndPager(QWidget *widget, bool on)
{
    setForWidget(widget, &WidgetTraits::skipTaskbarAndPager, on);
}

void WindowTraits::setClickThrough(QWidget *widget, bool on)
{
    setForWidget(widget, &WidgetTraits::clickThrough, on);
}

void WindowTraits::setHiddenFromScreenCapture(QWidget *widget, bool hidden)
{
    setForWidget(widget, &WidgetTraits::hiddenFromCapture, hidden);
}
