/*
 * Does day, week and month arithmetic on wall-clock time in one zone. An input date is first moved
 * into that zone by local(), then its date and time of day are changed separately, and dateTime()
 * or Qt's startOfDay() turns the result back into a moment. An invalid input yields an invalid
 * date or false, except in startOfTomorrow(), which hands back its argument. The weekend list and
 * the last computed tomorrow are cached outside the objects.
 */
#include "platform/Calendar.h"

#include "platform/SystemTimeZone.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QMutex>

namespace {

constexpr qint64 secondsPerDay = 24 * 3600;

struct SystemWeekend {
    QMutex mutex;
    QElapsedTimer age;
    QList<Qt::DayOfWeek> days;
};

// The locale's weekend costs a locale lookup; views ask for the calendar once per
// note, so it is taken afresh at most once a second.
QList<Qt::DayOfWeek> systemWeekend()
{
    static SystemWeekend cache;
    QMutexLocker lock(&cache.mutex);
    // The timer is invalid until the first call, which forces the first lookup.
    if (!cache.age.isValid() || cache.age.elapsed() >= 1000) {
        cache.days = Calendar::weekendOf(QLocale::system());
        cache.age.start();
    }
    return cache.days;
}

} // namespace

Calendar::Calendar() : m_timeZone(SystemTimeZone::current()), m_weekendDays(systemWeekend()) {}

// An invalid zone becomes UTC. The weekend list is taken as given, so with an empty one
// isWeekend() is false for every date.
Calendar::Calendar(QTimeZone timeZone, QList<Qt::DayOfWeek> weekendDays)
    : m_timeZone(timeZone.isValid() ? timeZone : QTimeZone::utc()), m_weekendDays(std::move(weekendDays))
{
}

QList<Qt::DayOfWeek> Calendar::weekendOf(const QLocale &locale)
{
    const QList<Qt::DayOfWeek> working = locale.weekdays();
    QList<Qt::DayOfWeek> weekend;
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        if (!working.contains(Qt::DayOfWeek(d)))
            weekend.append(Qt::DayOfWeek(d));
    }
    return weekend;
}

QDateTime Calendar::local(const QDateTime &dt) const { return dt.isValid() ? dt.toTimeZone(m_timeZone) : QDateTime(); }

QDateTime Calendar::dateTime(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return {};
    QDateTime dt(date, time, m_timeZone);
    // Converting back to the zone also catches a moment that is valid but was shifted to another
    // wall time.
    if (dt.isValid() && dt.toTimeZone(m_timeZone).time() == time && dt.toTimeZone(m_timeZone).date() == date)
        return dt;
    // Inside a gap: read the wall time with the offset in force before the gap,
    // which lands the same distance past the gap's end.
    const QDateTime naive(date, time, QTimeZone::utc());
    if (!naive.isValid())
        return {};
    // With 02:00 -> 03:00 and offsets +1 h, then +2 h: 02:30 minus the earlier +1 h is 01:30 UTC,
    // which reads 03:30 under the new offset.
    const int before = m_timeZone.offsetFromUtc(naive.addSecs(-secondsPerDay));
    QDateTime moved = naive.addSecs(-before).toTimeZone(m_timeZone);
    return moved.isValid() ? moved : QDateTime();
}

QDateTime Calendar::startOfDay(const QDateTime &now) const
{
    const QDateTime here = local(now);
    if (!here.isValid())
        return {};
    return here.date().startOfDay(m_timeZone);
}

QDateTime Calendar::startOfTomorrow(const QDateTime &now) const
{
    // Lists ask once per note with the same `now`; zone conversions are slow in Qt 6.4.
    thread_local QDateTime lastNow;
    thread_local QTimeZone lastZone;
    thread_local QDateTime lastResult;
    // The cache is shared by all calendars on a thread, so the zone is part of the key. A failed
    // result is not stored.
    if (now.isValid() && lastNow.isValid() && now == lastNow && lastZone == m_timeZone)
        return lastResult;

    const QDateTime here = local(now);
    const QDate tomorrow = here.isValid() ? here.date().addDays(1) : QDate();
    const QDateTime next = tomorrow.isValid() ? tomorrow.startOfDay(m_timeZone) : QDateTime();
    if (!next.isValid())
        return now;
    lastNow = now;
    lastZone = m_timeZone;
    lastResult = next;
    return next;
}

QDateTime Calendar::addDays(const QDateTime &from, int days) const
{
    const QDateTime here = local(from);
    if (!here.isValid())
        return {};
    // The time of day is kept, not the elapsed time: noon plus one day across a spring-forward
    // night of one hour is noon again, 23 hours later.
    return dateTime(here.date().addDays(days), here.time());
}

QDateTime Calendar::addWeeks(const QDateTime &from, int weeks) const { return addDays(from, weeks * 7); }

QDateTime Calendar::addMonths(const QDateTime &from, int months) const
{
    const QDateTime here = local(from);
    if (!here.isValid())
        return {};
    // QDate::addMonths clamps the day to the target month's last day.
    return dateTime(here.date().addMonths(months), here.time());
}

bool Calendar::isInSameDay(const QDateTime &a, const QDateTime &b) const
{
    if (!a.isValid() || !b.isValid())
        return false;
    // Days are compared in this zone: 23:30 UTC and 00:30 UTC an hour later are one day at UTC+2
    // (01:30 and 02:30).
    return local(a).date() == local(b).date();
}

bool Calendar::isInToday(const QDateTime &date, const QDateTime &now) const { return isInSameDay(date, now); }

bool Calendar::isWeekend(const QDateTime &date) const
{
    const QDateTime here = local(date);
    if (!here.isValid())
        return false;
    return m_weekendDays.contains(Qt::DayOfWeek(here.date().dayOfWeek()));
}

QDateTime Calendar::todayAt(const QDateTime &now, QTime time) const
{
    const QDateTime here = local(now);
    if (!here.isValid() || !time.isValid())
        return {};
    const QDate today = here.date();
    QDateTime dt(today, time, m_timeZone);
    if (dt.isValid() && dt.toTimeZone(m_timeZone).time() == time)
        return dt;
    // The wall time does not exist today: the first moment after the gap.
    const QDateTime naive(today, time, QTimeZone::utc());
    // Unlike dateTime(), this yields the end of the gap itself: 02:30 in a gap of 02:00 -> 03:00
    // gives 03:00, not 03:30. The search starts a day early because the wall time read as UTC can
    // lie after the real transition.
    const QTimeZone::OffsetData transition = m_timeZone.nextTransition(naive.addSecs(-secondsPerDay));
    if (transition.atUtc.isValid() && local(transition.atUtc).date() == today)
        return transition.atUtc.toTimeZone(m_timeZone);
    return dateTime(today, time);
}
