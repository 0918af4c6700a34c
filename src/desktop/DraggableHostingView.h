#pragma once

#include "desktop/DragTracker.h"
#include "platform/PointerState.h"
#include "platform/SystemMove.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

// The content of a desktop note window: hosts the note view and turns a press anywhere
// on it into a window drag once the pointer has travelled past the threshold (never on
// the press, so clicks and double clicks reach the view). A drag's release is swallowed,
// so no button fires after it. A press on an edge (the window's own, or those its owner
// names) resizes the window, while the button is still down. It watches its window's
// events before any child sees them.
class DraggableHostingView : public QWidget {
public:
    // The band along each window edge that resizes when no owner names the edges.
    static constexpr int edgeZone = 18;

    using Sampler = std::function<PointerSample()>;
    // `sampler`: the pointer as the display has it; required.
    explicit DraggableHostingView(QWidget *hosted, Sampler sampler, QWidget *parent = nullptr);

    QWidget *hosted() const { return m_hosted; }
    std::function<void(bool)> onHoverChange;
    std::function<void()> onDragEnd;

    // The window edges a point of the window lies on (empty inside).
    static Qt::Edges edgesAt(QPoint point, QSize window, int zone = edgeZone);
    // The edges a press at a point of the window resizes by; null: edgesAt.
    std::function<Qt::Edges(QPoint)> resizeEdges;

    bool isDraggingWindow() const { return m_tracker.isDragging() || m_move.isMoving(); }
    bool isResizingWindow() const { return m_resize.isMoving(); }
    // Drops a move or resize the window manager runs for the current press; true when one ran.
    bool cancelWindowOperation();
    // Replaces how moves and resizes reach the window manager (tests).
    void setWindowOperationHooks(const SystemMove::Hooks &hooks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchWindow();
    bool windowEvent(QWindow *window, QEvent *event);
    void startDrag(QWindow *window);
    void endDrag(QPoint release);
    void updateCursor(QPoint local);

    QWidget *m_hosted;
    Sampler m_sampler;
    QPointer<QWindow> m_window;
    DragTracker m_tracker;
    Qt::Edges edgesFor(QPoint local) const;

    SystemMove m_move; // its end, which the window manager keeps to itself, ends the drag
    SystemMove m_resize;
    bool m_synthetic = false;
    QPoint m_lastLocal;
};
