/*
 * Keeps notification requests in a list sorted by wall-clock time and hands each one to the
 * desktop's notification server over D-Bus when its moment comes. Changes to the list lead to one
 * single-shot timer being armed; its timeout runs fireDue(), which takes out what is due, presents
 * it and arms the timer again. Presenting goes through withCapabilities(), which holds callbacks
 * until the server has said what it supports, and send() then builds the Notify call. m_pending
 * and m_pendingIds must change together, because the set decides whether the list is searched at
 * all.
 */
#include "platform/linux/FreedesktopNotificationCenter.h"

#include "platform/AppId.h"
#include "platform/Calendar.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {

// A request's place in firing order: its wall-clock date and time, none last.
qint64 wallClockKey(const QDateTime &fireDate)
{
    // The largest key sorts undated requests behind all dated ones, so arm() can stop at the first
    // of them.
    if (!fireDate.isValid())
        return std::numeric_limits<qint64>::max();
    // Milliseconds on a zone-free scale: 09:00 adds 32,400,000 to its day's start. Since no zone
    // enters, the list stays sorted when the time zone changes.
    return fireDate.date().toJulianDay() * 86'400'000 + fireDate.time().msecsSinceStartOfDay();
}

// Wall-clock order and the moments they resolve to differ only around a change of offset,
// by an hour at most: a check reads this far past where the order says to stop.
constexpr qint64 offsetChangeSlackMs = 2 * 3600 * 1000;

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection bus, Clock clock, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_clock(clock ? std::move(clock) : systemClock())
{
    m_timer.setSingleShot(true);
    // A coarse timer, Qt's default, may be off by 5 %: half a minute on a ten-minute wait.
    m_timer.setTimerType(Qt::PreciseTimer);
    // The clock is read when the timer runs out, so a wake-up at the maxTimerMs cap may find
    // nothing due and simply arms again.
    connect(&m_timer, &QTimer::timeout, this, [this] { fireDue(m_clock()); });
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

QDateTime FreedesktopNotificationCenter::fireMoment(const NotificationRequest &request)
{
    // An invalid moment is never due: such a request stays pending until it is removed or
    // replaced.
    if (!request.fireDate.isValid())
        return {};
    // The trigger is a wall-clock time: resolve it in the zone in force now.
    return Calendar::current().dateTime(request.fireDate.date(), request.fireDate.time());
}

QString FreedesktopNotificationCenter::bodyFor(const QString &text, const QStringList &capabilities)
{
    // A note's text is plain text; a server that renders markup would read it as markup.
    if (capabilities.contains(QStringLiteral("body-markup")))
        return text.toHtmlEscaped();
    // Without markup support, escaping would show up in the text: "a < b" would read "a &lt; b".
    return text;
}

QVariantMap FreedesktopNotificationCenter::hintsFor(const NotificationRequest &request, const QStringList &capabilities,
                                                    const QImage &image)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), AppId::id());
    if (!image.isNull()) {
        // (iiibiiay): width, height, row stride, alpha, bits per sample, channels, RGBA bytes.
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        // The server reads the fields by position and type, hence the int cast of the stride. A
        // 64x64 image gives 64, 64, 256, true, 8, 4 and 16,384 bytes.
        QDBusArgument pixels;
        pixels.beginStructure();
        pixels << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
               << QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
        pixels.endStructure();
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(pixels));
    }
    // Silence has to be asked for, as a server may play a sound of its own accord. A request with
    // sound gets no sound hint when the server does not list the capability.
    if (!request.sound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else if (capabilities.contains(QStringLiteral("sound")))
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    return hints;
}

bool FreedesktopNotificationCenter::iconInstalled(const QStringList &dataDirs)
{
    // Where an install puts it (the scalable size), and the sizes themes commonly carry.
    static const QStringList places = {QStringLiteral("scalable/apps/%1.svg"), QStringLiteral("48x48/apps/%1.png"),
                                       QStringLiteral("64x64/apps/%1.png"), QStringLiteral("128x128/apps/%1.png")};
    for (const QString &dir : dataDirs)
        for (const QString &place : places)
            if (QFileInfo::exists(dir + QStringLiteral("/icons/hicolor/") + place.arg(AppId::id())))
                return true;
    return false;
}

QImage FreedesktopNotificationCenter::imageFor(const QIcon &applicationIcon, const QStringList &dataDirs)
{
    // The null image makes hintsFor() leave out image-data.
    if (applicationIcon.isNull() || iconInstalled(dataDirs))
        return QImage();
    return applicationIcon.pixmap(QSize(imageSide, imageSide)).toImage();
}

void FreedesktopNotificationCenter::requestAuthorization(std::function<void(bool granted)> done)
{
    // The callback may run before this method returns, when the capabilities are known or the bus
    // is down, or later from the D-Bus reply.
    withCapabilities([done = std::move(done)](const std::optional<QStringList> &capabilities) {
        // The default argument is an empty function, and calling that would throw.
        if (done)
            done(capabilities.has_value());
    });
}

void FreedesktopNotificationCenter::add(const NotificationRequest &request)
{
    // An identifier is pending at most once: a second add replaces the first and takes a new place
    // in the order. The set spares a walk through the list for new identifiers.
    if (m_pendingIds.contains(request.identifier))
        m_pending.removeIf([&](const NotificationRequest &r) { return r.identifier == request.identifier; });
    const qint64 key = wallClockKey(request.fireDate);
    // upper_bound goes past equal keys, which keeps them in the order added: a new 20 among 10,
    // 20, 20, 30 lands just before the 30.
    const auto at =
        std::upper_bound(m_pending.begin(), m_pending.end(), key,
                         [](qint64 k, const NotificationRequest &r) { return k < wallClockKey(r.fireDate); });
    m_pending.insert(at, request);
    m_pendingIds.insert(request.identifier);
    armLater();
}

void FreedesktopNotificationCenter::removePending(const QStringList &identifiers)
{
    const bool anyPending = std::any_of(identifiers.begin(), identifiers.end(),
                                        [&](const QString &id) { return m_pendingIds.contains(id); });
    if (!anyPending)
        return;
    m_pending.removeIf([&](const NotificationRequest &r) { return identifiers.contains(r.identifier); });
    for (const QString &id : identifiers)
        m_pendingIds.remove(id);
    armLater();
}

void FreedesktopNotificationCenter::removeAllPending()
{
    m_pending.clear();
    m_pendingIds.clear();
    // Arming at once costs nothing on an empty list, and it clears the stale mark, so a queued
    // armIfStale() does nothing.
    arm();
}

QDateTime FreedesktopNotificationCenter::nextCheck()
{
    // A postponed arming is settled first; otherwise the time returned could predate the latest
    // change.
    armIfStale();
    return m_nextCheck;
}

void FreedesktopNotificationCenter::armLater()
{
    if (m_armStale)
        return;
    m_armStale = true;
    // The queued call runs from the event loop and is dropped if this object is destroyed first.
    QMetaObject::invokeMethod(this, &FreedesktopNotificationCenter::armIfStale, Qt::QueuedConnection);
}

void FreedesktopNotificationCenter::armIfStale()
{
    if (m_armStale)
        arm();
}

void FreedesktopNotificationCenter::rearm() { fireDue(m_clock()); }

QList<NotificationRequest> FreedesktopNotificationCenter::fireDue(const QDateTime &now)
{
    QList<std::pair<QDateTime, NotificationRequest>> due;
    // Only the head of the list can be due.
    const qint64 until = wallClockKey(Calendar::current().local(now)) + offsetChangeSlackMs;
    // With now at 10:00 the candidates reach to 12:00 wall-clock time; the loop below resolves
    // each of them and keeps those not yet due.
    qsizetype end = 0;
    while (end < m_pending.size() && wallClockKey(m_pending.at(end).fireDate) <= until)
        ++end;
    QList<NotificationRequest> kept;
    for (qsizetype i = 0; i < end; ++i) {
        const NotificationRequest &r = m_pending.at(i);
        const QDateTime moment = fireMoment(r);
        if (moment.isValid() && moment <= now) {
            due.append({moment, r});
            m_pendingIds.remove(r.identifier);
        } else {
            kept.append(r);
        }
    }
    // The list is updated before anything is presented, so a delegate or a slot on presented() may
    // add or remove requests during the loop below.
    if (!due.isEmpty()) {
        kept.append(m_pending.mid(end));
        m_pending = kept;
    }
    // Moments can run against wall-clock order around a change of offset: if a skipped 02:30
    // resolves to 03:30, it goes after 03:10. The stable sort leaves equal moments in list order.
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QList<NotificationRequest> fired;
    for (auto &[moment, request] : due) {
        Q_UNUSED(moment);
        if (applicationInFront()) {
            // In front, the delegate decides; without one nothing is shown, as on other desktops.
            const PresentationOptions options = delegate() ? delegate()->willPresent(request) : PresentationOptions{};
            // A request whose banner is declined still counts as fired: it is already off the list
            // and will not come back.
            if (!options.banner) {
                fired.append(request);
                continue;
            }
            // Sound needs the consent of both the request and the delegate. The change is made to
            // the copy in `due`, which is also the one returned.
            request.sound = request.sound && options.sound;
        }
        present(request);
        fired.append(request);
    }
    // Needed even when nothing was due, because the single-shot timer has run out.
    arm();
    return fired;
}

void FreedesktopNotificationCenter::arm()
{
    m_armStale = false;
    QDateTime earliest;
    const qint64 first = m_pending.isEmpty() ? 0 : wallClockKey(m_pending.first().fireDate);
    for (const NotificationRequest &r : std::as_const(m_pending)) {
        // The validity test must come first: with an undated head, `first` is the largest qint64
        // and adding the slack would overflow. With a head at 09:00, requests up to 11:00 are
        // resolved.
        if (!r.fireDate.isValid() || wallClockKey(r.fireDate) > first + offsetChangeSlackMs)
            break;
        const QDateTime moment = fireMoment(r);
        if (moment.isValid() && (!earliest.isValid() || moment < earliest))
            earliest = moment;
    }
    if (!earliest.isValid()) {
        m_timer.stop();
        m_nextCheck = QDateTime();
        return;
    }
    const QDateTime now = m_clock();
    // An overdue request gives 0 and fires on the next pass of the event loop; one three hours
    // away is cut from 10,800,000 to 600,000 ms. The cap also makes the int cast below lossless.
    const qint64 wait = std::clamp<qint64>(now.msecsTo(earliest), 0, maxTimerMs);
    m_nextCheck = now.addMSecs(wait);
    m_timer.start(int(wait));
}

void FreedesktopNotificationCenter::present(const NotificationRequest &request)
{
    // The request is captured by value, since the reply may arrive after the caller's object is
    // gone. With no capabilities it is dropped and presented() is not emitted.
    withCapabilities([this, request](const std::optional<QStringList> &capabilities) {
        if (capabilities)
            send(request, *capabilities);
    });
}

void FreedesktopNotificationCenter::send(const NotificationRequest &request, const QStringList &capabilities)
{
    // Notify's arguments are matched by D-Bus type, hence the explicit uint and int below: 0
    // replaces no earlier notification, and -1 leaves the display time to the server.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface), QStringLiteral("Notify"));
    // Worked out on the first send and then kept, even when null, so a window icon set later has
    // no effect here.
    if (!m_image)
        m_image = imageFor(QGuiApplication::windowIcon(),
                           QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
    // The icon name serves an installed copy; the pixels serve a run from the build tree.
    call << QString::fromLatin1(AppId::displayName) << uint(0) << AppId::id() << request.title
         << bodyFor(request.body, capabilities) << QStringList() << hintsFor(request, capabilities, *m_image)
         << int(-1);
    // No reply is awaited: a server that fails to show it has nothing for us to do.
    m_bus.send(call);
    emit presented(request);
}

void FreedesktopNotificationCenter::withCapabilities(std::function<void(const std::optional<QStringList> &)> then)
{
    if (m_capabilities) {
        then(m_capabilities);
        return;
    }
    // This outcome is not stored, so the next call tests the connection again.
    if (!m_bus.isConnected()) {
        then(std::nullopt);
        return;
    }
    // Callers queue up while one GetCapabilities call is under way, and a single reply serves them
    // all.
    m_waiting.append(std::move(then));
    if (m_capabilitiesAsked)
        return;
    m_capabilitiesAsked = true;

    const QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interface), QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // Cleared before the callbacks run, so that one of them can start a new query after a
        // failure.
        m_capabilitiesAsked = false;
        const QDBusPendingReply<QStringList> reply = *w;
        std::optional<QStringList> capabilities;
        if (!reply.isError()) {
            capabilities = reply.value();
            m_capabilities = capabilities; // asked again only while there is no server
        }
        // The list is emptied first: a callback that comes back to withCapabilities() then appends
        // to a fresh list, not to the one being walked. Order of arrival is kept.
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto &then : waiting)
            then(capabilities);
    });
}

bool FreedesktopNotificationCenter::applicationInFront() const
{
    // The cast fails when there is no GUI application object, and then nothing counts as in front.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::unique_ptr<UserNotificationCenter> UserNotificationCenter::createSystem(Clock clock)
{
    return std::make_unique<FreedesktopNotificationCenter>(QDBusConnection::sessionBus(), std::move(clock));
}
