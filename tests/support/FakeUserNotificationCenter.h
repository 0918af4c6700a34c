#pragma once

#include "platform/UserNotificationCenter.h"

#include <QList>
#include <QStringList>

// Records every call; pending requests behave as the platform's do (an identifier
// replaces its pending request, removal leaves delivered ones alone).
class FakeUserNotificationCenter : public UserNotificationCenter {
public:
    void requestAuthorization(std::function<void(bool granted)> done = {}) override;
    void add(const NotificationRequest &request) override;
    void removePending(const QStringList &identifiers) override;
    void removeAllPending() override;
    QList<NotificationRequest> pendingRequests() const override { return pending; }
    void present(const NotificationRequest &request) override { presented.append(request); }

    // The pending request with this identifier, or one with an empty identifier.
    NotificationRequest pendingRequest(const QString &identifier) const;
    QStringList pendingIdentifiers() const;

    bool grant = true;
    int authorizationRequests = 0;
    QList<NotificationRequest> pending;
    QList<NotificationRequest> added; // every add, in order
    QList<QStringList> removals;      // every removePending call
    int removeAllCalls = 0;
    QList<NotificationRequest> presented;
};
