#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The geometry of a docked note, in up space (y upwards).
namespace DockGeometry {

// The tab a docked note tucks into.
inline constexpr QSizeF tabSize{210, 46};

struct Screen {
    QRectF frame;
    QRectF visibleFrame;
};

// The origin (bottom-left) of a note of `size` whose top-right corner sits at `offset` from
// the followed window's top-right corner, kept inside the visible frame of the screen that
// holds most of the followed window (else the main screen, `mainIndex`; with no screen at
// all unclamped). Where the note is larger than that frame, its top-right edge wins.
QPointF followOrigin(const QRectF &followed, QPointF offset, QSizeF size, const QList<Screen> &screens,
                     int mainIndex = 0);

// The index of the screen holding the largest part of `rect`; -1 when none holds any.
int screenHoldingMost(const QRectF &rect, const QList<Screen> &screens);

// A frame of the new size with the same top-right corner.
QRectF keepTopRight(const QRectF &frame, QSizeF size);

// The offset to store after a drag: the note's top-right corner against the window's.
QPointF offsetBetween(const QRectF &note, const QRectF &followed);

// A frame that is a usable report: finite and not empty.
bool isUsable(const QRectF &frame);

} // namespace DockGeometry
