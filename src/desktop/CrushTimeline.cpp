/*
 * Turns a card rectangle, a screen and a Trash rectangle into the complete choreography of a
 * crush, then samples it at a given time. CrushGeometry::make derives the positions and phase
 * times first, and the CrushTimeline constructor turns them into tracks through Timeline::animate,
 * which stretches the tracks over one common duration. That lets frameAt compute a single fraction
 * and read every track with it. Sampling changes no state, so frames may be skipped or asked for
 * in any order.
 */
#include "desktop/CrushTimeline.h"

#include "look/ColorBlend.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Track::valueAt picks one of these overloads by value type. They must stay above it: for plain
// doubles, the template only finds functions declared before it.
double lerp(double a, double b, double u) { return a + (b - a) * u; }
QPointF lerp(const QPointF &a, const QPointF &b, double u) { return {lerp(a.x(), b.x(), u), lerp(a.y(), b.y(), u)}; }
Scale2 lerp(const Scale2 &a, const Scale2 &b, double u) { return {lerp(a.x, b.x, u), lerp(a.y, b.y, u)}; }
CardTransform lerp(const CardTransform &a, const CardTransform &b, double u)
{
    return {lerp(a.scaleX, b.scaleX, u), lerp(a.scaleY, b.scaleY, u), lerp(a.rotation, b.rotation, u)};
}

Scale2 uniform(double factor) { return {factor, factor}; }

} // namespace

CubicCurve::CubicCurve(double x1, double y1, double x2, double y2)
    : m_c1(x1, y1), m_c2(x2, y2), m_curve(QEasingCurve::BezierSpline)
{
    // A Bezier easing curve starts implicitly at (0, 0) and has to end at (1, 1).
    m_curve.addCubicBezierSegment(m_c1, m_c2, QPointF(1, 1));
}

CubicCurve CubicCurve::crushEase() { return {0.5, 0, 0.2, 1}; }
CubicCurve CubicCurve::easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
CubicCurve CubicCurve::easeIn() { return {0.42, 0, 1, 1}; }
CubicCurve CubicCurve::easeOut() { return {0, 0, 0.58, 1}; }

double CubicCurve::valueAt(double progress) const
{
    // The ends are exact so a segment meets its neighbours without a jump.
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    return m_curve.valueForProgress(progress);
}

// Expects as many key times as values, in ascending order. An empty track yields the type's
// default, which is 0 for a double but a scale of 1 for Scale2.
template <typename T>
T Track<T>::valueAt(double fraction) const
{
    if (values.empty())
        return T{};
    if (values.size() == 1 || fraction <= keyTimes.front())
        return values.front();
    if (fraction >= keyTimes.back())
        return values.back();
    // The last key at or before the fraction starts the segment.
    const auto next = std::upper_bound(keyTimes.begin(), keyTimes.end(), fraction);
    // The early returns leave the fraction strictly between the first and last key, so both i and
    // i + 1 exist. With keys at 0, 0.25, 0.5 and 1, a fraction of 0.25 finds 0.5 as the next key
    // and starts segment 1 at u = 0.
    const std::size_t i = std::size_t(next - keyTimes.begin()) - 1;
    const double length = keyTimes[i + 1] - keyTimes[i];
    if (length <= 0)
        return values[i + 1];
    double u = (fraction - keyTimes[i]) / length;
    // The curve restarts in each segment, so an eased track settles at its inner keys instead of
    // easing once over its whole length.
    if (ease)
        u = ease->valueAt(u);
    return lerp(values[i], values[i + 1], u);
}

// Keys must arrive in time order, since nothing here sorts them and valueAt searches by bisection.
template <typename T>
Track<T> Timeline::animate(std::vector<Keyframe<T>> keys, std::optional<CubicCurve> ease) const
{
    Track<T> track;
    if (keys.empty())
        return track;
    if (keys.front().time > 0)
        keys.insert(keys.begin(), Keyframe<T>{0, keys.front().value});
    if (keys.back().time < totalDuration)
        keys.push_back(Keyframe<T>{totalDuration, keys.back().value});
    track.keyTimes.reserve(keys.size());
    track.values.reserve(keys.size());
    for (const Keyframe<T> &key : keys) {
        // Without a duration every key lands on 0, and with fraction() giving 0 or 1 the track
        // jumps from its first to its last value at the start time.
        const double normalised = totalDuration > 0 ? key.time / totalDuration : 0;
        track.keyTimes.push_back(std::clamp(normalised, 0.0, 1.0));
        track.values.push_back(key.value);
    }
    track.ease = std::move(ease);
    return track;
}

double Timeline::fraction(double mediaTime) const
{
    // Written as a negation so that a NaN duration takes this branch too.
    if (!(totalDuration > 0))
        return mediaTime >= startTime ? 1 : 0;
    return std::clamp((mediaTime - startTime) / totalDuration, 0.0, 1.0);
}

// The template bodies live in this file, so another value type needs its instantiations here,
// matching extern declarations in the header and a lerp overload.
template struct Track<double>;
template struct Track<QPointF>;
template struct Track<Scale2>;
template struct Track<CardTransform>;
template Track<double> Timeline::animate<double>(std::vector<Keyframe<double>>, std::optional<CubicCurve>) const;
template Track<QPointF> Timeline::animate<QPointF>(std::vector<Keyframe<QPointF>>, std::optional<CubicCurve>) const;
template Track<Scale2> Timeline::animate<Scale2>(std::vector<Keyframe<Scale2>>, std::optional<CubicCurve>) const;
template Track<CardTransform> Timeline::animate<CardTransform>(std::vector<Keyframe<CardTransform>>,
                                                               std::optional<CubicCurve>) const;

double CrushGeometry::flightFor(double distance) { return std::clamp(distance / 3000 + 0.42, 0.48, 0.72); }

double CrushGeometry::ballScaleFor(double trashWidth) { return std::min(0.55 * trashWidth / crushBallSide, 0.8); }

CrushGeometry CrushGeometry::make(const QRectF &from, const QRectF &screenFrame, const QRectF &trashFrame,
                                  const QColor &paperColor)
{
    CrushGeometry g;
    g.screenFrame = screenFrame;
    g.cardSize = from.size();
    const QPointF origin = screenFrame.topLeft(); // up space: x() and y() are the minimum corner
    g.start = from.center() - origin;
    g.trash = trashFrame.translated(-origin);
    const QRectF &t = g.trash;
    // For a Trash at y = 10 with height 60, the mouth line is at 56.8, the flight ends at 68.8 and
    // the ring is centred at 40.
    g.mouthLine = t.y() + 0.78 * t.height();
    g.end = QPointF(t.center().x(), g.mouthLine + 12);
    g.ringCenter = QPointF(t.center().x(), t.y() + 0.5 * t.height());
    // The control point sits straight above the end, so the ball comes down vertically into the
    // Trash, and above the higher of both ends, so the path arcs from either side.
    g.control = QPointF(t.center().x(), std::max(g.start.y(), g.end.y()) + 170);
    g.distance = QLineF(g.start, g.end).length();
    g.flight = flightFor(g.distance);
    // The 0.52 is the moment the constructor's path leaves the card; both must change together. A
    // flight of 0.52 s lands at 1.04, fades at 1.20 and ends at 1.46.
    g.land = g.flight + 0.52;
    g.fade = g.land + 0.16;
    g.total = g.land + 0.42;
    g.ballScale = ballScaleFor(t.width());
    const QColor srgb = paperColor.toRgb();
    g.color = srgb.isValid() ? srgb : paperColor;
    return g;
}

// Halfway along, the point is a quarter start, half control and a quarter end.
QPointF CrushGeometry::arcPoint(double t) const
{
    const double u = 1 - t;
    return u * u * start + 2 * t * u * control + t * t * end;
}

// Derives the scrap from its index alone, so the burst looks the same every time. Index 3 gives a
// dark scrap of 3 x 4.2 points with speed 151 and life 0.5.
DebrisScrap DebrisScrap::row(int index)
{
    DebrisScrap scrap;
    scrap.index = index;
    const double width = index % 2 == 0 ? 4 : 3;
    scrap.size = QSizeF(width, 1.4 * width);
    scrap.dark = index % 3 == 0;
    scrap.speed = (37 * index) % 110 + 150;
    scrap.life = 0.5 + 0.06 * (index % 3);
    // Fans the scraps evenly from 1.2 radians right of straight up to 1.2 left of it. The 7 is the
    // scrap count less one.
    scrap.angle = (index / 7.0 - 0.5) * 2.4 + pi / 2;
    scrap.finalRotation = index % 2 == 0 ? 4 * pi : -4 * pi;
    return scrap;
}

CrushTimeline::CrushTimeline(const CrushGeometry &geometry, double startTime)
    : m_geometry(geometry), m_timeline{startTime, geometry.total}
{
    const CrushGeometry &g = m_geometry;
    const Timeline &tl = m_timeline;
    const QPointF s = g.start;
    const QRectF &t = g.trash;
    const double width = g.cardSize.width();
    const double height = g.cardSize.height();

    // Dividing by the card's size makes it end as a 41.4-point square whatever its shape: a 200 x
    // 100 card scales by 0.207 and 0.414.
    cardTransform = tl.animate<CardTransform>(
        {{0, {}}, {0.1, {1.05, 0.92, 0}}, {0.4, {41.4 / width, 41.4 / height, 0.35}}}, CubicCurve::crushEase());
    cardCornerRadius = tl.animate<double>({{0.1, 8}, {0.36, 0.45 * std::min(width, height)}});
    cardOpacity = tl.animate<double>({{0.24, 1}, {0.36, 0}});

    // Fades in while the card fades out, so one turns into the other. The ball then stays opaque
    // until it has sunk behind the mask, and vanishes within 0.01 s.
    ballOpacity = tl.animate<double>({{0.22, 0}, {0.32, 1}, {g.fade, 1}, {g.fade + 0.01, 0}});
    // Tracks interpolate in straight lines, so the arc is sampled at 28 steps to look curved. The
    // two equal keys hold the ball still until take-off, and the last sample falls exactly on the
    // landing time.
    std::vector<Keyframe<QPointF>> path{{0, s}, {0.52, s}};
    for (int i = 1; i <= 28; ++i)
        path.push_back({0.52 + g.flight * i / 28, g.arcPoint(i / 28.0)});
    path.push_back({g.fade, QPointF(t.center().x(), g.mouthLine - crushBallSide)});
    ballPosition = tl.animate<QPointF>(std::move(path));

    const double bs = g.ballScale;
    // The fixed times must stay below the landing time to keep the keys in order. That holds
    // because the shortest flight lands at 1.0.
    squash = tl.animate<Scale2>({{0.22, uniform(0.55)},
                                 {0.32, uniform(1.18)},
                                 {0.38, uniform(0.92)},
                                 {0.44, uniform(1)},
                                 {0.52, {1.14, 0.84}},
                                 {0.59, {0.9, 1.12}},
                                 {0.7, uniform(1)},
                                 {g.land, uniform(bs)},
                                 {g.land + 0.05, {0.9 * bs, 1.08 * bs}},
                                 {g.fade, uniform(0.85 * bs)}},
                                CubicCurve::easeInEaseOut());
    // Rolls 1.2 turns in the direction of travel: clockwise when the card starts left of the Trash
    // or level with it, anticlockwise otherwise. Angles are interpolated as plain numbers, so the
    // full turns are really played.
    const double spin = s.x() <= t.center().x() ? 0.5 - 2.4 * pi : 0.5 + 2.4 * pi;
    imageRotation = tl.animate<double>({{0.22, 0}, {0.4, 0.5}, {0.52, 0.5}, {g.land, spin}}, CubicCurve::easeIn());

    for (int i = 0; i < crushDebrisCount; ++i) {
        ScrapTracks &tracks = debris[std::size_t(i)];
        tracks.scrap = DebrisScrap::row(i);
        const DebrisScrap &d = tracks.scrap;
        tracks.color = d.dark ? blended(g.color, Qt::black, 0.3) : g.color;
        std::vector<Keyframe<QPointF>> fall;
        for (int k = 0; k <= 10; ++k) {
            const double u = d.life * k / 10;
            // Straight motion plus a fall that grows with the square of time. Scrap 0, with speed
            // 150 and life 0.5, ends about 70 points right of the card's centre and 85 below it.
            fall.push_back({0.3 + u,
                            QPointF(s.x() + std::cos(d.angle) * d.speed * u,
                                    s.y() + std::sin(d.angle) * d.speed * u - 450 * u * u)});
        }
        tracks.position = tl.animate<QPointF>(std::move(fall));
        // Stays invisible until the burst at 0.3 s, then is opaque for 60% of its life and fades
        // over the rest.
        tracks.opacity = tl.animate<double>({{0.3, 0}, {0.31, 1}, {0.3 + 0.6 * d.life, 1}, {0.3 + d.life, 0}});
        tracks.rotation = tl.animate<double>({{0.3, 0}, {0.3 + d.life, d.finalRotation}});
    }

    ringOpacity = tl.animate<double>({{0.52, 0}, {0.72, 1}, {g.land, 1}, {g.total, 0}}, CubicCurve::easeOut());
    // Dips to 0.88 right after the landing, then swells to 1.75 while the opacity track fades it
    // out.
    ringScale = tl.animate<double>({{0.52, 0.6}, {0.77, 1}, {g.land, 1}, {g.land + 0.04, 0.88}, {g.total, 1.75}},
                                   CubicCurve::easeOut());

    const QPointF mouth(t.center().x(), g.mouthLine);
    for (int i = 0; i < crushSparkleCount; ++i) {
        SparkleTracks &tracks = sparkles[std::size_t(i)];
        const double r = i % 2 == 1 ? 22 : 16;
        // Spreads the sparkles over the upper side in steps of 24 degrees, from 30 to 150, with
        // alternating reach. Dividing by 5 fits a count of six.
        const double b = (i / 5.0) * 2 * pi / 3 + pi / 6;
        tracks.position =
            tl.animate<QPointF>({{g.land, mouth}, {g.land + 0.3, mouth + QPointF(r * std::cos(b), r * std::sin(b))}},
                                CubicCurve::easeOut());
        tracks.opacity = tl.animate<double>({{g.land, 0}, {g.land + 0.02, 0.9}, {g.land + 0.3, 0}});
        tracks.scale = tl.animate<double>({{g.land, 1}, {g.land + 0.3, 0.3}}, CubicCurve::easeOut());
    }
}

CrushFrame CrushTimeline::frameAt(double mediaTime) const
{
    const double f = m_timeline.fraction(mediaTime);
    const CrushGeometry &g = m_geometry;
    CrushFrame frame;
    frame.card.position = g.start;
    frame.card.size = g.cardSize;
    frame.card.transform = cardTransform.valueAt(f);
    frame.card.cornerRadius = cardCornerRadius.valueAt(f);
    frame.card.opacity = cardOpacity.valueAt(f);

    frame.ball.position = ballPosition.valueAt(f);
    frame.ball.opacity = ballOpacity.valueAt(f);
    frame.ball.squash = squash.valueAt(f);
    frame.ball.rotation = imageRotation.valueAt(f);

    for (std::size_t i = 0; i < debris.size(); ++i) {
        const ScrapTracks &tracks = debris[i];
        CrushFrame::Scrap &scrap = frame.debris[i];
        scrap.position = tracks.position.valueAt(f);
        scrap.size = tracks.scrap.size;
        scrap.color = tracks.color;
        scrap.opacity = tracks.opacity.valueAt(f);
        scrap.rotation = tracks.rotation.valueAt(f);
    }

    frame.ring.center = g.ringCenter;
    frame.ring.side = 0.95 * g.trash.width();
    frame.ring.opacity = ringOpacity.valueAt(f);
    frame.ring.scale = ringScale.valueAt(f);

    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        frame.sparkles[i].position = sparkles[i].position.valueAt(f);
        frame.sparkles[i].opacity = sparkles[i].opacity.valueAt(f);
        frame.sparkles[i].scale = sparkles[i].scale.valueAt(f);
    }

    const QRectF &t = g.trash;
    // In up space the rectangle starts 200 points below the screen and its top edge is the mouth
    // line. The 6 extra points on each side widen the column beyond the Trash.
    frame.ballMask = QRectF(t.x() - 6, -200, t.width() + 12, g.mouthLine + 200);
    return frame;
}
