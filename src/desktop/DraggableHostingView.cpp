#include "desktop/DraggableHostingView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

DraggableHostingView::DraggableHostingView(QWidget *hosted, Sampler sampler, QWidget *parent)
    : QWidget(parent), m_hosted(hosted), m_sampler(std::move(sampler)),
      m_move(SystemMove::Hooks{
          [this] { return m_sampler().primaryButtonDown; }, {}, {}, {}, [this] { return m_sampler().position; }}),
      m_resize(SystemMove::Hooks{
          [this] { return m_sampler().primaryButtonDown; }, {}, {}, {}, [this] { return m_sampler().position; }})
{
    Q_ASSERT(m_sampler);
    setObjectName(QStringLiteral("draggableHostingView"));
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (hosted)
        layout->addWidget(hosted);
    m_move.onEnd = [this] {
        m_tracker.release();
        if (onDragEnd)
            onDragEnd();
    };
}

namespace {
bool isTextInput(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QLineEdit *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}
} // namespace

Qt::Edges DraggableHostingView::edgesAt(QPoint p, QSize window, int zone)
{
    Qt::Edges edges;
    if (p.x() < zone)
        edges |= Qt::LeftEdge;
    if (p.x() >= window.width() - zone)
        edges |= Qt::RightEdge;
    if (p.y() < zone)
        edges |= Qt::TopEdge;
    if (p.y() >= window.height() - zone)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::Edges DraggableHostingView::edgesFor(QPoint local) const
{
    return resizeEdges ? resizeEdges(local) : edgesAt(local, window()->size());
}

bool DraggableHostingView::cancelWindowOperation()
{
    const bool running = m_resize.isMoving() || m_move.isMoving();
    m_resize.abort();
    m_move.abort();
    return running;
}

void DraggableHostingView::setWindowOperationHooks(const SystemMove::Hooks &hooks)
{
    m_move.setHooks(hooks);
    m_resize.setHooks(hooks);
}

bool DraggableHostingView::event(QEvent *event)
{
    // A new native window (first show, or re-created): watch it.
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange || event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(event);
}

void DraggableHostingView::watchWindow()
{
    QWindow *window = this->window()->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool DraggableHostingView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && !m_synthetic)
        return windowEvent(m_window, event);
    return QWidget::eventFilter(watched, event);
}

bool DraggableHostingView::windowEvent(QWindow *window, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (onHoverChange)
            onHoverChange(true);
        return false;
    case QEvent::Leave:
        if (onHoverChange)
            onHoverChange(false);
        return false;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A press means the button came up since: a move or resize the window manager
        // ended on a release it kept is over, or this click's release would end it.
        m_resize.abort();
        m_move.abort();
        // One still to come belongs to no press.
        m_move.takeFedRelease();
        m_resize.takeFedRelease();
        QWidget *top = this->window();
        top->raise();
        top->activateWindow();
        // Only while the button is still down: a tap's release may already wait in the queue,
        // and a window manager handed a pointer with no button held resizes until a click.
        const Qt::Edges edges = edgesFor(mouse->position().toPoint());
        if (edges && m_resize.start(window, mouse->globalPosition().toPoint(), edges))
            return true;
        // A press in a text field selects text there, as in any editor.
        if (isTextInput(top->childAt(mouse->position().toPoint())))
            return false;
        m_tracker.press(mouse->globalPosition().toPoint(), window->position());
        m_lastLocal = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_resize.isMoving())
            return true;
        if (!m_tracker.isPressed() || !(mouse->buttons() & Qt::LeftButton)) {
            updateCursor(mouse->position().toPoint());
            return false;
        }
        if (m_move.isMoving())
            return true;
        // Moving the window under a still pointer makes Qt report a move at the same spot
        // in the window with a global position shifted by the window's own travel.
        const QPoint local = mouse->position().toPoint();
        if (m_tracker.isDragging() && local == m_lastLocal)
            return true;
        m_lastLocal = local;
        const DragTracker::Move move = m_tracker.move(mouse->globalPosition().toPoint());
        if (move.passOn)
            return false;
        if (move.dragStarted) {
            startDrag(window);
            if (m_move.isMoving())
                return true;
        }
        if (move.windowOrigin)
            window->setPosition(*move.windowOrigin);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Both are taken: a fed release answers one of them, never a press.
        const bool movedFed = m_move.takeFedRelease();
        const bool resizedFed = m_resize.takeFedRelease();
        if (movedFed || resizedFed)
            return true;
        if (m_resize.isMoving()) {
            m_resize.released(mouse->globalPosition().toPoint());
            return true;
        }
        if (!m_tracker.isDragging() && !m_move.isMoving()) {
            m_tracker.release();
            return false;
        }
        endDrag(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return m_move.isMoving() || m_resize.isMoving();
    default:
        return false;
    }
}

void DraggableHostingView::startDrag(QWindow *window)
{
    // The view saw the press: give it a release far outside, so it drops the press without
    // completing a click.
    const QPointF away(-100000, -100000);
    QMouseEvent cancel(QEvent::MouseButtonRelease, away, window->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    m_synthetic = true;
    QCoreApplication::sendEvent(window, &cancel);
    m_synthetic = false;
    // The window manager moves the window (it knows the screens' edges and snapping); where
    // it cannot, or the button is already up, the window follows the pointer itself until
    // the release.
    if (const std::optional<QPoint> press = m_tracker.pressPoint())
        m_move.start(window, *press);
}

void DraggableHostingView::endDrag(QPoint release)
{
    // A release seen here while the window manager was to move the window: it never took
    // the pointer, and its move is cancelled.
    if (m_move.isMoving()) {
        m_move.released(release); // onEnd finishes the drag
        return;
    }
    if (!m_tracker.isDragging())
        return;
    m_tracker.release();
    if (onDragEnd)
        onDragEnd();
}

void DraggableHostingView::updateCursor(QPoint local)
{
    const Qt::Edges e = edgesFor(local);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    if (shape == Qt::ArrowCursor)
        window()->unsetCursor();
    else
        window()->setCursor(shape);
}
