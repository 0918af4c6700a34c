/*
 * Paints a list of pictures over its parent and animates them from one progress value. zoomIn and
 * zoomOut fill items and hand run a frame callback that changes them; the end of a run clears them
 * and hides the layer. A mouse press or a key ends the move early through complete and is then
 * passed to the widget underneath or to the one with the focus.
 */
#include "board/BoardSnapshotLayer.h"

#include "look/Animation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

BoardSnapshotLayer::BoardSnapshotLayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BoardSnapshotLayer"));
    hide();
}

void BoardSnapshotLayer::run(int ms, std::function<void(qreal)> frame, std::function<void()> done, bool reduceMotion)
{
    // The parent may have been resized since the last move, so the layer takes its size and the
    // top place afresh. frame(0) then sets the starting look before the first paint.
    setGeometry(parentWidget()->rect());
    raise();
    show();
    frame(0);
    update();
    animation = Animation::eased(
        this, 0.0, 1.0, ms, Animation::easeInOut(),
        [this, frame](const QVariant &v) {
            frame(v.toReal());
            update();
        },
        [this, done] {
            // While a button is held the layer must stay visible to receive the release; endPress
            // hides it then.
            if (!m_pressing)
                hide();
            items.clear();
            update();
            // Last, so that a new move started from done keeps the items it sets.
            if (done)
                done();
        },
        reduceMotion);
}

void BoardSnapshotLayer::zoomIn(const QPixmap &pixmap, int ms, std::function<void()> done)
{
    // Starts transparent at 0.96; halfway, opacity is 0.5 and scale 0.98.
    items = {Item{pixmap, 0, 0.96}};
    run(
        ms,
        [this](qreal t) {
            if (items.isEmpty())
                return;
            items[0].opacity = t;
            items[0].scale = 0.96 + 0.04 * t;
        },
        std::move(done), false);
}

void BoardSnapshotLayer::zoomOut(const QPixmap &pixmap, int ms)
{
    items = {Item{pixmap}};
    run(
        ms,
        [this](qreal t) {
            if (items.isEmpty())
                return;
            items[0].opacity = 1 - t;
            items[0].scale = 1 - 0.04 * t;
        },
        {}, false);
}

// Setting the time to the full duration makes Qt finish the animation within this call, so callers
// can look at what shows underneath right after it.
void BoardSnapshotLayer::complete()
{
    if (running())
        animation->setCurrentTime(animation->duration());
}

void BoardSnapshotLayer::mousePressEvent(QMouseEvent *event)
{
    // Set before complete, whose finishing step would otherwise hide the layer in the middle of
    // the press.
    m_pressing = true;
    complete();
    // childAt skips widgets that are transparent for the mouse, so it finds the one below the
    // layer. The attribute is taken back so the moves and the release still arrive here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pressTarget = parentWidget()->childAt(mapToParent(event->position().toPoint()));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    forward(event);
}

void BoardSnapshotLayer::mouseMoveEvent(QMouseEvent *event) { forward(event); }

void BoardSnapshotLayer::mouseReleaseEvent(QMouseEvent *event)
{
    forward(event);
    endPress();
}

void BoardSnapshotLayer::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

bool BoardSnapshotLayer::event(QEvent *event)
{
    // The focus is looked up after complete, since finishing the move may have passed it on. If it
    // is still here, the key gets the usual handling.
    if (event->type() == QEvent::KeyPress && hasFocus()) {
        complete();
        QWidget *target = QApplication::focusWidget();
        if (target && target != this) {
            QCoreApplication::sendEvent(target, event);
            return true;
        }
    }
    return QWidget::event(event);
}

void BoardSnapshotLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c = QRectF(rect()).center();
    for (const Item &item : items) {
        p.save();
        p.setOpacity(std::clamp<qreal>(item.opacity, 0, 1));
        // Scales about the centre: in a layer 400 wide, a scale of 0.96 puts the left edge at 200
        // - 0.96 * 200 = 8.
        p.translate(c.x() + item.dx, c.y());
        p.scale(item.scale, item.scale);
        p.translate(-c);
        p.drawPixmap(0, 0, item.pixmap);
        p.restore();
    }
}

void BoardSnapshotLayer::endPress()
{
    m_pressing = false;
    m_pressTarget = nullptr;
    // A move begun during the press keeps the layer up and hides it when it ends.
    if (!running())
        hide();
}

void BoardSnapshotLayer::forward(QMouseEvent *event)
{
    // Null when the press hit no child or the target was destroyed during the press; ignoring the
    // event lets the parent have it.
    if (!m_pressTarget) {
        event->ignore();
        return;
    }
    QMouseEvent copy(event->type(), m_pressTarget->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    QCoreApplication::sendEvent(m_pressTarget, &copy);
}
