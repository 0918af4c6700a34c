#pragma once

#include "platform/Clock.h"
#include "platform/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QSet>
#include <QTimer>

#include <functional>
#include <optional>

// Local notifications over org.freedesktop.Notifications. The server knows nothing of
// calendar triggers, so pending requests live here and one of our own timers shows them
// at their wall-clock time while the application runs. Every D-Bus call is asynchronous,
// and a missing service is silent.
class FreedesktopNotificationCenter : public QObject, public UserNotificationCenter {
    Q_OBJECT
public:
    static constexpr const char *service = "org.freedesktop.Notifications";
    static constexpr const char *path = "/org/freedesktop/Notifications";
    static constexpr const char *interface = "org.freedesktop.Notifications";
    // The longest the timer sleeps between checks, so a missed wake or clock change
    // is caught up even when nobody calls rearm().
    static constexpr int maxTimerMs = 10 * 60 * 1000;

    explicit FreedesktopNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                           Clock clock = systemClock(), QObject *parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    // The freedesktop servers have no permission to ask for: granted when the server answers.
    void requestAuthorization(std::function<void(bool granted)> done = {}) override;
    void add(const NotificationRequest &request) override;
    void removePending(const QStringList &identifiers) override;
    void removeAllPending() override;
    // In firing order (their wall-clock times; equal ones in the order added).
    QList<NotificationRequest> pendingRequests() const override { return m_pending; }
    void present(const NotificationRequest &request) override;

    // Re-reads the clock and the local time zone and re-arms the timer; shows at once
    // what fell due meanwhile. Call after a wake and after a clock or time-zone change.
    void rearm() override;
    // Shows and drops every pending request due at `now`; returns them in firing order.
    QList<NotificationRequest> fireDue(const QDateTime &now);
    // When the next check runs, invalid when nothing is pending (for tests).
    QDateTime nextCheck();

    // The moment a request fires: its wall-clock date and time in the current local zone.
    static QDateTime fireMoment(const NotificationRequest &request);
    // The body as the server wants it: escaped when the server renders markup.
    static QString bodyFor(const QString &text, const QStringList &capabilities);
    // The hints of a notification of ours; a non-null `image` goes as the image-data hint.
    static QVariantMap hintsFor(const NotificationRequest &request, const QStringList &capabilities,
                                const QImage &image = QImage());
    static constexpr int imageSide = 64;
    // Whether the icon named AppId::id() is installed in the hicolor theme under one of
    // `dataDirs`, so that any server finds it by name.
    static bool iconInstalled(const QStringList &dataDirs);
    // What the image-data hint carries: the application's icon as pixels when its name
    // resolves nowhere (a run from the build tree), else null (the server draws the name).
    static QImage imageFor(const QIcon &applicationIcon, const QStringList &dataDirs);

signals:
    // A request was handed to the server (tests, diagnostics).
    void presented(const NotificationRequest &request);

private:
    void arm();
    // Re-arming walks every pending request; a launch adds thousands in one turn, so
    // changes only mark the timer stale and it is armed once, on the next turn.
    void armLater();
    void armIfStale();
    // Runs `then` with the server's capabilities, or with none when there is no server.
    void withCapabilities(std::function<void(const std::optional<QStringList> &)> then);
    void send(const NotificationRequest &request, const QStringList &capabilities);
    bool applicationInFront() const;

    QDBusConnection m_bus;
    Clock m_clock;
    // Kept in firing order, so a check reads the head of the list, not every request.
    QList<NotificationRequest> m_pending;
    QSet<QString> m_pendingIds;
    bool m_armStale = false;
    QTimer m_timer;
    QDateTime m_nextCheck;
    std::optional<QStringList> m_capabilities;
    std::optional<QImage> m_image; // imageFor() of the application icon, once
    bool m_capabilitiesAsked = false;
    QList<std::function<void(const std::optional<QStringList> &)>> m_waiting;
};
