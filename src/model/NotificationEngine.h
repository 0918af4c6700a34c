#pragma once

#include "platform/AppId.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/UserNotificationCenter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ModelContext;
class Task;

// Turns a note's due date into up to three local reminders and removes them again.
// Reminder identifiers are the note's stored id text (its upper-case UUID) followed by
// "-day", "-early", "-due" or "-morning", so notes whose ids are no UUID never share one. Holds no state of its own: the pending requests of the centre
// are the state, rebuilt completely at every launch.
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
    // Adds each request while the engine stays active.
    void add(const QList<NotificationRequest> &requests);
    bool active() const { return m_center && !m_bundleIdentifier.isEmpty(); }

    UserNotificationCenter *m_center;
    Clock m_clock;
    QString m_bundleIdentifier;
    CalendarProvider m_calendar;
};
