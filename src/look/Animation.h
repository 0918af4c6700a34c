#pragma once

#include <QEasingCurve>
#include <QVariant>

#include <functional>

class QObject;
class QVariantAnimation;

// The one helper for springs and eased animations. Every animation of the
// application goes through it, so reduce motion is honoured in one place.
namespace Animation {

// A damped spring from 0 to 1 (mass, stiffness, damping, initial velocity),
// the same parameters as a physical layer spring.
struct Spring {
    double mass = 1.0;
    double stiffness = 300.0;
    double damping = 24.0;
    double initialVelocity = 0.0;

    // The spring of a response (seconds) and a damping fraction, at mass 1.
    static Spring fromResponse(double response, double dampingFraction);

    // Progress at `seconds` after the start: 0 at t = 0, settling on 1 (may overshoot).
    double value(double seconds) const;
    // Time after which the spring stays within 0.001 of its target, in seconds.
    double settlingDuration() const;
};

// The timing functions of the layer animations: ease-in, ease-out, ease-in-out
// (the cubic Béziers (0.42,0,1,1), (0,0,0.58,1), (0.42,0,0.58,1)).
QEasingCurve easeIn();
QEasingCurve easeOut();
QEasingCurve easeInOut();

using Apply = std::function<void(const QVariant &)>;
using Done = std::function<void()>;

// Runs an animation from `from` to `to` over `durationMs` on `owner` (the
// animation dies with it), calling `apply` on every frame and `done` at the end.
// With `reduceMotion`, `apply(to)` and `done()` run at once and nothing is returned.
// A caller that keeps the returned pointer holds it in a QPointer.
QVariantAnimation *eased(QObject *owner, const QVariant &from, const QVariant &to, int durationMs,
                         const QEasingCurve &curve, Apply apply, Done done = {}, bool reduceMotion = false);

// As eased(), along a spring over its settling duration.
QVariantAnimation *spring(QObject *owner, const QVariant &from, const QVariant &to, const Spring &spring, Apply apply,
                          Done done = {}, bool reduceMotion = false);

} // namespace Animation
