#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Clock.h"

#include <functional>
#include <memory>

// A local user notification waiting for its calendar trigger. The fire date is a
// wall-clock time in the local zone at minute precision (seconds zero); it does not
// repeat. A request with the identifier of a pending one replaces it.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;       // plain text as stored; backends escape it when needed
    QDateTime fireDate; // local wall-clock time
    bool sound = true;  // the default notification sound

    friend bool operator==(const NotificationRequest &, const NotificationRequest &) = default;
};

// How a notification arriving while the application is in front is shown.
struct PresentationOptions {
    bool banner = false;
    bool sound = false;
    bool list = false;
    bool badge = false;
};

class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    // Asked for every notification that fires while the application is in front.
    virtual PresentationOptions willPresent(const NotificationRequest &request) = 0;
};

// The platform's local user notifications: permission, calendar-triggered requests and
// their removal. Every call returns at once; backends work asynchronously.
class UserNotificationCenter {
public:
    virtual ~UserNotificationCenter() = default;

    // The desktop's notification service (the session bus's freedesktop server).
    static std::unique_ptr<UserNotificationCenter> createSystem(Clock clock = systemClock());

    // Asks for alert, sound and badge permission; `done` (optional) gets the answer.
    virtual void requestAuthorization(std::function<void(bool granted)> done = {}) = 0;
    // Adds a request, replacing a pending one with the same identifier.
    virtual void add(const NotificationRequest &request) = 0;
    // Removes the pending requests with these identifiers; delivered ones stay.
    virtual void removePending(const QStringList &identifiers) = 0;
    virtual void removeAllPending() = 0;
    // The pending requests, in the order they were added.
    virtual QList<NotificationRequest> pendingRequests() const = 0;
    // Shows a notification now.
    virtual void present(const NotificationRequest &request) = 0;
    // Re-reads the clock and zone and re-arms pending triggers (after a wake or clock change).
    virtual void rearm() {}

    // Not owned; may be null.
    void setDelegate(UserNotificationCenterDelegate *delegate) { m_delegate = delegate; }
    UserNotificationCenterDelegate *delegate() const { return m_delegate; }

private:
    UserNotificationCenterDelegate *m_delegate = nullptr;
};
