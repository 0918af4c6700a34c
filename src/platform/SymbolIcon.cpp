/*
 * Draws named symbols as vector shapes, so one definition serves every size, colour and weight. A
 * table maps each name to a function that composes a Glyph from fills, strokes and cut-outs in a
 * square design space with y pointing down. path() runs that function once per name and weight and
 * caches the result; paint() scales the path into a box, and paintAt(), pixmap() and icon() all
 * lead to paint(). The path cache is guarded by a mutex, while the pixmap cache is not.
 */
#include "platform/SymbolIcon.h"

#include "platform/DrawnIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>

#include <functional>
#include <map>
#include <mutex>

namespace {

// Pen width in design units, in steps of 0.3 per weight. A glyph multiplies it by its own factor:
// a stroke scaled by 0.8 is 1.44 wide at regular. The return after the switch covers a value
// outside the enum.
qreal strokeWidth(SymbolIcon::Weight weight)
{
    switch (weight) {
    case SymbolIcon::Weight::regular:
        return 1.8;
    case SymbolIcon::Weight::semibold:
        return 2.1;
    case SymbolIcon::Weight::bold:
        return 2.4;
    case SymbolIcon::Weight::heavy:
        return 2.7;
    case SymbolIcon::Weight::black:
        return 3.0;
    }
    return 1.8;
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath p(QPointF(x1, y1));
    p.lineTo(x2, y2);
    return p;
}

// addPolygon() leaves the outline open. Closing it matters for a stroke: the last and first points
// then meet in a join instead of ending in two caps.
QPainterPath poly(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    if (closed)
        p.closeSubpath();
    return p;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// Angles are Qt's: 0 is at three o'clock and positive sweeps run counter-clockwise. A start of -50
// with a sweep of 100 therefore opens to the right, from 50 degrees below the horizontal to 50
// above.
QPainterPath arc(qreal cx, qreal cy, qreal r, qreal startDeg, qreal sweepDeg)
{
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath p;
    // Without this move arcTo() would first draw a line from the path's current position to the
    // start of the arc.
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, sweepDeg);
    return p;
}

// Builds one glyph from filled shapes, stroked lines and cut-outs.
struct Glyph {
    explicit Glyph(qreal w) : width(w) {}
    // The weight's pen width before the factor of a single stroke is applied. Filled parts ignore
    // it unless a builder reads it itself.
    qreal width;
    // The area gathered so far. Each operation changes it at once, so order counts: a cut removes
    // only what is already there, and a later fill can cover the hole again.
    QPainterPath shape;

    // Turns a centre line into the area a pen would cover, so that strokes can be united with or
    // subtracted from filled shapes. simplified() merges the places where the stroke overlaps
    // itself into one plain outline.
    QPainterPath outline(const QPainterPath &p, qreal scale, Qt::PenCapStyle cap, Qt::PenJoinStyle join) const
    {
        QPainterPathStroker s;
        s.setWidth(width * scale);
        s.setCapStyle(cap);
        s.setJoinStyle(join);
        return s.createStroke(p).simplified();
    }
    // Returns the glyph itself, as the other operations do, so that calls can be chained.
    Glyph &fill(const QPainterPath &p)
    {
        shape = shape.united(p);
        return *this;
    }
    Glyph &stroke(const QPainterPath &p, qreal scale = 1.0, Qt::PenCapStyle cap = Qt::RoundCap,
                  Qt::PenJoinStyle join = Qt::RoundJoin)
    {
        shape = shape.united(outline(p, scale, cap, join));
        return *this;
    }
    Glyph &cut(const QPainterPath &p)
    {
        shape = shape.subtracted(p);
        return *this;
    }
    // Punches a line out of the shape, such as the tick in a filled circle. Whatever lies under
    // the symbol shows through, so the symbol needs only one colour.
    Glyph &cutStroke(const QPainterPath &p, qreal scale = 1.0)
    {
        shape = shape.subtracted(outline(p, scale, Qt::RoundCap, Qt::RoundJoin));
        return *this;
    }
};

// A tick centred on (cx, cy), 12 wide and 9 high at s = 1. With (12, 12) and s = 0.95 it runs from
// (6.3, 12.475) through (10.1, 16.275) to (17.7, 7.725).
QPainterPath checkStroke(qreal cx, qreal cy, qreal s)
{
    return poly({{cx - 6 * s, cy + 0.5 * s}, {cx - 2 * s, cy + 4.5 * s}, {cx + 6 * s, cy - 4.5 * s}}, false);
}

QPainterPath starShape(qreal cx, qreal cy, qreal outer, qreal inner, int points)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate at equal angles, 36 degrees apart for five points.
        // Starting at -90 degrees puts the first tip straight up, because y points down.
        const qreal a = -M_PI / 2 + i * M_PI / points;
        poly << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

// A rosette with rounded bumps, the outline of a seal.
QPainterPath sealShape(qreal cx, qreal cy, qreal r)
{
    QPainterPath p;
    const int bumps = 12;
    for (int i = 0; i <= 72; ++i) {
        const qreal a = i * 2 * M_PI / 72;
        // The radius swings between 0.8 r and r, twelve times per turn: for r = 10.5 between 8.4
        // and 10.5. With 72 steps of 5 degrees each bump gets six segments, enough to look round;
        // more bumps would need more steps.
        const qreal rr = r * (0.9 + 0.1 * std::cos(bumps * a));
        const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath gearShape(qreal cx, qreal cy, qreal outer, qreal inner, int teeth)
{
    QPainterPath p;
    const int steps = teeth * 4;
    for (int i = 0; i <= steps; ++i) {
        const qreal a = i * 2 * M_PI / steps - M_PI / 2;
        // Four steps make a tooth: two corners on the outer radius, then two on the inner one.
        // Eight teeth give 32 steps of 11.25 degrees. The last step falls on the first corner
        // again, so the outline ends where it began.
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Shared by the calendar symbols: frame, filled header strip, two binding rings and a grid of six
// dots. Widths follow w, but the header and the dot rows have fixed heights. The lower dots end at
// y + 13.1, so h has to be larger than that; the callers pass 16 and 14.
void calendarBody(Glyph &g, qreal x, qreal y, qreal w, qreal h)
{
    g.stroke(roundRect(x, y, w, h, 2.5));
    g.fill(roundRect(x, y, w, 4.5, 2));
    g.stroke(line(x + w * 0.28, y - 2, x + w * 0.28, y + 1));
    g.stroke(line(x + w * 0.72, y - 2, x + w * 0.72, y + 1));
    const qreal dot = 1.1;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            g.fill(circle(x + w * (0.27 + 0.23 * col), y + 8 + row * 4, dot));
}

using Builder = std::function<void(Glyph &)>;

// Built on the first call and constant afterwards, so threads may read it together. The map keeps
// its keys sorted, which gives names() its order. To add a symbol, add an entry here: has(),
// names() and path() all read this table.
const std::map<QString, Builder> &builders()
{
    static const std::map<QString, Builder> table = {
        {"checkmark",
         [](Glyph &g) {
             g.stroke(poly({{5, 12.5}, {10, 17.5}, {19, 6.5}}, false), 1.15);
         }},
        {"xmark", [](Glyph &g) { g.stroke(line(6, 6, 18, 18)).stroke(line(18, 6, 6, 18)); }},
        {"plus", [](Glyph &g) { g.stroke(line(12, 4.5, 12, 19.5)).stroke(line(4.5, 12, 19.5, 12)); }},
        {"minus", [](Glyph &g) { g.stroke(line(4.5, 12, 19.5, 12)); }},
        {"ellipsis",
         [](Glyph &g) {
             // The dots are filled, not stroked, so their radius has to follow the weight
             // explicitly: 1.69 at regular, 2.35 at black.
             const qreal r = 0.55 * g.width + 0.7;
             g.fill(circle(4.5, 12, r)).fill(circle(12, 12, r)).fill(circle(19.5, 12, r));
         }},
        {"chevron.left",
         [](Glyph &g) {
             g.stroke(poly({{15.5, 4.5}, {8, 12}, {15.5, 19.5}}, false), 1.1);
         }},
        {"chevron.down",
         [](Glyph &g) {
             g.stroke(poly({{4.5, 8.5}, {12, 16}, {19.5, 8.5}}, false), 1.1);
         }},
        {"arrow.right",
         [](Glyph &g) {
             g.stroke(line(4, 12, 19.5, 12)).stroke(poly({{13, 5.5}, {19.5, 12}, {13, 18.5}}, false));
         }},
        {"square", [](Glyph &g) { g.stroke(roundRect(4, 4, 16, 16, 3.2)); }},
        {"checkmark.square.fill",
         [](Glyph &g) { g.fill(roundRect(3, 3, 18, 18, 4)).cutStroke(checkStroke(12, 12, 0.95), 0.9); }},
        {"checkmark.circle.fill",
         [](Glyph &g) { g.fill(circle(12, 12, 10)).cutStroke(checkStroke(12, 12.2, 0.85), 0.9); }},
        {"checkmark.seal.fill",
         [](Glyph &g) { g.fill(sealShape(12, 12, 10.5)).cutStroke(checkStroke(12, 12.2, 0.8), 0.9); }},
        {"seal", [](Glyph &g) { g.stroke(sealShape(12, 12, 9.8)); }},
        {"star.fill",
         [](Glyph &g) { g.fill(starShape(12, 12.8, 10.5, 4.4, 5)).stroke(starShape(12, 12.8, 10.5, 4.4, 5), 0.4); }},
        {"flag.fill",
         [](Glyph &g) {
             // The pole is stroked and thickens with the weight; the cloth is filled and stays the
             // same.
             g.stroke(line(6, 3.5, 6, 21));
             QPainterPath f(QPointF(6, 4));
             f.cubicTo(10, 2, 14, 6.5, 19, 4);
             f.lineTo(19, 13);
             f.cubicTo(14, 15.5, 10, 11, 6, 13);
             f.closeSubpath();
             g.fill(f);
         }},
        {"flame.fill",
         [](Glyph &g) {
             QPainterPath f(QPointF(12, 1.8));
             f.cubicTo(13.5, 7, 19.5, 9, 19.5, 15);
             f.cubicTo(19.5, 19.3, 16.3, 22.2, 12, 22.2);
             f.cubicTo(7.7, 22.2, 4.5, 19.3, 4.5, 15.3);
             // From here the outline climbs the left side to a small tip at (7.6, 7.8), dips to
             // (10.2, 11.3) and rises again to the main tip, which leaves a second, smaller
             // tongue.
             f.cubicTo(4.5, 12, 6.3, 10.2, 7.6, 7.8);
             f.cubicTo(8.3, 9.6, 9.2, 10.8, 10.2, 11.3);
             f.cubicTo(10, 7.8, 10.8, 4.6, 12, 1.8);
             f.closeSubpath();
             g.fill(f);
         }},
        {"lightbulb.fill",
         [](Glyph &g) {
             QPainterPath b;
             b.addEllipse(QPointF(12, 9), 6.8, 6.8);
             g.fill(b).fill(poly({{8.2, 13}, {15.8, 13}, {15, 17}, {9, 17}}, true));
             g.fill(roundRect(8.8, 18, 6.4, 1.7, 0.8)).fill(roundRect(9.8, 20.3, 4.4, 1.6, 0.8));
         }},
        {"exclamationmark.triangle.fill",
         [](Glyph &g) {
             const QPainterPath t = poly({{12, 3}, {22, 20.5}, {2, 20.5}}, true);
             // Stroking the filled triangle along its own edge rounds the corners and widens it by
             // half the pen, 0.81 at regular.
             g.fill(t).stroke(t, 0.9);
             // The mark is cut last, since a fill or stroke after it would close the holes.
             g.cut(roundRect(10.9, 8.5, 2.2, 6.8, 1.1)).cut(circle(12, 17.6, 1.3));
         }},
        {"scope",
         [](Glyph &g) {
             g.stroke(circle(12, 12, 7));
             g.stroke(line(12, 2, 12, 7.5)).stroke(line(12, 16.5, 12, 22));
             g.stroke(line(2, 12, 7.5, 12)).stroke(line(16.5, 12, 22, 12));
             g.fill(circle(12, 12, 1.5));
         }},
        {"target", [](Glyph &g) { g.stroke(circle(12, 12, 9.5)).stroke(circle(12, 12, 5.5)).fill(circle(12, 12, 2)); }},
        {"calendar", [](Glyph &g) { calendarBody(g, 3, 5, 18, 16); }},
        {"calendar.badge.clock",
         [](Glyph &g) {
             calendarBody(g, 2, 4, 15, 14);
             // The cut is 1.3 wider in radius than the disc filled after it, which leaves a clear
             // ring between the calendar and the clock. The order must stay cut, fill, then hands.
             g.cut(circle(17.5, 17.5, 6.5)).fill(circle(17.5, 17.5, 5.2));
             g.cutStroke(poly({{17.5, 14.5}, {17.5, 17.5}, {19.8, 18.8}}, false), 0.6);
         }},
        {"repeat",
         [](Glyph &g) {
             g.stroke(poly({{4.5, 12}, {4.5, 8.5}, {18, 8.5}}, false));
             g.stroke(poly({{15, 5.3}, {18.3, 8.5}, {15, 11.7}}, false));
             // This arrow is the first one turned by 180 degrees about (12, 12): (4.5, 8.5)
             // becomes (19.5, 15.5). Change both together to keep the symmetry.
             g.stroke(poly({{19.5, 12}, {19.5, 15.5}, {6, 15.5}}, false));
             g.stroke(poly({{9, 12.3}, {5.7, 15.5}, {9, 18.7}}, false));
         }},
        {"pin.fill",
         [](Glyph &g) {
             g.fill(roundRect(7.5, 2, 9, 3, 1.2));
             g.fill(poly({{9, 4.5}, {15, 4.5}, {16.2, 11.5}, {7.8, 11.5}}, true));
             g.fill(roundRect(4.8, 11, 14.4, 2.6, 1.2));
             g.stroke(line(12, 13.5, 12, 22), 0.7);
         }},
        {"gearshape",
         [](Glyph &g) {
             g.stroke(gearShape(12, 12, 10, 7.6, 8), 0.85, Qt::FlatCap, Qt::RoundJoin)
                 .stroke(circle(12, 12, 3.2), 0.85);
         }},
        {"trash",
         [](Glyph &g) {
             g.stroke(line(3.5, 6, 20.5, 6));
             g.stroke(poly({{9, 6}, {9.5, 3.2}, {14.5, 3.2}, {15, 6}}, false));
             g.stroke(poly({{5.8, 6}, {7, 21}, {17, 21}, {18.2, 6}}, false));
             g.stroke(line(10, 10, 10.3, 17), 0.75).stroke(line(14, 10, 13.7, 17), 0.75);
         }},
        {"lock.fill",
         [](Glyph &g) {
             QPainterPath s(QPointF(8, 11));
             s.lineTo(8, 8);
             // Half a turn clockwise, from the left leg at (8, 8) over the top to (16, 8). The
             // line before it ends exactly where the arc starts, so no extra segment appears.
             s.arcTo(QRectF(8, 4, 8, 8), 180, -180);
             s.lineTo(16, 11);
             g.stroke(s);
             // The body covers the lower ends of the shackle, and the keyhole is cut after it so
             // that it goes through.
             g.fill(roundRect(5, 10.5, 14, 11, 2.2));
             g.cut(circle(12, 15, 1.6)).cut(roundRect(11.3, 15, 1.4, 3.6, 0.6));
         }},
        {"lock.open",
         [](Glyph &g) {
             QPainterPath s(QPointF(12, 10.5));
             s.lineTo(12, 7);
             s.arcTo(QRectF(12, 3, 8, 8), 180, -180);
             // The right leg stops at y = 9, above the body's top edge at 10.5, and at x = 20 it
             // stands clear of the body, which ends at 15.5. That gap is what reads as open.
             s.lineTo(20, 9);
             g.stroke(s);
             g.fill(roundRect(2.5, 10.5, 13, 11, 2.2));
             g.cut(circle(9, 15, 1.6)).cut(roundRect(8.3, 15, 1.4, 3.6, 0.6));
         }},
        {"macwindow",
         [](Glyph &g) {
             g.stroke(roundRect(2, 4, 20, 16, 2.8)).stroke(line(2, 8.5, 22, 8.5), 0.7);
             g.fill(circle(5, 6.3, 0.9)).fill(circle(7.6, 6.3, 0.9)).fill(circle(10.2, 6.3, 0.9));
         }},
        {"macwindow.on.rectangle",
         [](Glyph &g) {
             g.stroke(poly({{2.5, 15}, {2.5, 4}, {16, 4}}, false), 0.8);
             g.stroke(roundRect(6, 7.5, 16, 13, 2.5)).stroke(line(6, 11, 22, 11), 0.7);
         }},
        {"magnifyingglass", [](Glyph &g) { g.stroke(circle(10, 10, 6.3)).stroke(line(14.8, 14.8, 20.5, 20.5), 1.3); }},
        {"note.text",
         [](Glyph &g) {
             g.stroke(roundRect(3.5, 3.5, 17, 17, 3));
             g.stroke(line(7.5, 8.5, 16.5, 8.5), 0.8)
                 .stroke(line(7.5, 12, 16.5, 12), 0.8)
                 .stroke(line(7.5, 15.5, 13, 15.5), 0.8);
         }},
        {"doc.plaintext",
         [](Glyph &g) {
             g.stroke(poly({{5, 2.5}, {14, 2.5}, {19, 7.5}, {19, 21.5}, {5, 21.5}}, true));
             g.stroke(poly({{14, 2.5}, {14, 7.5}, {19, 7.5}}, false), 0.7);
             g.stroke(line(8, 11.5, 16, 11.5), 0.7)
                 .stroke(line(8, 14.5, 16, 14.5), 0.7)
                 .stroke(line(8, 17.5, 13, 17.5), 0.7);
         }},
        {"square.grid.2x2",
         [](Glyph &g) {
             g.stroke(roundRect(3.5, 3.5, 7, 7, 1.8)).stroke(roundRect(13.5, 3.5, 7, 7, 1.8));
             g.stroke(roundRect(3.5, 13.5, 7, 7, 1.8)).stroke(roundRect(13.5, 13.5, 7, 7, 1.8));
         }},
        {"checklist",
         [](Glyph &g) {
             // Three rows 6.5 apart, each a small tick and a line, placed relative to the row's
             // centre y.
             for (qreal y : {5.5, 12.0, 18.5}) {
                 g.stroke(poly({{2.5, y}, {4.3, y + 1.8}, {7.8, y - 2}}, false), 0.8);
                 g.stroke(line(11, y, 21.5, y), 0.8);
             }
         }},
        {"pencil",
         [](Glyph &g) {
             // The shaft is a double-width stroke, 3.6 at regular. Flat caps keep it from bulging
             // past its ends, where the filled tip and end piece join on; those two do not change
             // with the weight.
             g.stroke(line(8, 16, 17.5, 6.5), 2.0, Qt::FlatCap);
             g.fill(poly({{3.5, 20.5}, {5.3, 14.6}, {9.4, 18.7}}, true));
             g.fill(roundRect(16.2, 2.8, 5, 5, 1.5));
         }},
        {"hand.raised",
         [](Glyph &g) {
             // The fingers start inside the palm, whose top is at 10.5, so the union shows no
             // seam. They stand 2.9 apart and are 2.16 wide at regular, which leaves 0.74 between
             // them.
             g.stroke(line(8.3, 12, 8.3, 6), 1.2).stroke(line(11.2, 11, 11.2, 3.8), 1.2);
             g.stroke(line(14.1, 11, 14.1, 4.6), 1.2).stroke(line(17, 12.5, 17, 7), 1.2);
             g.fill(roundRect(6.8, 10.5, 11.9, 11.5, 4.5));
             g.stroke(line(7.5, 17, 4, 12.8), 1.2);
         }},
        {"hourglass",
         [](Glyph &g) {
             g.stroke(line(5.5, 2.8, 18.5, 2.8)).stroke(line(5.5, 21.2, 18.5, 21.2));
             // One closed outline that narrows to 1.2 at the waist, between x = 11.4 and 12.6.
             g.stroke(poly({{7, 3}, {17, 3}, {12.6, 12}, {17, 21}, {7, 21}, {11.4, 12}}, true), 0.8);
         }},
        {"speaker.wave.2",
         [](Glyph &g) {
             g.fill(poly({{2.5, 9}, {6.5, 9}, {11.5, 4.5}, {11.5, 19.5}, {6.5, 15}, {2.5, 15}}, true));
             // Both waves share the centre (11.5, 12) at the cone's mouth and the same opening
             // angle; only the radius differs, 4 and 8.
             g.stroke(arc(11.5, 12, 4, -50, 100), 0.9).stroke(arc(11.5, 12, 8, -50, 100), 0.9);
         }},
        {"info.circle",
         [](Glyph &g) { g.stroke(circle(12, 12, 9.8)).fill(circle(12, 7.6, 1.4)).stroke(line(12, 11, 12, 17), 1.1); }},
        {"desktopcomputer",
         [](Glyph &g) {
             g.stroke(roundRect(2, 3, 20, 13.5, 2.2));
             g.fill(QPainterPath(roundRect(10.8, 16, 2.4, 3.8, 0.3))).fill(roundRect(7.5, 19.5, 9, 1.8, 0.9));
         }},
        {"cursorarrow.slash",
         [](Glyph &g) {
             g.stroke(
                 poly({{6.5, 3.5}, {6.5, 18.5}, {10.2, 15}, {13, 20.8}, {15.4, 19.7}, {12.7, 14}, {17.8, 14}}, true),
                 0.8);
             // The slash is united with the arrow rather than cut out of it, so both appear in the
             // same colour.
             g.stroke(line(3, 3, 21, 21), 0.9);
         }},
        {"eye.slash",
         [](Glyph &g) {
             QPainterPath e(QPointF(2, 12));
             // A quadratic curve goes only halfway to its control point here: the upper lid peaks
             // at y = 7.25 and the lower one at 16.75.
             e.quadTo(12, 2.5, 22, 12);
             e.quadTo(12, 21.5, 2, 12);
             e.closeSubpath();
             g.stroke(e, 0.9).fill(circle(12, 12, 3.4)).stroke(line(4, 3, 20, 21), 0.9);
         }},
        {"transform.rotation.z",
         [](Glyph &g) {
             // Runs counter-clockwise from 120 degrees, at the upper left, through 280 degrees to
             // 40 at the upper right. The missing 80 degrees leave the gap at the top.
             g.stroke(arc(12, 12, 8, 120, 280));
             g.stroke(poly({{3.5, 5}, {6.7, 6.9}, {5.6, 10.4}}, false), 0.9);
         }},
        {"arrow.down.circle.fill",
         [](Glyph &g) {
             g.fill(circle(12, 12, 10));
             g.cutStroke(line(12, 6.5, 12, 16.5), 0.9).cutStroke(poly({{8, 13}, {12, 17}, {16, 13}}, false), 0.9);
         }},
        {"plus.circle.fill",
         [](Glyph &g) {
             g.fill(circle(12, 12, 10)).cutStroke(line(12, 7, 12, 17), 0.9).cutStroke(line(7, 12, 17, 12), 0.9);
         }},
        {"arrow.up.forward.app",
         [](Glyph &g) {
             // The frame is left open between (11, 3.5) and (20.5, 13), the upper right corner,
             // where the arrow leaves it.
             g.stroke(poly(
                 {{11, 3.5}, {6.5, 3.5}, {3.5, 6.5}, {3.5, 17.5}, {6.5, 20.5}, {17.5, 20.5}, {20.5, 17.5}, {20.5, 13}},
                 false));
             g.stroke(line(10.5, 13.5, 20, 4)).stroke(poly({{13.5, 4}, {20, 4}, {20, 10.5}}, false));
         }},
        {"arrow.down.right.and.arrow.up.left",
         [](Glyph &g) {
             g.stroke(line(3.5, 3.5, 10.5, 10.5)).stroke(poly({{4.8, 10.5}, {10.5, 10.5}, {10.5, 4.8}}, false));
             // The first arrow turned by 180 degrees about (12, 12), so that both heads point at
             // the centre.
             g.stroke(line(20.5, 20.5, 13.5, 13.5)).stroke(poly({{19.2, 13.5}, {13.5, 13.5}, {13.5, 19.2}}, false));
         }},
    };
    return table;
}

// Identifies a glyph by name and weight. path() uses it as it is, and pixmap() appends side,
// colour and pixel ratio to it.
QString cacheKey(const QString &name, SymbolIcon::Weight weight)
{
    return name + QLatin1Char('/') + QString::number(int(weight));
}

} // namespace

bool SymbolIcon::has(const QString &name) { return builders().count(name) > 0; }

// The names come out in the map's sorted order, not in the order of the table's source.
QStringList SymbolIcon::names()
{
    QStringList out;
    for (const auto &entry : builders())
        out << entry.first;
    return out;
}

// Returns the glyph's area in design units. An unknown name gives an empty path, which is cached
// like the others and which paint() reports as false.
QPainterPath SymbolIcon::path(const QString &name, Weight weight)
{
    // Glyphs may be built ahead on another thread; the lock is held while one is built, so
    // a glyph is built once.
    static std::mutex lock;
    static QHash<QString, QPainterPath> cache;
    const QString key = cacheKey(name, weight);
    // Covers the lookup, the build and the insertion, and also the copy that is returned. The
    // mutex is not recursive, so a builder that called path() would deadlock; builders share parts
    // through helpers such as calendarBody() instead.
    const std::lock_guard<std::mutex> held(lock);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QPainterPath result;
    const auto &table = builders();
    const auto it = table.find(name);
    if (it != table.end()) {
        Glyph g(strokeWidth(weight));
        it->second(g);
        result = g.shape;
    }
    cache.insert(key, result);
    return result;
}

// Fits the symbol into the box without distortion, centred, and returns whether anything was
// drawn. With an empty glyph or box the painter is left untouched.
bool SymbolIcon::paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color, Weight weight)
{
    const QPainterPath glyph = path(name, weight);
    if (glyph.isEmpty() || box.isEmpty())
        return false;
    // The shorter side decides: in a 40 x 20 box at (0, 0) the design square becomes 20 wide and
    // starts at x = 10.
    const qreal scale = std::min(box.width(), box.height()) / designSize;
    // The hint and the transform set below must not leak into the caller's later drawing, hence
    // the save and the matching restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Has to come before scale(): the offset is in the caller's units, and after scaling it would
    // be multiplied as well.
    painter.translate(box.center().x() - designSize / 2 * scale, box.center().y() - designSize / 2 * scale);
    painter.scale(scale, scale);
    painter.fillPath(glyph, color);
    painter.restore();
    return true;
}

// For callers that place symbols beside text: boxSide() gives the side of the square for a point
// size, and the square is centred on the given point.
bool SymbolIcon::paintAt(QPainter &painter, const QString &name, QPointF centre, qreal pointSize, const QColor &color,
                         Weight weight)
{
    const qreal side = boxSide(pointSize);
    return paint(painter, name, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), color, weight);
}

// `side` is in logical pixels; the bitmap holds side times devicePixelRatio, so 16 at 2.0 gives 32
// x 32. An unknown name or a side of zero or less gives a null pixmap. Call it from the GUI
// thread, where QPixmap belongs.
QPixmap SymbolIcon::pixmap(const QString &name, int side, const QColor &color, Weight weight, qreal devicePixelRatio)
{
    if (!has(name) || side <= 0)
        return QPixmap();
    static QHash<QString, QPixmap> cache;
    // Everything that changes the pixels has to be in the key. The colour enters as 8-bit ARGB, so
    // a different alpha gets its own entry.
    const QString key = cacheKey(name, weight) + QLatin1Char('/') + QString::number(side) + QLatin1Char('/')
        + QString::number(color.rgba(), 16) + QLatin1Char('/') + QString::number(devicePixelRatio);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QPixmap pm(QSize(side, side) * devicePixelRatio);
    // Set before painting, so that the painter works in logical units and the box below can simply
    // be side x side.
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's pixels are undefined until filled.
    pm.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is cached and returned.
        QPainter p(&pm);
        paint(p, name, QRectF(0, 0, side, side), color, weight);
    }
    // A plain bound instead of eviction: the check precedes the insertion, so the cache reaches
    // 513 entries at most and then starts anew. Pixmaps already handed out keep their data, as
    // QPixmap is implicitly shared.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, pm);
    return pm;
}

// The freedesktop icon name for a symbol, or an empty string where the table has no counterpart;
// icon() then draws the symbol itself.
QString SymbolIcon::themeName(const QString &name)
{
    static const QHash<QString, QString> table = {
        {"trash", "user-trash"},          {"gearshape", "preferences-system"},
        {"magnifyingglass", "edit-find"}, {"info.circle", "dialog-information"},
        {"xmark", "window-close"},        {"plus", "list-add"},
        {"minus", "list-remove"},
    };
    return table.value(name);
}

// With preferTheme the desktop's icon is taken when the current theme has one, and color and
// weight then have no effect. Otherwise the symbol is drawn; an unknown name gives a null icon.
QIcon SymbolIcon::icon(const QString &name, const QColor &color, Weight weight, bool preferTheme)
{
    if (preferTheme) {
        const QString theme = themeName(name);
        if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
            return QIcon::fromTheme(theme);
    }
    // Each side drawn when first shown (a menu built ahead shows perhaps one).
    if (!has(name))
        return QIcon();
    // The lambda copies name, color and weight because it runs after this call has returned.
    return DrawnIcon::make({16, 24, 32, 48},
                           [name, color, weight](int side) { return pixmap(name, side, color, weight, 1.0); });
}
