/*
 * Keeps the process-wide instance in a QPointer, which does not own it and turns null once it is
 * destroyed; sharedReduceMotion() then reads false.
 */
#include "platform/Accessibility.h"

#include <QPointer>

namespace {
QPointer<Accessibility> &sharedAccessibility()
{
    static QPointer<Accessibility> instance;
    return instance;
}
} // namespace

Accessibility *Accessibility::shared() { return sharedAccessibility().data(); }

void Accessibility::setShared(Accessibility *accessibility) { sharedAccessibility() = accessibility; }

bool Accessibility::sharedReduceMotion()
{
    const Accessibility *accessibility = shared();
    return accessibility && accessibility->reduceMotion();
}
