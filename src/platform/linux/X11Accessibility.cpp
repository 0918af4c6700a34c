/*
 * Answers questions about other applications' windows from X properties and geometry, and turns X
 * events into observer signals. The native event filter separates root property changes from
 * events of single windows and hands them to the registered observers. An observer compares the
 * new state with what it stored, and signals a move, a resize or a focus change only on a
 * difference. Callers own the observers while the list here holds bare pointers, so each side
 * tells the other when it goes.
 */
#include "platform/linux/X11Accessibility.h"

#include "platform/linux/WindowTitlePath.h"
#include "platform/linux/XSettings.h"
#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <cstdlib>

// One application's windows: its focused window and the windows a tracker follows.
class X11AccessibilityObserver : public AccessibilityObserver {
public:
    X11AccessibilityObserver(X11Accessibility *owner, qint64 pid) : m_owner(owner), m_pid(pid)
    {
        // The starting focus is the baseline: the first signal reports a change since creation,
        // not the state found then.
        m_focused = owner->focusedWindow(pid);
    }
    ~X11AccessibilityObserver() override
    {
        // The owner is null here when it was destroyed first.
        if (m_owner)
            m_owner->forget(this);
    }

    void watchWindow(WindowRef window) override
    {
        xcb_connection_t *c = XcbShell::connection();
        const auto id = xcb_window_t(window);
        if (!c || !id || m_watched.contains(window))
            return;
        Watched watched;
        // Later events are compared with this frame, so it is read at the start of the watch.
        watched.frame = XcbWindowInfo::outerFrame(c, id, xcb_window_t(m_owner->m_watch.root()));
        watched.ancestor = XcbWindowInfo::topLevelAncestor(c, id, xcb_window_t(m_owner->m_watch.root()));
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        XcbWindowInfo::selectEvents(c, id, mask);
        // A window manager may put the window inside a frame of its own, and moving that frame
        // need not configure the window within. The ancestor's structure events are therefore
        // selected too.
        if (watched.ancestor && watched.ancestor != id)
            XcbWindowInfo::selectEvents(c, watched.ancestor, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        m_watched.insert(window, watched);
    }

    // Only the record goes; the event selection stays on the connection, and later events for the
    // window find no entry in windowEvent.
    void unwatchWindow(WindowRef window) override { m_watched.remove(window); }

    std::optional<QRect> watchedFrame(WindowRef window) const override
    {
        // Answers from the stored frame without a round trip to the server; it is kept in X
        // coordinates and converted on the way out.
        const auto it = m_watched.constFind(window);
        if (it == m_watched.constEnd() || !it->frame)
            return std::nullopt;
        return XcbWindowInfo::toLogical(*it->frame);
    }

    // The root's active window or stacking changed.
    void rootChanged()
    {
        const WindowRef focused = m_owner->focusedWindow(m_pid);
        if (focused == m_focused)
            return;
        m_focused = focused;
        emit focusedWindowChanged();
    }

    // A window of ours (or its frame) was configured, destroyed or had a property change.
    void windowEvent(xcb_window_t window, bool destroyed, bool geometryMayHaveChanged)
    {
        for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
            const auto id = xcb_window_t(it.key());
            if (window != id && window != it->ancestor)
                continue;
            // Copied now, because the key is gone once the entry is erased.
            const WindowRef ref = it.key();
            // The end of the ancestor alone does not count as the end of the window: that event
            // falls through to the geometry check and stops there.
            if (destroyed && window == id) {
                m_watched.erase(it);
                emit windowDestroyed(ref);
                return;
            }
            if (!geometryMayHaveChanged)
                return;
            const auto frame =
                XcbWindowInfo::outerFrame(XcbShell::connection(), id, xcb_window_t(m_owner->m_watch.root()));
            const auto before = it->frame;
            // Stored before any signal, so a handler that asks for watchedFrame gets the new one.
            // The comparisons below use local copies and do not need the entry any more.
            it->frame = frame;
            // With a frame known on one side only there is no size to compare, so its appearing or
            // vanishing is told as a move.
            if (!frame || !before) {
                if (frame != before)
                    emit windowMoved(ref);
                return;
            }
            // One change can give both signals: pulling the left edge from (100,50) 400x300 to
            // (80,50) 420x300 moves the corner and alters the size.
            if (frame->topLeft() != before->topLeft())
                emit windowMoved(ref);
            if (frame->size() != before->size())
                emit windowResized(ref);
            return;
        }
    }

    void ownerGone() { m_owner = nullptr; }

private:
    struct Watched {
        std::optional<QRect> frame;
        xcb_window_t ancestor = 0;
    };
    X11Accessibility *m_owner;
    qint64 m_pid;
    WindowRef m_focused = 0;
    QHash<WindowRef, Watched> m_watched;
};

X11Accessibility::X11Accessibility(QObject *parent) : Accessibility(parent) {}

X11Accessibility::~X11Accessibility()
{
    // Observers can outlive this object; clearing their pointer keeps their destructors from
    // calling forget on it.
    for (X11AccessibilityObserver *observer : std::as_const(m_observers))
        observer->ownerGone();
}

std::optional<bool> X11Accessibility::reduceMotionOverride(const QByteArray &environmentValue)
{
    const QByteArray value = environmentValue.trimmed().toLower();
    if (value == "1" || value == "true")
        return true;
    if (value == "0" || value == "false")
        return false;
    return std::nullopt;
}

// The environment variable decides first, then the desktop's animation setting. Without a
// connection, a settings manager or the setting itself the answer is false, so motion stays on.
bool X11Accessibility::reduceMotion() const
{
    if (const auto forced = reduceMotionOverride(qgetenv("VASTRELKIN_REDUCE_MOTION")))
        return *forced;
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return false;
    // The settings manager (GNOME, Xfce, xsettingsd) owns _XSETTINGS_S<screen>.
    const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(XcbShell::defaultScreenNumber());
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, XcbShell::atom(selection)), nullptr);
    // The reply is allocated by xcb and freed by the caller, so the window id is copied out before
    // that.
    const xcb_window_t window = owner ? owner->owner : 0;
    std::free(owner);
    if (!window)
        return false;
    const xcb_atom_t settings = XcbShell::atom("_XSETTINGS_SETTINGS");
    const auto enabled = xsettingsInteger(XcbWindowInfo::property(c, window, settings, settings, 256 * 1024),
                                          QStringLiteral("Gtk/EnableAnimations"));
    // The setting says whether animations are enabled, so its sense is turned round: 0 means
    // reduced motion, and an absent value does not.
    return enabled && *enabled == 0;
}

WindowRef X11Accessibility::focusedWindow(qint64 pid) const
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || pid < 1)
        return 0;
    const xcb_window_t active = XcbWindowInfo::activeWindow(c, m_watch.root());
    if (active && XcbWindowInfo::pid(c, active) == pid)
        return active;
    const QList<xcb_window_t> stacking = XcbWindowInfo::clientListStacking(c, m_watch.root());
    const QList<qint64> pids = XcbWindowInfo::pids(c, stacking);
    // The list runs from bottom to top, and pids holds one entry per window in the same order.
    // Walking back from the end finds the top-most match: windows A, B, C with processes 7, 9, 7
    // give C for process 7.
    for (qsizetype i = stacking.size() - 1; i >= 0; --i)
        if (pids.at(i) == pid)
            return stacking.at(i);
    return 0;
}

std::optional<QRect> X11Accessibility::windowFrame(WindowRef window) const
{
    const auto frame = XcbWindowInfo::outerFrame(XcbShell::connection(), xcb_window_t(window), m_watch.root());
    if (!frame)
        return std::nullopt;
    return XcbWindowInfo::toLogical(*frame);
}

QString X11Accessibility::focusedWindowDocument(qint64 pid) const
{
    const WindowRef window = focusedWindow(pid);
    if (!window)
        return QString();
    return documentPathFromTitle(XcbWindowInfo::title(XcbShell::connection(), xcb_window_t(window)), QDir::homePath());
}

std::unique_ptr<AccessibilityObserver> X11Accessibility::createObserver(qint64 pid)
{
    // Focus changes arrive as property events of the root, so without following it an observer
    // would stay silent and none is made.
    if (pid < 1 || !m_watch.following())
        return nullptr;
    auto observer = std::make_unique<X11AccessibilityObserver>(this, pid);
    m_observers.append(observer.get());
    return observer;
}

void X11Accessibility::forget(X11AccessibilityObserver *observer) { m_observers.removeAll(observer); }

bool X11Accessibility::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_observers.isEmpty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Observers may go away while they are told; work on a copy and check membership.
    const QList<X11AccessibilityObserver *> observers = m_observers;
    // An observer deleted by an earlier call is still in the copy; its pointer is only compared
    // with the live list, not followed, before the call.
    auto each = [&](auto &&call) {
        for (X11AccessibilityObserver *observer : observers)
            if (m_observers.contains(observer))
                call(observer);
    };
    // The top bit marks an event sent by another client. Window managers send ConfigureNotify that
    // way, so the bit is masked off.
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (e->window == m_watch.root()) {
            if (e->atom == XcbShell::atom("_NET_ACTIVE_WINDOW")
                || e->atom == XcbShell::atom("_NET_CLIENT_LIST_STACKING"))
                each([](X11AccessibilityObserver *o) { o->rootChanged(); });
        } else if (e->atom == XcbShell::atom("_NET_FRAME_EXTENTS")) {
            // New frame extents can change the outer frame without the window itself being
            // configured, so the geometry is read again.
            each([e](X11AccessibilityObserver *o) { o->windowEvent(e->window, false, true); });
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        each([e](X11AccessibilityObserver *o) { o->windowEvent(e->window, false, true); });
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        each([e](X11AccessibilityObserver *o) { o->windowEvent(e->window, true, false); });
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // A closed or withdrawn window leaves the stacking list; the root change follows.
        const auto *e = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
        // With both flags false windowEvent signals nothing and keeps its record, so a window that
        // is mapped again is still watched.
        each([e](X11AccessibilityObserver *o) { o->windowEvent(e->window, false, false); });
        break;
    }
    default:
        break;
    }
    // Nothing is consumed; Qt handles the same events afterwards.
    return false;
}

std::unique_ptr<Accessibility> Accessibility::create(QObject *parent)
{
    return std::make_unique<X11Accessibility>(parent);
}
