/*
 * Turns D-Bus signals from logind, timedated and the screensaver service into the SessionEvents
 * signals. The constructor subscribes to them and starts an asynchronous search for the process's
 * own login session; once its path is known, watchSession() follows the Active property, and
 * setSessionActive() reports only real transitions. Day changes come from a DayChangeTimer, which
 * is told to check again after a wake and after a time-zone change. A bus that is not connected is
 * skipped, and the day timer works without either.
 */
#include "platform/linux/LinuxSessionEvents.h"

#include "platform/DayChangeTimer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString login1Session = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString timedateService = QStringLiteral("org.freedesktop.timedate1");

} // namespace

std::unique_ptr<SessionEvents> SessionEvents::create(Clock clock, QObject *parent)
{
    return std::make_unique<LinuxSessionEvents>(std::move(clock), parent);
}

LinuxSessionEvents::LinuxSessionEvents(Clock clock, QObject *parent) : SessionEvents(parent)
{
    // Owned by this object through its QObject parent, so the destructor has nothing to delete.
    m_day = new DayChangeTimer(std::move(clock), this);
    connect(m_day, &DayChangeTimer::dayChanged, this, &SessionEvents::calendarDayChanged);
    // The clock may have crossed midnight while the machine slept.
    connect(this, &SessionEvents::didWake, m_day, &DayChangeTimer::recheck);

    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        // Qt matches these SLOT strings at run time: renaming a handler or changing its parameters
        // still compiles, but the signal would no longer arrive.
        system.connect(login1Service, login1Path, login1Manager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(onPrepareForSleep(bool)));
        system.connect(timedateService, QStringLiteral("/org/freedesktop/timedate1"), propertiesInterface,
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(onTimeZoneChanged(QString, QVariantMap, QStringList)));
        findOwnSession();
    }

    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Any object path: desktops publish the service under /ScreenSaver or /org/freedesktop/ScreenSaver.
        for (const QString &service :
             {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")})
            session.connect(service, QString(), service, QStringLiteral("ActiveChanged"), this,
                            SLOT(onScreenSaverActiveChanged(bool)));
    }
}

LinuxSessionEvents::~LinuxSessionEvents() = default;

void LinuxSessionEvents::onPrepareForSleep(bool goingToSleep)
{
    // logind sends the signal twice, with true before the machine sleeps and with false after it
    // wakes; only the second matters here.
    if (!goingToSleep)
        emit didWake();
}

void LinuxSessionEvents::onScreenSaverActiveChanged(bool active)
{
    // The signal carries true when the screensaver starts and false when it ends.
    if (!active)
        emit screensDidWake();
}

void LinuxSessionEvents::onTimeZoneChanged(const QString &interface, const QVariantMap &changed,
                                           const QStringList &invalidated)
{
    // PropertiesChanged is shared by all interfaces of an object, and its first argument says
    // whose properties changed.
    if (interface != QLatin1String("org.freedesktop.timedate1"))
        return;
    const QString key = QStringLiteral("Timezone");
    // A new zone can change the date with no time passing: 23:30 in UTC is 00:30 the next day at
    // UTC+1. The new value is not needed, so an invalidated property serves as well as a changed
    // one.
    if (changed.contains(key) || invalidated.contains(key))
        m_day->recheck();
}

void LinuxSessionEvents::findOwnSession()
{
    // The session this process belongs to; a process outside any session (a user
    // service) has none, and then there is nothing to watch.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage ask = id.isEmpty()
        ? QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager, QStringLiteral("GetSessionByPID"))
        : QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager, QStringLiteral("GetSession"));
    // The argument must fit the method chosen above: a 32-bit unsigned process id for
    // GetSessionByPID, the id string for GetSession.
    if (id.isEmpty())
        ask << quint32(::getpid());
    else
        ask << id;
    // Asked asynchronously, so the constructor does not wait for logind.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        QDBusPendingReply<QDBusObjectPath> reply = *call;
        // On an error no session is watched, and sessionDidBecomeActive() is never emitted.
        if (!reply.isError())
            watchSession(reply.value());
        // The watcher is still emitting its signal here, so it may only be deleted later.
        call->deleteLater();
    });
}

void LinuxSessionEvents::watchSession(const QDBusObjectPath &path)
{
    m_sessionPath = path.path();
    // Subscribed before the first read, so a change that happens in between is not lost. The path
    // is stored before both, as readSessionActive() uses it.
    QDBusConnection::systemBus().connect(login1Service, m_sessionPath, propertiesInterface,
                                         QStringLiteral("PropertiesChanged"), this,
                                         SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    readSessionActive();
}

void LinuxSessionEvents::onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                    const QStringList &invalidated)
{
    if (interface != login1Session)
        return;
    const QString key = QStringLiteral("Active");
    // A changed property brings its value along; an invalidated one is only named, so its value
    // has to be fetched.
    if (changed.contains(key))
        setSessionActive(changed.value(key).toBool());
    else if (invalidated.contains(key))
        readSessionActive();
}

void LinuxSessionEvents::readSessionActive()
{
    QDBusMessage ask =
        QDBusMessage::createMethodCall(login1Service, m_sessionPath, propertiesInterface, QStringLiteral("Get"));
    ask << login1Session << QStringLiteral("Active");
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        // Get wraps the value in a D-Bus variant, which has to be unpacked before toBool().
        QDBusPendingReply<QDBusVariant> reply = *call;
        // A failed read leaves the last known state in place.
        if (!reply.isError())
            setSessionActive(reply.value().variant().toBool());
        call->deleteLater();
    });
}

void LinuxSessionEvents::setSessionActive(bool active)
{
    // Only the step from inactive to active is "became active" (switching back to this user).
    const bool became = active && !m_sessionActive;
    // The state starts as true, so a first read of true emits nothing. The sequence true, false,
    // true, true emits once, at the second true.
    m_sessionActive = active;
    if (became)
        emit sessionDidBecomeActive();
}
