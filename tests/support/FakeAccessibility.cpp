/*
 * Makes the observers for FakeAccessibility: the caller owns each one, the fake only remembers it.
 */
#include "support/FakeAccessibility.h"

std::unique_ptr<AccessibilityObserver> FakeAccessibility::createObserver(qint64 pid)
{
    if (observersFail || pid < 1 || !trusted)
        return nullptr;
    auto observer = std::make_unique<FakeAccessibilityObserver>(pid, &frames);
    observers.append(observer.get());
    return observer;
}
