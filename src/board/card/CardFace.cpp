/*
 * Turns a task and an instant into the plain values that the card painter draws. The state() for a
 * task starts from the one for plain fields, then adds focus, burn and due date. The same `now`
 * and calendar go into each time rule, so the badges of one state agree on what today is.
 */
#include "board/card/CardFace.h"

#include "look/MonthDayText.h"
#include "model/ColorHex.h"
#include "model/Task.h"
#include "model/Theme.h"

#include <QHash>
#include <QMetaType>

#include <cmath>

double CardFace::naturalAngle(const QUuid &id)
{
    // Unsigned, so there is no |h| to overflow; seed 0 keeps it stable even across launches.
    const size_t h = qHash(id, size_t(0));
    // The remainder 0 to 8 gives nine tilts from -1.6 to 1.6 degrees; 4 stands straight and 8
    // gives 1.6.
    return (double(h % 9) - 4.0) * 0.4;
}

double CardFace::hoursUntilMidnight(const QDateTime &now, const Calendar &calendar)
{
    const QDateTime local = calendar.local(now);
    const QDateTime end = calendar.dateTime(local.date(), QTime(23, 59, 59));
    // 24 lies above the 7-hour limit of isSmoldering, so an unresolved day end shows no warning.
    if (!end.isValid())
        return 24;
    const double hours = double(now.msecsTo(end)) / 1000.0 / 3600.0;
    // During the last second of the day, after 23:59:59.000, the difference is negative and
    // becomes 0.
    return hours < 0 ? 0 : hours;
}

bool CardFace::dailyBurnOn(const QVariant &dailyBurn)
{
    // An unset value or one of another type, such as the text "false", counts as on.
    return !(dailyBurn.typeId() == QMetaType::Bool && !dailyBurn.toBool());
}

bool CardFace::isSmoldering(bool dailyBurnOn, bool hasDueDate, Recurrence recurrence, double hoursUntilMidnight,
                            bool isCompleted, std::optional<bool> isBurned)
{
    // The limit includes 7 exactly. An empty isBurned differs from true and so counts as not
    // burned.
    return dailyBurnOn && !hasDueDate && recurrence == Recurrence::none && hoursUntilMidnight <= 7 && !isCompleted
        && isBurned != true;
}

// 6.2 hours show as 7, and the badge reaches 0 only when no time is left.
int CardFace::burnHours(double hoursUntilMidnight) { return int(std::ceil(hoursUntilMidnight)); }

bool CardFace::isOverdue(const QDateTime &due, Recurrence recurrence, const QDateTime &now, const Calendar &calendar)
{
    // A repeating note due today at 9:00 is not overdue at 15:00, while a single one is; the
    // repeating one turns overdue when the next day starts.
    if (recurrence != Recurrence::none)
        return due < calendar.startOfDay(now);
    return due < now;
}

QString CardFace::dueLabel(const QDateTime &due, const QDateTime &now, const QLocale &locale, const Calendar &calendar)
{
    const QDate day = calendar.local(due).date();
    const QDate today = calendar.local(now).date();
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(1))
        return QStringLiteral("Tomorrow");
    return MonthDayText::text(day, locale);
}

QString CardFace::nextColor(const QString &colorHex)
{
    const QStringList &palette = notePalette();
    const qsizetype found = palette.indexOf(colorHex);
    // An unknown colour is taken as index 0 and so moves on to the second colour; the last one
    // wraps round to the first.
    const qsizetype i = found < 0 ? 0 : found;
    return palette.at((i + 1) % palette.size());
}

QString CardFace::focusTitle(bool isDaily3)
{
    return isDaily3 ? QStringLiteral("Remove from Focus") : QStringLiteral("Commit to Focus");
}

CardFace::State CardFace::state(const QUuid &id, const QString &text, const QString &colorHex, PaperTheme theme,
                                TaskStamp stamp)
{
    State s;
    s.id = id;
    s.text = text;
    s.colorHex = colorHex;
    s.paper = colorFromHex(colorHex);
    s.ink = inkOnPaper(colorHex);
    s.theme = theme;
    s.stamp = stamp;
    s.angle = naturalAngle(id);
    return s;
}

CardFace::State CardFace::state(const Task &task, const QDateTime &now, const QVariant &dailyBurn,
                                const QLocale &locale, const Calendar &calendar)
{
    State s = state(task.id(), task.text(), task.colorHex(), task.paperTheme(), task.stamp());
    s.focus = task.isDaily3().value_or(false);
    const double hours = hoursUntilMidnight(now, calendar);
    const auto due = task.dueDate();
    s.smoldering = isSmoldering(dailyBurnOn(dailyBurn), due.has_value(), task.recurrence(), hours, task.isCompleted(),
                                task.isBurned());
    // Set even when the note does not smolder; the painter reads it only together with
    // `smoldering`.
    s.burnHours = burnHours(hours);
    if (due) {
        s.dueLabel = dueLabel(*due, now, locale, calendar);
        s.overdue = isOverdue(*due, task.recurrence(), now, calendar);
    }
    s.repeats = task.recurrence() != Recurrence::none;
    return s;
}
