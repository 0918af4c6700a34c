/*
 * Converts points and rectangles between up space and Qt global coordinates by mirroring y about
 * the primary screen's geometry. The overloads that take the geometry hold the arithmetic; the
 * short ones look up the primary screen on each call and forward to them. Screen frames and hit
 * tests build on the same functions, so they share one origin.
 */
#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenCoordinates {

// The up space's origin is the primary screen's bottom-left corner; its y axis points up.
QPointF toQt(const QPointF &upPoint, const QRectF &primaryGeometry)
{
    // With a primary screen of 1920 x 1080 at (0, 0), up (100, 1000) becomes Qt (100, 80).
    return {primaryGeometry.x() + upPoint.x(), primaryGeometry.y() + primaryGeometry.height() - upPoint.y()};
}

QPointF fromQt(const QPointF &qtPoint, const QRectF &primaryGeometry)
{
    return {qtPoint.x() - primaryGeometry.x(), primaryGeometry.y() + primaryGeometry.height() - qtPoint.y()};
}

QRectF toQt(const QRectF &upRect, const QRectF &primaryGeometry)
{
    // The up rectangle's top edge (maxY) becomes the Qt rectangle's top.
    const QPointF topLeft = toQt(QPointF(upRect.x(), upRect.y() + upRect.height()), primaryGeometry);
    return {topLeft, upRect.size()};
}

QRectF fromQt(const QRectF &qtRect, const QRectF &primaryGeometry)
{
    // An up rectangle starts at its bottom-left, so the Qt bottom edge is the one converted: on
    // that 1080-high screen a Qt rectangle with y 80 and height 100 gets up y 900.
    const QPointF bottomLeft = fromQt(QPointF(qtRect.x(), qtRect.y() + qtRect.height()), primaryGeometry);
    return {bottomLeft, qtRect.size()};
}

QList<QRectF> framesFromQt(const QList<QRectF> &qtGeometries, const QRectF &primaryGeometry)
{
    QList<QRectF> frames;
    frames.reserve(qtGeometries.size());
    for (const QRectF &geometry : qtGeometries)
        frames.append(fromQt(geometry, primaryGeometry));
    return frames;
}

QRectF primaryGeometry()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? QRectF(primary->geometry()) : QRectF();
}

QPointF toQt(const QPointF &upPoint) { return toQt(upPoint, primaryGeometry()); }
QPointF fromQt(const QPointF &qtPoint) { return fromQt(qtPoint, primaryGeometry()); }
QRectF toQt(const QRectF &upRect) { return toQt(upRect, primaryGeometry()); }
QRectF fromQt(const QRectF &qtRect) { return fromQt(qtRect, primaryGeometry()); }

QRectF frame(const QScreen *screen) { return screen ? fromQt(QRectF(screen->geometry())) : QRectF(); }

QRectF visibleFrame(const QScreen *screen) { return screen ? fromQt(QRectF(screen->availableGeometry())) : QRectF(); }

bool mouseInRect(const QPointF &upPoint, const QRectF &upRect)
{
    // top() is QRectF's smaller y, hence the lower edge in up space. With one edge of each pair
    // left out, a point on the border of two adjoining screens belongs to only one of them.
    return upPoint.x() >= upRect.left() && upPoint.x() < upRect.left() + upRect.width() && upPoint.y() > upRect.top()
        && upPoint.y() <= upRect.top() + upRect.height();
}

int indexOfFrameContaining(const QPointF &upPoint, const QList<QRectF> &upFrames)
{
    for (int i = 0; i < upFrames.size(); ++i) {
        if (mouseInRect(upPoint, upFrames.at(i)))
            return i;
    }
    return -1;
}

QScreen *screenAt(const QPointF &upPoint)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (mouseInRect(upPoint, frame(screen)))
            return screen;
    }
    return nullptr;
}

} // namespace ScreenCoordinates
