/*
 * Turns spring parameters and easing curves into running QVariantAnimations. A spring is solved in
 * closed form by value(), and settlingDuration() scans that solution to find its length. spring()
 * then hands eased() a linear run from 0 to 1 and maps each frame back through value(). eased() is
 * where the animation object is created, or skipped for reduced motion.
 */
#include "look/Animation.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace Animation {

namespace {
constexpr double settleEpsilon = 0.001;
constexpr double settleHorizon = 10.0; // seconds; no spring of ours rings that long
} // namespace

// At mass 1 the stiffness is the square of the angular frequency. A response of 0.5 s with
// fraction 0.8 gives omega 12.57, stiffness 157.9 and damping 20.1. The response is a divisor, so
// it must be above zero.
Spring Spring::fromResponse(double response, double dampingFraction)
{
    const double omega = 2.0 * std::numbers::pi / response;
    return Spring{1.0, omega * omega, 2.0 * dampingFraction * omega, 0.0};
}

double Spring::value(double t) const
{
    if (t <= 0)
        return 0.0;
    // A mass or stiffness that is not positive counts as 1, which keeps the root and the divisions
    // below defined.
    const double m = mass > 0 ? mass : 1.0;
    const double k = stiffness > 0 ? stiffness : 1.0;
    const double omega0 = std::sqrt(k / m);
    const double zeta = damping / (2.0 * std::sqrt(k * m));
    const double v0 = initialVelocity;
    double d = 0; // displacement from the target, starting at -1
    // Below a ratio of 1 the spring oscillates. Each branch picks its two constants so that d
    // starts at -1 with slope v0. The default parameters give a ratio of about 0.69.
    if (zeta < 1.0) {
        const double omegaD = omega0 * std::sqrt(1.0 - zeta * zeta);
        const double a = -1.0;
        const double b = (v0 + zeta * omega0 * a) / omegaD;
        d = std::exp(-zeta * omega0 * t) * (a * std::cos(omegaD * t) + b * std::sin(omegaD * t));
    } else if (zeta == 1.0) {
        const double a = -1.0;
        const double b = v0 + omega0 * a;
        d = std::exp(-omega0 * t) * (a + b * t);
    } else {
        const double root = std::sqrt(zeta * zeta - 1.0);
        const double r1 = -omega0 * (zeta - root);
        const double r2 = -omega0 * (zeta + root);
        const double c2 = (v0 + r1) / (r2 - r1);
        const double c1 = -1.0 - c2;
        d = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1.0 + d;
}

double Spring::settlingDuration() const
{
    // The last moment, on a 1 ms grid, at which the spring is still outside the band.
    constexpr double step = 0.001;
    double last = 0.0;
    // The scan cannot stop at the first moment inside the band, because an underdamped spring
    // crosses the target and leaves the band again. At t = 0 the distance is 1, so the result is
    // at least 1 ms.
    for (double t = 0.0; t <= settleHorizon; t += step) {
        if (std::abs(value(t) - 1.0) >= settleEpsilon)
            last = t;
    }
    return last + step;
}

static QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QEasingCurve easeIn() { return bezier(0.42, 0, 1, 1); }
QEasingCurve easeOut() { return bezier(0, 0, 0.58, 1); }
QEasingCurve easeInOut() { return bezier(0.42, 0, 0.58, 1); }

QVariantAnimation *eased(QObject *owner, const QVariant &from, const QVariant &to, int durationMs,
                         const QEasingCurve &curve, Apply apply, Done done, bool reduceMotion)
{
    if (reduceMotion || durationMs <= 0) {
        if (apply)
            apply(to);
        if (done)
            done();
        return nullptr;
    }
    auto *animation = new QVariantAnimation(owner);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    if (apply)
        QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                         [apply](const QVariant &value) { apply(value); });
    if (done)
        QObject::connect(animation, &QVariantAnimation::finished, animation, [done] { done(); });
    // Stopping deletes the animation too, so a stop() before the end drops it without calling
    // done.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

namespace {
// The type of from selects the mixing and to is read as that same type; unlisted types are mixed
// as doubles. t may exceed 1 on overshoot: 10 to 20 at 1.05 gives 20.5.
QVariant interpolate(const QVariant &from, const QVariant &to, double t)
{
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    switch (from.typeId()) {
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return QPointF(mix(a.x(), b.x()), mix(a.y(), b.y()));
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width()), mix(a.height(), b.height()));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height()));
    }
    default:
        return mix(from.toDouble(), to.toDouble());
    }
}
} // namespace

QVariantAnimation *spring(QObject *owner, const QVariant &from, const QVariant &to, const Spring &spring, Apply apply,
                          Done done, bool reduceMotion)
{
    // Linear time through the spring's own curve (overshoot included), exact at every frame.
    const double seconds = spring.settlingDuration();
    const int duration = int(std::lround(seconds * 1000.0));
    Apply along;
    if (apply) {
        along = [apply, from, to, spring, seconds](const QVariant &progress) {
            const double p = progress.toDouble();
            // When time is up the spring is only near its target, so the last frame passes the
            // exact end value. Reduced motion lands here too, as eased() then calls this once with
            // 1.0.
            apply(p >= 1.0 ? to : interpolate(from, to, spring.value(p * seconds)));
        };
    }
    return eased(owner, 0.0, 1.0, duration, QEasingCurve(QEasingCurve::Linear), std::move(along), std::move(done),
                 reduceMotion);
}

} // namespace Animation
