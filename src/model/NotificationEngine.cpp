/*
 * Works out when a note's reminders fire and hands them to the notification center.
 * rescheduleAllNotes() arms everything at once; armAhead() instead keeps a note source and arms
 * one stretch of time after another, with a timer leading through keepAhead() and armUntil() to
 * the next. Both ways, and schedule() for a single note, take their requests from remindersFor()
 * and pass them through add(), which holds them to the stretch ending at m_horizonEnd. An invalid
 * m_horizonEnd means no limit, so dropSource() has to clear it before a full rebuild.
 */
#include "model/NotificationEngine.h"

#include "model/Task.h"
#include "model/TextPreview.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// Not owned, and the destructor leaves it alone: setShared(nullptr) must come before an installed
// engine is destroyed. shared() then falls back to an engine without a center.
NotificationEngine *installedEngine = nullptr;

// A reminder's identifier is the note's key plus one of these, so cancel() can name them all
// without knowing which were armed. A new suffix must also join suffixes().
const QString daySuffix = QStringLiteral("-day");
const QString earlySuffix = QStringLiteral("-early");
const QString dueSuffix = QStringLiteral("-due");
const QString morningSuffix = QStringLiteral("-morning");

// The trigger carries year, month, day, hour and minute only: it fires at the start
// of its minute in local wall-clock time.
QDateTime minuteOf(const QDateTime &moment, const Calendar &calendar)
{
    const QDateTime local = calendar.local(moment);
    return calendar.dateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
}

// `a` then `b` in a string of exactly their length (an append would leave room to grow).
QString joined(const QString &a, const QString &b)
{
    QString out(a.size() + b.size(), Qt::Uninitialized);
    std::copy(a.cbegin(), a.cend(), out.begin());
    std::copy(b.cbegin(), b.cend(), out.begin() + a.size());
    return out;
}

} // namespace

const QStringList &NotificationEngine::suffixes()
{
    static const QStringList all{daySuffix, earlySuffix, dueSuffix, morningSuffix};
    return all;
}

// An empty clock or calendar provider is replaced by the system's. The calendar is asked for again
// at each scheduling pass rather than kept, so a later pass can see changed settings.
NotificationEngine::NotificationEngine(UserNotificationCenter *center, Clock clock, QString bundleIdentifier,
                                       CalendarProvider calendar)
    : m_center(center), m_clock(clock ? std::move(clock) : systemClock()),
      m_bundleIdentifier(std::move(bundleIdentifier)),
      m_calendar(calendar ? std::move(calendar) : CalendarProvider([] { return Calendar::current(); }))
{
}

NotificationEngine::~NotificationEngine() { dropSource(); }

NotificationEngine &NotificationEngine::shared()
{
    if (installedEngine)
        return *installedEngine;
    static NotificationEngine inert(nullptr);
    return inert;
}

void NotificationEngine::setShared(NotificationEngine *engine) { installedEngine = engine; }

QStringList NotificationEngine::identifiers(const QString &taskKey)
{
    QStringList ids;
    for (const QString &suffix : suffixes())
        ids.append(taskKey + suffix);
    return ids;
}

void NotificationEngine::becomeDelegate()
{
    if (active())
        m_center->setDelegate(this);
}

void NotificationEngine::requestAuthorization()
{
    if (active())
        m_center->requestAuthorization();
}

void NotificationEngine::cancel(const QString &taskKey)
{
    if (active())
        m_center->removePending(identifiers(taskKey));
}

void NotificationEngine::schedule(const Task &task)
{
    if (!active())
        return;
    // All four identifiers go first, since the new date may need fewer: a note changed from 15:00
    // to date-only gets "-day", and its old "-early" and "-due" would otherwise stay pending.
    cancel(task.idText());
    const QDateTime now = m_clock();
    // Later passes of armUntil() judge the note by this moment instead of m_rebuiltAt. It is of
    // use only while a source is set.
    if (m_source)
        m_scheduledAt.insert(task.idText(), now);
    add(remindersFor(task.idText(), task.text(), task.dueDate(), task.isCompleted(), task.isBurned().value_or(false),
                     now, m_calendar(), Titles::current()));
}

void NotificationEngine::add(const QList<NotificationRequest> &requests, const QDateTime &from)
{
    for (const NotificationRequest &request : requests) {
        if (!active())
            return;
        // The stretch excludes its start and includes its end, so a reminder exactly on the border
        // of two passes is armed once. What lies beyond the end is left to a later pass.
        // schedule() gives no `from` and so has no lower bound.
        if (m_horizonEnd.isValid() && (request.fireDate > m_horizonEnd || (from.isValid() && request.fireDate <= from)))
            continue;
        m_center->add(request);
    }
}

void NotificationEngine::armAhead(NoteSource source, Timers &timers)
{
    dropSource();
    if (!active() || !source)
        return;
    m_source = std::move(source);
    m_timers = &timers;
    m_center->removeAllPending();
    // Stays fixed while this source is in use: it is the "now" for notes that schedule() has not
    // touched since.
    m_rebuiltAt = m_clock();
    armUntil(m_rebuiltAt.addMSecs(horizonMs));
}

void NotificationEngine::keepAhead()
{
    if (!m_source || !active())
        return;
    const QDateTime now = m_clock();
    // An end already passed gives a negative distance and is extended too. Calling this early is
    // harmless: it only sets the timer anew.
    if (!m_horizonEnd.isValid() || now.msecsTo(m_horizonEnd) <= extendBeforeEndMs)
        armUntil(now.addMSecs(horizonMs));
    else
        checkLater();
}

void NotificationEngine::armUntil(const QDateTime &until)
{
    // What an earlier pass armed is left as it is: only what lies beyond its end is added.
    const QDateTime from = m_horizonEnd;
    QString error;
    const QList<Note> notes = m_source(from.isValid() ? from : m_rebuiltAt, until, &error);
    // On a failed read the end stays where it was, so the next check asks for the same stretch
    // again and no reminder in it is skipped.
    if (error.isEmpty()) {
        // Moved before the loop because add() takes it as the upper bound; with the old end still
        // in place, every new request would be dropped.
        m_horizonEnd = until;
        const Calendar calendar = m_calendar();
        const Titles titles = Titles::current();
        for (const Note &note : notes) {
            // The time of scheduling decides about the morning reminder, not the time of this
            // pass. A note set on Monday for Friday 18:00 keeps its 09:00 reminder even if this
            // pass runs on Friday at 07:00; one set that Friday at 07:00 gets none.
            const QDateTime madeAt = m_scheduledAt.value(note.key, m_rebuiltAt);
            add(remindersFor(note.key, note.text, note.dueDate, false, false, madeAt, calendar, titles), from);
        }
    }
    checkLater();
}

void NotificationEngine::checkLater()
{
    if (m_check)
        m_check->cancel();
    if (!m_timers)
        return;
    // Checked at least hourly: a timer does not count the time the machine slept. At least a
    // minute apart, so a store that cannot be read is not asked in a loop.
    constexpr qint64 soonestMs = 60 * 1000, latestMs = 3600 * 1000;
    // Time left until the end comes within the extension margin: ten minutes left waits ten
    // minutes, three hours waits one, and zero or less, or no end yet, waits one minute.
    const qint64 wait = m_horizonEnd.isValid() ? m_clock().msecsTo(m_horizonEnd) - extendBeforeEndMs : 0;
    m_check = m_timers->after(int(std::clamp(wait, soonestMs, latestMs)), [this] { keepAhead(); });
}

// The timer's callback holds `this`, so it is cancelled here, also on destruction.
void NotificationEngine::dropSource()
{
    if (m_check)
        m_check->cancel();
    m_check.reset();
    m_source = {};
    m_timers = nullptr;
    m_horizonEnd = {};
    m_scheduledAt.clear();
}

void NotificationEngine::rescheduleAll(const QList<Task *> &tasks)
{
    QList<Note> notes;
    for (const Task *task : tasks) {
        if (task && task->dueDate() && !task->isCompleted() && !task->isBurned().value_or(false))
            notes.append(Note{task->idText(), task->text(), *task->dueDate()});
    }
    rescheduleAllNotes(notes);
}

namespace {

QList<NotificationEngine::Note> notesDue(ModelContext &context, const QDateTime &now, qint64 dueUpToMs, QString *error)
{
    using F = Task::Field;
    QList<NotificationEngine::Note> notes;
    const bool read = context.visitRows(
        Task::entitySchema(), {int(F::isCompleted), int(F::isBurned), int(F::dueDate), int(F::text)},
        [&](const RowFields &row) {
            // The numbers are places in the field list above: 0 completed, 1 burned, 2 due date, 3
            // text. The text is read only for notes that pass the test, which must reject a
            // missing date before `*due` is used.
            const std::optional<qint64> due = row.number(2);
            if (Task::mayHaveRemindersAhead(row.number(0), row.number(1), due, now) && *due <= dueUpToMs)
                notes.append({row.key().toString(), row.text(3).value_or(QString()), Task::storedDate(*due)});
        },
        error);
    // Notes collected before a failure are dropped, so a partial list is never taken for the
    // whole.
    return read ? notes : QList<NotificationEngine::Note>();
}

} // namespace

QList<NotificationEngine::Note> NotificationEngine::notesWithRemindersAhead(ModelContext &context, const QDateTime &now,
                                                                            QString *error)
{
    return notesDue(context, now, std::numeric_limits<qint64>::max(), error);
}

QList<NotificationEngine::Note> NotificationEngine::notesWithRemindersBetween(ModelContext &context,
                                                                              const QDateTime &from,
                                                                              const QDateTime &until, QString *error)
{
    // Reminders come before the due date, so the limit on due dates reaches past `until`: a note
    // due at 18:00 has to be found when the stretch ends at 10:00, for its 09:00 reminder.
    return notesDue(context, from, until.toMSecsSinceEpoch() + earliestReminderBeforeDueMs, error);
}

void NotificationEngine::rescheduleAllNotes(const QList<Note> &notes)
{
    // Comes before the active() check, so stretch-wise arming ends even when nothing can be sent.
    dropSource();
    if (!active())
        return;
    m_center->removeAllPending();
    const QDateTime now = m_clock();
    const Calendar calendar = m_calendar();
    const Titles titles = Titles::current();
    // Nothing is pending any more: each note is armed without a cancel first.
    for (const Note &note : notes)
        add(remindersFor(note.key, note.text, note.dueDate, false, false, now, calendar, titles));
}

PresentationOptions NotificationEngine::willPresent(const NotificationRequest &)
{
    PresentationOptions options;
    options.banner = true;
    options.sound = true;
    return options;
}

QList<NotificationRequest> NotificationEngine::remindersFor(const QString &taskKey, const QString &text,
                                                            const std::optional<QDateTime> &dueDate, bool isCompleted,
                                                            bool isBurned, const QDateTime &now,
                                                            const Calendar &calendar)
{
    return remindersFor(taskKey, text, dueDate, isCompleted, isBurned, now, calendar, Titles::current());
}

NotificationEngine::Titles NotificationEngine::Titles::current()
{
    return {QCoreApplication::translate("NotificationEngine", "Due today"),
            QCoreApplication::translate("NotificationEngine", "Due in 15 minutes"),
            QCoreApplication::translate("NotificationEngine", "Due now"),
            QCoreApplication::translate("NotificationEngine", "Deadline today")};
}

QList<NotificationRequest> NotificationEngine::remindersFor(const QString &taskKey, const QString &text,
                                                            const std::optional<QDateTime> &dueDate, bool isCompleted,
                                                            bool isBurned, const QDateTime &now,
                                                            const Calendar &calendar, const Titles &titles)
{
    QList<NotificationRequest> requests;
    // An empty list for a finished, burned or undated note means that schedule() only cancels what
    // was pending.
    if (!dueDate || !dueDate->isValid() || isCompleted || isBurned)
        return requests;

    const QString &base = taskKey;
    // A notification shows a few lines; a long note is not sent whole over the bus.
    const QString body = TextPreview::head(text, 8, 1000);
    auto add = [&](const QString &suffix, const QString &title, const QDateTime &fireDate) {
        // Built at its exact length: thousands of them stay pending.
        requests.append(NotificationRequest{joined(base, suffix), title, body, fireDate, true});
    };

    const QDateTime due = *dueDate;
    const QDateTime localDue = calendar.local(due);
    const QDateTime nineOnDueDay = calendar.dateTime(localDue.date(), QTime(9, 0));

    // Midnight stands for "no time given"; seconds are ignored, so 00:00:30 counts as well.
    if (localDue.time().hour() == 0 && localDue.time().minute() == 0) {
        // Date-only: one reminder at 09:00 of the due day.
        if (nineOnDueDay.isValid() && nineOnDueDay > now)
            add(daySuffix, titles.dueToday, nineOnDueDay);
        return requests;
    }

    // Fifteen minutes back may cross into the day before: due at 00:10, it fires at 23:55.
    const QDateTime early = due.addSecs(-900);
    // The exact moment is compared, before minuteOf() drops the seconds.
    if (early > now)
        add(earlySuffix, titles.dueSoon, minuteOf(early, calendar));
    if (due > now)
        add(dueSuffix, titles.dueNow, minuteOf(due, calendar));
    // A note due on the current day gets no morning reminder, even before 09:00: at 07:00, one due
    // at 18:00 gets just 17:45 and 18:00.
    if (calendar.isInToday(due, now))
        return requests;
    if (nineOnDueDay.isValid() && nineOnDueDay > now)
        add(morningSuffix, titles.deadlineToday, nineOnDueDay);
    return requests;
}
