#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class QScreen;

// The two screen spaces of the application:
//  - "up" space: points, origin at the bottom-left corner of the primary screen, y upwards.
//    Geometry formulas (the crush flight, the Trash locator, placement) are written in it.
//  - Qt global coordinates: logical pixels, origin at the top-left of the virtual desktop,
//    y downwards (QWidget::mapToGlobal, QScreen::geometry).
// Every conversion between them goes through these functions. The pure overloads take the
// primary screen's Qt geometry, so they run without screens; the others ask QGuiApplication.
namespace ScreenCoordinates {

QPointF toQt(const QPointF &upPoint, const QRectF &primaryGeometry);
QPointF fromQt(const QPointF &qtPoint, const QRectF &primaryGeometry);
QRectF toQt(const QRectF &upRect, const QRectF &primaryGeometry);
QRectF fromQt(const QRectF &qtRect, const QRectF &primaryGeometry);

// A list of Qt screen geometries turned into up-space frames, in the same order.
QList<QRectF> framesFromQt(const QList<QRectF> &qtGeometries, const QRectF &primaryGeometry);

// The primary screen's Qt geometry; the zero rectangle without a screen.
QRectF primaryGeometry();

QPointF toQt(const QPointF &upPoint);
QPointF fromQt(const QPointF &qtPoint);
QRectF toQt(const QRectF &upRect);
QRectF fromQt(const QRectF &qtRect);

// A screen's full frame (geometry) and visible frame (available geometry) in up space.
QRectF frame(const QScreen *screen);
QRectF visibleFrame(const QScreen *screen);

// Whether an up-space point lies in an up-space rectangle with the left and top edges
// inside and the right and bottom edges outside (the mouse-in-rect rule of up space).
bool mouseInRect(const QPointF &upPoint, const QRectF &upRect);

// Index of the first frame that holds the point by mouseInRect, or -1.
int indexOfFrameContaining(const QPointF &upPoint, const QList<QRectF> &upFrames);
// The first of the application's screens whose frame holds the up-space point, or null.
QScreen *screenAt(const QPointF &upPoint);

} // namespace ScreenCoordinates
