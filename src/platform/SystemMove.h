#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>
#include <optional>

class QWindow;

// A window move handed to the window manager. Qt may deliver the move that passes the
// drag distance with the button still reported held while the release already sits in
// the queue behind it (a quick tap or flick, a busy machine); a window manager asked to
// move then grabs a pointer whose button is up and keeps the window on it until the next
// click. So a move starts only while the button is really down at the display, and one
// whose release the window manager did not see is cancelled.
// The window manager moves the window by the pointer's travel from the point named in
// the request, so the request names the press: the window goes by the whole drag whether
// the window manager sees the release (and keeps it from us) or we do.
class SystemMove : public QObject {
public:
    struct Hooks {
        std::function<bool()> buttonDown;                        // null: the shared pointer state
        std::function<bool(QWindow *, QPoint, Qt::Edges)> start; // null: startWindowManagerMove
        std::function<void(QWindow *)> cancel;                   // null: cancelWindowManagerMove
        std::function<bool(QWindow *)> feedRelease;              // null: feedRelease
        std::function<QPoint()> pointer;                         // null: the shared pointer state
    };

    explicit SystemMove(Hooks hooks = {}, QObject *parent = nullptr);

    // Hands the window to the window manager for the drag pressed at `press` (global): a
    // move, or with `edges` a resize by them; false (nothing started) when the button is no
    // longer down or the window manager cannot do it.
    bool start(QWindow *window, QPoint press, Qt::Edges edges = {});
    bool isMoving() const { return m_moving; }
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The application saw the release, at `at` (global): the window manager never took
    // the pointer, so its move, if it comes, is cancelled and the window goes where the
    // pointer took it.
    void released(QPoint at);
    // Reads the button (every 30 ms while moving): once it is up the move is over, and a
    // move the window manager took after the release is cancelled. A window it never moved
    // (it took the pointer after the last motion, and moves only on motion) goes by the
    // pointer's travel from the press.
    void check();

    // Drops the window manager's move where it stands (Escape): the button, still held,
    // comes up later for this application to see.
    void abort();
    // True once for the release fed after the last move: it ends no click.
    bool takeFedRelease();

    // Called once when a started move is over.
    std::function<void()> onEnd;

    // Asks the window manager to move `window` (or with `edges`, resize it by them) by the
    // pointer's travel from `anchor` (global); false when it cannot.
    static bool startWindowManagerMove(QWindow *window, QPoint anchor, Qt::Edges edges = {});
    // Sends `window` the release the window manager kept from it, at the pointer: Qt holds
    // the press until it sees one, and meanwhile reports no leave or enter. True when sent.
    static bool feedRelease(QWindow *window);
    // Asks the window manager to drop its move of `window` (harmless when none runs).
    static void cancelWindowManagerMove(QWindow *window);

private:
    void finish(std::optional<QPoint> releasedAt, bool feed = true);

    Hooks m_hooks;
    QPointer<QWindow> m_window;
    QPoint m_press;
    QPoint m_origin; // the window's, when the move started
    Qt::Edges m_edges;
    bool m_moving = false;
    bool m_fedRelease = false;
    QTimer m_watch;
};
