#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

// Calendar arithmetic on wall-clock time in one time zone, with the locale's
// weekend. Every helper takes `now` (or the date to work on) explicitly; a
// default-constructed Calendar is the user's current one, taken afresh.
//
// Wall times that fall into a daylight-saving gap move forward (Qt 6.4 gives an
// invalid QDateTime for them). Results are in the calendar's time zone; an
// invalid QDateTime means "the calendar cannot produce that date".
class Calendar {
public:
    // The system's time zone and the system locale's weekend.
    Calendar();
    Calendar(QTimeZone timeZone, QList<Qt::DayOfWeek> weekendDays);

    // The user's current calendar; cheap enough to take at each use.
    static Calendar current() { return Calendar(); }
    // The weekend of a locale: the days it does not list as working days.
    static QList<Qt::DayOfWeek> weekendOf(const QLocale &locale);

    const QTimeZone &timeZone() const { return m_timeZone; }
    const QList<Qt::DayOfWeek> &weekendDays() const { return m_weekendDays; }

    // `dt` seen in this calendar's time zone.
    QDateTime local(const QDateTime &dt) const;
    // The wall time `date` `time` in this zone; a time inside a gap moves forward
    // by the gap's length (02:30 on a spring-forward night of 02:00 -> 03:00 gives 03:30).
    QDateTime dateTime(QDate date, QTime time) const;

    QDateTime startOfDay(const QDateTime &now) const;
    // The start of the day after `now`; `now` itself when that cannot be produced.
    QDateTime startOfTomorrow(const QDateTime &now) const;

    // Keep the wall-clock time of day; addMonths clamps to the month's last day.
    QDateTime addDays(const QDateTime &from, int days) const;
    QDateTime addWeeks(const QDateTime &from, int weeks) const;
    QDateTime addMonths(const QDateTime &from, int months) const;

    bool isInToday(const QDateTime &date, const QDateTime &now) const;
    bool isInSameDay(const QDateTime &a, const QDateTime &b) const;
    bool isWeekend(const QDateTime &date) const;

    // The first moment of the current day (of `now`) whose wall time is `time`,
    // even when it has passed; inside a gap, the first moment after it.
    QDateTime todayAt(const QDateTime &now, QTime time) const;

private:
    QTimeZone m_timeZone;
    QList<Qt::DayOfWeek> m_weekendDays;
};
