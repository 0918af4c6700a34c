/*
 * Keeps pending requests in a list that add() and the removals edit, while separate records keep
 * the full history of calls. Nothing is delivered from here, so a request stays pending until it
 * is replaced or removed.
 */
#include "support/FakeUserNotificationCenter.h"

void FakeUserNotificationCenter::requestAuthorization(std::function<void(bool granted)> done)
{
    // The answer comes synchronously, before this call returns.
    ++authorizationRequests;
    if (done)
        done(grant);
}

void FakeUserNotificationCenter::add(const NotificationRequest &request)
{
    added.append(request);
    // A replaced request moves to the end of the list, since the old one is removed before the new
    // one is appended.
    pending.removeIf([&](const NotificationRequest &r) { return r.identifier == request.identifier; });
    pending.append(request);
}

void FakeUserNotificationCenter::removePending(const QStringList &identifiers)
{
    removals.append(identifiers);
    pending.removeIf([&](const NotificationRequest &r) { return identifiers.contains(r.identifier); });
}

void FakeUserNotificationCenter::removeAllPending()
{
    ++removeAllCalls;
    pending.clear();
}

NotificationRequest FakeUserNotificationCenter::pendingRequest(const QString &identifier) const
{
    for (const NotificationRequest &r : pending) {
        if (r.identifier == identifier)
            return r;
    }
    return {};
}

QStringList FakeUserNotificationCenter::pendingIdentifiers() const
{
    QStringList ids;
    for (const NotificationRequest &r : pending)
        ids.append(r.identifier);
    return ids;
}
