/*
 * Gives a stored note typed accessors, its repeat logic and its store queries. The values live in
 * the PersistentModel base and are addressed by Field number; getters and setters translate
 * between them and optionals, enumerations and dates in the system zone. New notes are filled by
 * the public constructor, while the schema's factory makes bare ones. Crushing a note either moves
 * its due date on through nextDate or completes it, changing fields only and leaving the saving to
 * the caller. The queries repeat the same test for an open, unburned note, in which a null
 * isBurned counts as not burned.
 */
#include "model/Task.h"

#include "model/ClipboardItem.h"
#include "platform/SystemTimeZone.h"
#include "platform/store/ModelContext.h"
#include "platform/store/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using F = Task::Field;

// The number by which value() and setValue() address a field.
constexpr int idx(F field) { return int(field); }

// An invalid variant stands for null, so a stored false or 0 stays distinct from no value at all.
template <class T>
std::optional<T> optionalOf(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return v.value<T>();
}

// Goes through the moment in milliseconds, so the result is in the system zone whatever zone the
// variant's date carried.
std::optional<QDateTime> localDate(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return Task::storedDate(v.toDateTime().toMSecsSinceEpoch());
}

// The latest reminder of a due date is 09:00 of its day, at most ten hours after it.
constexpr qint64 latestReminderAfterDueMs = 36LL * 3600 * 1000;

// The reverse of optionalOf: no value becomes an invalid variant.
template <class T>
QVariant variantOf(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

} // namespace

// Built once, on the first call, and alive until the process ends, so the pointer handed out by
// storeSchemas() stays good. The fields marked true are those whose accessors deal in optionals;
// the ones marked false are read as plain values. The factory uses the Stored constructor, so
// making an object for a stored note creates no new id.
const EntitySchema &Task::entitySchema()
{
    static const EntitySchema schema{
        QStringLiteral("Task"),
        {
            {QStringLiteral("id"), FieldType::Uuid, false},
            {QStringLiteral("text"), FieldType::Text, false},
            {QStringLiteral("colorHex"), FieldType::Text, false},
            {QStringLiteral("dueDate"), FieldType::Date, true},
            {QStringLiteral("recurrence"), FieldType::Text, false},
            {QStringLiteral("isCompleted"), FieldType::Flag, false},
            {QStringLiteral("isBurned"), FieldType::Flag, true},
            {QStringLiteral("burnedAt"), FieldType::Date, true},
            {QStringLiteral("createdAt"), FieldType::Date, false},
            {QStringLiteral("completedAt"), FieldType::Date, true},
            {QStringLiteral("tag"), FieldType::Text, true},
            {QStringLiteral("pinnedBundleID"), FieldType::Text, true},
            {QStringLiteral("gitRepoPath"), FieldType::Text, true},
            {QStringLiteral("gitBranch"), FieldType::Text, true},
            {QStringLiteral("paperThemeRaw"), FieldType::Text, true},
            {QStringLiteral("stampRaw"), FieldType::Text, true},
            {QStringLiteral("isTornOff"), FieldType::Flag, true},
            {QStringLiteral("boardRaw"), FieldType::Text, true},
            {QStringLiteral("isDaily3"), FieldType::Flag, true},
            {QStringLiteral("isNorthStar"), FieldType::Flag, true},
            {QStringLiteral("attachmentPathsRaw"), FieldType::Text, true},
            {QStringLiteral("focusSeconds"), FieldType::Integer, true},
            {QStringLiteral("isPrivate"), FieldType::Flag, true},
            {QStringLiteral("revivedAt"), FieldType::Date, true},
        },
        [] { return static_cast<PersistentModel *>(new Task(Stored{})); },
    };
    return schema;
}

QList<const EntitySchema *> Task::storeSchemas() { return {&entitySchema(), &ClipboardItem::entitySchema()}; }

// Sets no field, unlike the public constructor, which would give the note a fresh id and defaults.
Task::Task(Stored) : PersistentModel(entitySchema()) {}

// Makes a new, open, unburned note with a fresh id. The creation time is the caller's `now` rather
// than a clock read here, so it agrees with whatever else the caller does at that moment.
// isPrivate and revivedAt are not written.
Task::Task(const QString &text, const QString &colorHex, std::optional<QDateTime> dueDate, Recurrence recurrence,
           std::optional<TaskTag> tag, std::optional<QString> pinnedBundleID, std::optional<QString> gitRepoPath,
           std::optional<QString> gitBranch, PaperTheme paperTheme, TaskStamp stamp, const QString &board,
           bool isDaily3, bool isNorthStar, const QStringList &attachmentPaths, qint64 focusSeconds,
           const QDateTime &now)
    : PersistentModel(entitySchema())
{
    setValue(idx(F::id), QVariant::fromValue(QUuid::createUuid()));
    setText(text);
    setColorHex(colorHex);
    setDueDate(dueDate);
    setRecurrence(recurrence);
    setIsCompleted(false);
    setIsBurned(false);
    setBurnedAt(std::nullopt);
    setCreatedAt(now);
    setCompletedAt(std::nullopt);
    setTag(tag);
    setPinnedBundleID(pinnedBundleID);
    setGitRepoPath(gitRepoPath);
    setGitBranch(gitBranch);
    setPaperThemeRaw(rawValue(paperTheme));
    setStampRaw(rawValue(stamp));
    setIsTornOff(false);
    setBoardRaw(board);
    setIsDaily3(isDaily3);
    setIsNorthStar(isNorthStar);
    // No attachments is stored as null, not as an empty array; otherwise the paths become compact
    // JSON, so a and b are stored as ["a","b"].
    if (attachmentPaths.isEmpty())
        setAttachmentPathsRaw(std::nullopt);
    else
        setAttachmentPathsRaw(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(attachmentPaths)).toJson(QJsonDocument::Compact)));
    setFocusSeconds(focusSeconds);
}

QUuid Task::id() const { return value(idx(F::id)).value<QUuid>(); }
QString Task::text() const { return value(idx(F::text)).toString(); }
void Task::setText(const QString &v) { setValue(idx(F::text), v); }
QString Task::colorHex() const { return value(idx(F::colorHex)).toString(); }
void Task::setColorHex(const QString &v) { setValue(idx(F::colorHex), v); }
std::optional<QDateTime> Task::dueDate() const { return localDate(value(idx(F::dueDate))); }
// The date is handed over in whatever zone it has; dueDate() gives the same moment back in the
// system zone.
void Task::setDueDate(const std::optional<QDateTime> &v) { setValue(idx(F::dueDate), variantOf(v)); }

// A missing or unknown text reads as none, so such a note is treated as one that does not repeat.
Recurrence Task::recurrence() const
{
    return fromRawValue<Recurrence>(optionalOf<QString>(value(idx(F::recurrence))), Recurrence::none);
}
void Task::setRecurrence(Recurrence v) { setValue(idx(F::recurrence), rawValue(v)); }

bool Task::isCompleted() const { return value(idx(F::isCompleted)).toBool(); }
void Task::setIsCompleted(bool v) { setValue(idx(F::isCompleted), v); }
std::optional<bool> Task::isBurned() const { return optionalOf<bool>(value(idx(F::isBurned))); }
void Task::setIsBurned(std::optional<bool> v) { setValue(idx(F::isBurned), variantOf(v)); }
std::optional<QDateTime> Task::burnedAt() const { return localDate(value(idx(F::burnedAt))); }
void Task::setBurnedAt(const std::optional<QDateTime> &v) { setValue(idx(F::burnedAt), variantOf(v)); }
// Without a stored date this is an invalid QDateTime, not an empty optional, so callers test
// isValid().
QDateTime Task::createdAt() const { return localDate(value(idx(F::createdAt))).value_or(QDateTime()); }
void Task::setCreatedAt(const QDateTime &v) { setValue(idx(F::createdAt), v); }
std::optional<QDateTime> Task::completedAt() const { return localDate(value(idx(F::completedAt))); }
void Task::setCompletedAt(const std::optional<QDateTime> &v) { setValue(idx(F::completedAt), variantOf(v)); }

// Keeps two cases apart: no stored tag gives no value, while a stored text that names no case
// gives TaskTag::none.
std::optional<TaskTag> Task::tag() const
{
    const std::optional<QString> raw = optionalOf<QString>(value(idx(F::tag)));
    if (!raw)
        return std::nullopt;
    return fromRawValue<TaskTag>(*raw).value_or(TaskTag::none);
}
// No value is written as null and TaskTag::none as its own text, so tag() can tell them apart
// again.
void Task::setTag(std::optional<TaskTag> v) { setValue(idx(F::tag), v ? QVariant(rawValue(*v)) : QVariant()); }

std::optional<QString> Task::pinnedBundleID() const { return optionalOf<QString>(value(idx(F::pinnedBundleID))); }
void Task::setPinnedBundleID(const std::optional<QString> &v) { setValue(idx(F::pinnedBundleID), variantOf(v)); }
std::optional<QString> Task::gitRepoPath() const { return optionalOf<QString>(value(idx(F::gitRepoPath))); }
void Task::setGitRepoPath(const std::optional<QString> &v) { setValue(idx(F::gitRepoPath), variantOf(v)); }
std::optional<QString> Task::gitBranch() const { return optionalOf<QString>(value(idx(F::gitBranch))); }
void Task::setGitBranch(const std::optional<QString> &v) { setValue(idx(F::gitBranch), variantOf(v)); }
// The raw text is returned as stored, even if it names no theme; paperTheme() is the reading that
// falls back to plain.
std::optional<QString> Task::paperThemeRaw() const { return optionalOf<QString>(value(idx(F::paperThemeRaw))); }
void Task::setPaperThemeRaw(const std::optional<QString> &v) { setValue(idx(F::paperThemeRaw), variantOf(v)); }
std::optional<QString> Task::stampRaw() const { return optionalOf<QString>(value(idx(F::stampRaw))); }
void Task::setStampRaw(const std::optional<QString> &v) { setValue(idx(F::stampRaw), variantOf(v)); }
std::optional<bool> Task::isTornOff() const { return optionalOf<bool>(value(idx(F::isTornOff))); }
void Task::setIsTornOff(std::optional<bool> v) { setValue(idx(F::isTornOff), variantOf(v)); }
std::optional<QString> Task::boardRaw() const { return optionalOf<QString>(value(idx(F::boardRaw))); }
void Task::setBoardRaw(const std::optional<QString> &v) { setValue(idx(F::boardRaw), variantOf(v)); }
std::optional<bool> Task::isDaily3() const { return optionalOf<bool>(value(idx(F::isDaily3))); }
void Task::setIsDaily3(std::optional<bool> v) { setValue(idx(F::isDaily3), variantOf(v)); }
std::optional<bool> Task::isNorthStar() const { return optionalOf<bool>(value(idx(F::isNorthStar))); }
void Task::setIsNorthStar(std::optional<bool> v) { setValue(idx(F::isNorthStar), variantOf(v)); }
std::optional<QString> Task::attachmentPathsRaw() const
{
    return optionalOf<QString>(value(idx(F::attachmentPathsRaw)));
}
void Task::setAttachmentPathsRaw(const std::optional<QString> &v)
{
    setValue(idx(F::attachmentPathsRaw), variantOf(v));
}
std::optional<qint64> Task::focusSeconds() const { return optionalOf<qint64>(value(idx(F::focusSeconds))); }
void Task::setFocusSeconds(std::optional<qint64> v) { setValue(idx(F::focusSeconds), variantOf(v)); }
std::optional<bool> Task::isPrivate() const { return optionalOf<bool>(value(idx(F::isPrivate))); }
void Task::setIsPrivate(std::optional<bool> v) { setValue(idx(F::isPrivate), variantOf(v)); }
std::optional<QDateTime> Task::revivedAt() const { return localDate(value(idx(F::revivedAt))); }
void Task::setRevivedAt(const std::optional<QDateTime> &v) { setValue(idx(F::revivedAt), variantOf(v)); }

PaperTheme Task::paperTheme() const { return fromRawValue<PaperTheme>(paperThemeRaw(), PaperTheme::plain); }
void Task::setPaperTheme(PaperTheme v) { setPaperThemeRaw(rawValue(v)); }
TaskStamp Task::stamp() const { return fromRawValue<TaskStamp>(stampRaw(), TaskStamp::none); }
void Task::setStamp(TaskStamp v) { setStampRaw(rawValue(v)); }
// A note with no stored board belongs to the default one; an empty stored text is returned as it
// is.
QString Task::board() const { return boardRaw().value_or(defaultBoard); }

// The first moment that no longer belongs to today. isSleeping and applyCrush both measure against
// it, so a note moved on by a crush is asleep at once.
QDateTime Task::startOfTomorrow(const QDateTime &now, const Calendar &calendar)
{
    return calendar.startOfTomorrow(now);
}

// Takes a single step of the rule, which may still land in the past; applyCrush repeats it. No
// value means that the start is invalid, the rule is none or the calendar could not make the step.
std::optional<QDateTime> Task::nextDate(const QDateTime &from, Recurrence recurrence, const Calendar &calendar)
{
    if (!from.isValid())
        return std::nullopt;
    QDateTime next;
    switch (recurrence) {
    case Recurrence::none:
        return std::nullopt;
    case Recurrence::daily:
        next = calendar.addDays(from, 1);
        break;
    case Recurrence::weekdays: {
        // With Saturday and Sunday as weekend, Friday steps to Saturday and is then pushed over
        // Sunday to Monday.
        next = calendar.addDays(from, 1);
        // If the calendar cannot step, the start itself is returned. Unlike the other rules this
        // one then gives a value, and applyCrush recognises it as no progress.
        if (!next.isValid())
            next = from;
        // A calendar whose every day is weekend would never let go.
        for (int skipped = 0; skipped < 7 && calendar.isWeekend(next); ++skipped) {
            const QDateTime later = calendar.addDays(next, 1);
            if (!later.isValid())
                break;
            next = later;
        }
        return next;
    }
    case Recurrence::weekly:
        next = calendar.addWeeks(from, 1);
        break;
    case Recurrence::every3Days:
        next = calendar.addDays(from, 3);
        break;
    case Recurrence::monthly:
        next = calendar.addMonths(from, 1);
        break;
    }
    if (!next.isValid())
        return std::nullopt;
    return next;
}

// The time is 09:00 of the current day even when that has passed: asked at 15:00, it gives a
// moment already behind.
QDateTime Task::defaultRepeatDueDate(const QDateTime &now, const Calendar &calendar)
{
    return calendar.todayAt(now, QTime(9, 0, 0));
}

// A repeating note sleeps while its due date lies beyond today. A daily note moved to Tuesday
// 09:00 sleeps through Monday and wakes as Tuesday starts, not at 09:00. A due date exactly at
// tomorrow's start counts as sleeping.
bool Task::isSleeping(const QDateTime &now, const Calendar &calendar) const
{
    if (recurrence() == Recurrence::none)
        return false;
    const std::optional<QDateTime> due = dueDate();
    return due && *due >= startOfTomorrow(now, calendar);
}

// Returns true when the note was moved to a later date and stays open, false when it was
// completed. Occurrences missed meanwhile are skipped: a daily note due Monday 09:00 and crushed
// on Thursday passes Tuesday, Wednesday and Thursday and lands on Friday 09:00.
bool Task::applyCrush(const QDateTime &now, const Calendar &calendar)
{
    const Recurrence rule = recurrence();
    if (rule != Recurrence::none) {
        // An undated note counts from the crush itself. A dated one counts from its due date,
        // which keeps its time of day, and crushing it early still moves it a full step: weekly,
        // due on the 8th and crushed on the 5th, it goes to the 15th.
        const QDateTime base = dueDate().value_or(now);
        const QDateTime boundary = startOfTomorrow(now, calendar);
        std::optional<QDateTime> candidate = nextDate(base, rule, calendar);
        // A step that does not move forward would repeat for ever: finish instead.
        if (candidate && *candidate <= base)
            candidate.reset();
        // Stops at the first date outside today. A step that fails or stands still drops the
        // candidate, and the note is completed below.
        while (candidate && *candidate < boundary) {
            const std::optional<QDateTime> next = nextDate(*candidate, rule, calendar);
            if (!next || *next <= *candidate)
                candidate.reset();
            else
                candidate = next;
        }
        if (candidate) {
            // completedAt is left alone here; only the finishing path below writes it.
            setDueDate(candidate);
            setIsCompleted(false);
            return true;
        }
    }
    // Reached by notes that do not repeat and by repeating ones with no usable later date.
    setIsCompleted(true);
    setCompletedAt(now);
    return false;
}

QList<Task *> Task::fetchAll(ModelContext &context, QString *error) { return context.fetchAll<Task>(error); }

// The store's key is the id as text, so the id must pass through uuidText to match.
Task *Task::fetch(ModelContext &context, const QUuid &id, QString *error)
{
    return context.fetchByKey<Task>(uuidText(id), error);
}

// Finds open, unburned notes without a due date, leaving out those created from dayStart up to but
// not including tomorrowStart.
QList<Task *> Task::fetchBurnCandidates(ModelContext &context, const QDateTime &dayStart,
                                        const QDateTime &tomorrowStart, QString *error)
{
    // Without two valid bounds there is no day to leave out, so the creation time is not looked
    // at.
    if (!dayStart.isValid() || !tomorrowStart.isValid())
        return context.fetchMatching<Task>(
            QStringLiteral(R"("isCompleted" = 0 AND ("isBurned" IS NULL OR "isBurned" = 0) AND "dueDate" IS NULL)"), {},
            error);
    // Dates are compared as milliseconds since the epoch, and the two values fill the placeholders
    // in this order.
    return context.fetchMatching<Task>(
        QStringLiteral(R"("isCompleted" = 0 AND ("isBurned" IS NULL OR "isBurned" = 0) AND "dueDate" IS NULL )"
                       R"(AND NOT ("createdAt" >= ? AND "createdAt" < ?))"),
        {dayStart.toMSecsSinceEpoch(), tomorrowStart.toMSecsSinceEpoch()}, error);
}

// Dates come out of the store in UTC; callers read wall-clock parts from them, in the
// one loaded system zone (a local-time conversion would read the zone file each time).
QDateTime Task::storedDate(qint64 msUtc)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msUtc, Qt::UTC);
    const QDateTime local = utc.toTimeZone(SystemTimeZone::current());
    // At the far ends of the range a zone's offset leaves no wall time to show: the same
    // moment in UTC, rather than an invalid date.
    return local.isValid() ? local : utc;
}

// The same test as the query in fetchWithRemindersAhead, on bare column values; change both
// together. It is a coarse one: passing means a reminder may be ahead, not that one is. At
// Wednesday 12:00 the limit is Tuesday 00:00, and a note due exactly then is out. A null
// isCompleted fails, a null isBurned passes as not burned.
bool Task::mayHaveRemindersAhead(std::optional<qint64> isCompleted, std::optional<qint64> isBurned,
                                 std::optional<qint64> dueDateMs, const QDateTime &now)
{
    return isCompleted == 0 && isBurned.value_or(0) == 0 && dueDateMs
        && *dueDateMs > now.toMSecsSinceEpoch() - latestReminderAfterDueMs;
}

// A null isTornOff does not equal 1, so notes that never had the flag set are left out.
QList<Task *> Task::fetchTornOff(ModelContext &context, QString *error)
{
    return context.fetchMatching<Task>(
        QStringLiteral(R"("isCompleted" = 0 AND ("isBurned" IS NULL OR "isBurned" = 0) AND "isTornOff" = 1)"), {},
        error);
}

// Undated notes drop out by themselves, since a comparison with NULL is never true in SQL.
QList<Task *> Task::fetchWithRemindersAhead(ModelContext &context, const QDateTime &now, QString *error)
{
    return context.fetchMatching<Task>(
        QStringLiteral(R"("isCompleted" = 0 AND ("isBurned" IS NULL OR "isBurned" = 0) AND "dueDate" > ?)"),
        {now.toMSecsSinceEpoch() - latestReminderAfterDueMs}, error);
}
