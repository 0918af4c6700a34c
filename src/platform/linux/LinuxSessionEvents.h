#pragma once

#include "platform/SessionEvents.h"

#include <QDBusObjectPath>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DayChangeTimer;

// Session moments from logind (system bus) and the screensaver service (session bus).
// Signals are matched by their service name, so only the real service's are taken.
class LinuxSessionEvents : public SessionEvents {
    Q_OBJECT
public:
    explicit LinuxSessionEvents(Clock clock, QObject *parent = nullptr);
    ~LinuxSessionEvents() override;

    DayChangeTimer *dayChangeTimer() const { return m_day; }

private slots:
    void onPrepareForSleep(bool goingToSleep);
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                    const QStringList &invalidated);
    void onTimeZoneChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void findOwnSession();
    void watchSession(const QDBusObjectPath &path);
    void readSessionActive();
    void setSessionActive(bool active);

    DayChangeTimer *m_day = nullptr;
    QString m_sessionPath;
    bool m_sessionActive = true;
};
