#pragma once

#include "platform/AppId.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platform/UserNotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ModelContext;
class Task;

// Turns a note's due date into up to three local reminders and removes them again.
// Reminder identifiers are the note's stored id text (its upper-case UUID) followed by
// "-day", "-early", "-due" or "-morning", so notes whose ids are no UUID never share one.
// The pending requests of the centre are the state, rebuilt at every launch. Armed from a
// note source (armAhead), the centre holds only the reminders of the next stretch of time
// and the rest are armed as time brings them inside, so a store of many dated notes costs
// what the coming days hold.
class NotificationEngine : public UserNotificationCenterDelegate {
public:
    // The four suffixes, in the order cancel(for:) removes them.
    static const QStringList &suffixes();

    using CalendarProvider = std::function<Calendar()>;

    // `center` is not owned and may be null (every call is then a no-op); an empty
    // `bundleIdentifier` makes every call a no-op as well. `calendar` defaults to the
    // user's current calendar, taken afresh at each use.
    NotificationEngine(UserNotificationCenter *center, Clock clock = systemClock(),
                       QString bundleIdentifier = AppId::id(), CalendarProvider calendar = {});
    ~NotificationEngine() override;
    NotificationEngine(const NotificationEngine &) = delete;
    NotificationEngine &operator=(const NotificationEngine &) = delete;

    // The process-wide engine. The application installs its own at launch; until then a
    // centre-less engine that does nothing.
    static NotificationEngine &shared();
    static void setShared(NotificationEngine *engine);

    // Makes this engine the centre's delegate, so reminders also show while the
    // application is in front.
    void becomeDelegate();
    // Asks the centre for alert, sound and badge permission; the answer is not looked at.
    void requestAuthorization();
    // Replaces the note's reminders by those its current fields call for.
    void schedule(const Task &task);
    // Removes the note's four pending reminders.
    void cancel(const QString &taskKey); // the stored id text
    // Removes every pending reminder, then schedules each note that is neither completed
    // nor burned, in list order.
    void rescheduleAll(const QList<Task *> &tasks);

    // What the reminders of an open, unburned note are made of.
    struct Note {
        QString key; // the stored id text
        QString text;
        QDateTime dueDate;
    };
    // The notes of `context` that can have a reminder still to come at `now`, in the order
    // fetchWithRemindersAhead gives them, read from their stored fields without making
    // an object for a note. Empty, with `error` set, when the store fails.
    static QList<Note> notesWithRemindersAhead(ModelContext &context, const QDateTime &now, QString *error = nullptr);
    // Removes every pending reminder, then arms each note's, in list order.
    void rescheduleAllNotes(const QList<Note> &notes);

    // The stretch of time armed ahead by armAhead, and how long before its end it is pushed on.
    static constexpr qint64 horizonMs = 48LL * 3600 * 1000;
    static constexpr qint64 extendBeforeEndMs = horizonMs / 2;
    // A reminder fires at most this long before its due moment (09:00 of a day due late that
    // day), with room for a change of offset.
    static constexpr qint64 earliestReminderBeforeDueMs = 26LL * 3600 * 1000;
    // The notes that may have a reminder firing after `from` and up to `until`, each with
    // its fields now. Empty, with `error` set, when the store fails.
    using NoteSource = std::function<QList<Note>(const QDateTime &from, const QDateTime &until, QString *error)>;
    // notesWithRemindersAhead at `from`, narrowed to the notes whose reminders may fire up to `until`.
    static QList<Note> notesWithRemindersBetween(ModelContext &context, const QDateTime &from, const QDateTime &until,
                                                 QString *error = nullptr);
    // Removes every pending reminder, then arms those firing within the horizon from `source`;
    // later ones are armed from it as time brings them inside (a check on `timers`, and
    // keepAhead()), with the fields the note has then and the time of this rebuild (or of
    // the note's last schedule) as the moment they were made at, as if armed now.
    void armAhead(NoteSource source, Timers &timers);
    // Arms what time has brought inside the horizon; call after a wake or a change of day.
    void keepAhead();
    // The end of the stretch armed so far; null when not armed from a source.
    QDateTime horizonEnd() const { return m_horizonEnd; }

    // Foreground notifications show as a banner with sound.
    PresentationOptions willPresent(const NotificationRequest &request) override;

    // The requests a note with these fields gets at `now`. Fire dates are wall-clock
    // times of `calendar` at minute precision.
    static QList<NotificationRequest> remindersFor(const QString &taskKey, const QString &text,
                                                   const std::optional<QDateTime> &dueDate, bool isCompleted,
                                                   bool isBurned, const QDateTime &now,
                                                   const Calendar &calendar = Calendar::current());
    static QStringList identifiers(const QString &taskKey);

private:
    // The reminders' titles in the current language; taken once for a pass over many
    // notes, so their reminders share one copy of each.
    struct Titles {
        QString dueToday, dueSoon, dueNow, deadlineToday;
        static Titles current();
    };
    static QList<NotificationRequest> remindersFor(const QString &taskKey, const QString &text,
                                                   const std::optional<QDateTime> &dueDate, bool isCompleted,
                                                   bool isBurned, const QDateTime &now, const Calendar &calendar,
                                                   const Titles &titles);
    // Adds each request while the engine stays active; with a horizon, only those firing
    // after `from` (when valid) and up to its end.
    void add(const QList<NotificationRequest> &requests, const QDateTime &from = QDateTime());
    void armUntil(const QDateTime &until);
    void checkLater();
    void dropSource();
    bool active() const { return m_center && !m_bundleIdentifier.isEmpty(); }

    UserNotificationCenter *m_center;
    Clock m_clock;
    QString m_bundleIdentifier;
    CalendarProvider m_calendar;
    NoteSource m_source;
    Timers *m_timers = nullptr;
    std::shared_ptr<Timers::Work> m_check;
    QDateTime m_horizonEnd;
    QDateTime m_rebuiltAt;
    // Notes armed by schedule() since the rebuild, and when: their later reminders are made
    // at that moment, as a pass over every note would have made them then.
    QHash<QString, QDateTime> m_scheduledAt;
};
