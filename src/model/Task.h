#pragma once

#include "model/PaperTheme.h"
#include "model/Recurrence.h"
#include "model/TaskStamp.h"
#include "model/TaskTag.h"
#include "platform/Calendar.h"
#include "platform/store/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class ModelContext;

// One sticky note, the one stored record. Fields are kept in the store's
// column order; optional fields are std::optional (no value is NULL, distinct
// from false and 0). Every write that changes a field emits fieldChanged(int)
// with the Field index and changed(). Dates read back in local time. Notes
// are owned by their ModelContext.
class Task : public PersistentModel {
    Q_OBJECT
public:
    enum class Field : int {
        id,
        text,
        colorHex,
        dueDate,
        recurrence,
        isCompleted,
        isBurned,
        burnedAt,
        createdAt,
        completedAt,
        tag,
        pinnedBundleID,
        gitRepoPath,
        gitBranch,
        paperThemeRaw,
        stampRaw,
        isTornOff,
        boardRaw,
        isDaily3,
        isNorthStar,
        attachmentPathsRaw,
        focusSeconds,
        isPrivate,
        revivedAt,
    };

    static const EntitySchema &entitySchema();
    // The store's schema: the note and the clipboard item, in this order.
    static QList<const EntitySchema *> storeSchemas();
    static inline const QString defaultBoard = QStringLiteral("General");

    // The designated initialiser: a new open note with a fresh id, created at `now`.
    Task(const QString &text, const QString &colorHex, std::optional<QDateTime> dueDate, Recurrence recurrence,
         std::optional<TaskTag> tag = TaskTag::none, std::optional<QString> pinnedBundleID = std::nullopt,
         std::optional<QString> gitRepoPath = std::nullopt, std::optional<QString> gitBranch = std::nullopt,
         PaperTheme paperTheme = PaperTheme::plain, TaskStamp stamp = TaskStamp::none,
         const QString &board = defaultBoard, bool isDaily3 = false, bool isNorthStar = false,
         const QStringList &attachmentPaths = {}, qint64 focusSeconds = 0,
         const QDateTime &now = QDateTime::currentDateTime());

    // Stored fields.
    QUuid id() const;
    QString idText() const { return key(); } // upper-case, 36 characters
    QString text() const;
    void setText(const QString &text);
    QString colorHex() const;
    void setColorHex(const QString &colorHex);
    std::optional<QDateTime> dueDate() const;
    void setDueDate(const std::optional<QDateTime> &dueDate);
    Recurrence recurrence() const; // a text that names no case reads as none
    void setRecurrence(Recurrence recurrence);
    bool isCompleted() const;
    void setIsCompleted(bool isCompleted);
    std::optional<bool> isBurned() const;
    void setIsBurned(std::optional<bool> isBurned);
    std::optional<QDateTime> burnedAt() const;
    void setBurnedAt(const std::optional<QDateTime> &burnedAt);
    QDateTime createdAt() const;
    void setCreatedAt(const QDateTime &createdAt);
    std::optional<QDateTime> completedAt() const;
    void setCompletedAt(const std::optional<QDateTime> &completedAt);
    std::optional<TaskTag> tag() const; // a stored text that names no case reads as none
    void setTag(std::optional<TaskTag> tag);
    std::optional<QString> pinnedBundleID() const;
    void setPinnedBundleID(const std::optional<QString> &bundleID);
    std::optional<QString> gitRepoPath() const;
    void setGitRepoPath(const std::optional<QString> &path);
    std::optional<QString> gitBranch() const;
    void setGitBranch(const std::optional<QString> &branch);
    std::optional<QString> paperThemeRaw() const;
    void setPaperThemeRaw(const std::optional<QString> &raw);
    std::optional<QString> stampRaw() const;
    void setStampRaw(const std::optional<QString> &raw);
    std::optional<bool> isTornOff() const;
    void setIsTornOff(std::optional<bool> isTornOff);
    std::optional<QString> boardRaw() const;
    void setBoardRaw(const std::optional<QString> &board);
    std::optional<bool> isDaily3() const;
    void setIsDaily3(std::optional<bool> isDaily3);
    std::optional<bool> isNorthStar() const;
    void setIsNorthStar(std::optional<bool> isNorthStar);
    std::optional<QString> attachmentPathsRaw() const;
    void setAttachmentPathsRaw(const std::optional<QString> &raw);
    std::optional<qint64> focusSeconds() const;
    void setFocusSeconds(std::optional<qint64> seconds);
    std::optional<bool> isPrivate() const;
    void setIsPrivate(std::optional<bool> isPrivate);
    // When the board last revived the note from ashes (the nightly burn skips a note revived today).
    std::optional<QDateTime> revivedAt() const;
    void setRevivedAt(const std::optional<QDateTime> &revivedAt);

    // Typed views of the raw fields.
    PaperTheme paperTheme() const; // absent or unknown: plain
    void setPaperTheme(PaperTheme theme);
    TaskStamp stamp() const;        // absent or unknown: none
    void setStamp(TaskStamp stamp); // none is stored as the text "none"
    QString board() const;          // absent: "General"

    // Repeat arithmetic, in the given calendar (the user's current one by default).
    static QDateTime startOfTomorrow(const QDateTime &now, const Calendar &calendar = Calendar::current());
    static std::optional<QDateTime> nextDate(const QDateTime &from, Recurrence recurrence,
                                             const Calendar &calendar = Calendar::current());
    // 09:00:00 of the day of `now`, even when passed: the due date of a repeating note written without one.
    static QDateTime defaultRepeatDueDate(const QDateTime &now, const Calendar &calendar = Calendar::current());

    // A repeating note with a due date on a later day than `now`.
    bool isSleeping(const QDateTime &now, const Calendar &calendar = Calendar::current()) const;
    // Finishes the note, or moves a repeating note to its first occurrence from
    // tomorrow on; true when the repeat advanced. Changes fields only.
    bool applyCrush(const QDateTime &now, const Calendar &calendar = Calendar::current());

    // Fetches of the note type.
    static QList<Task *> fetchAll(ModelContext &context, QString *error = nullptr);
    static Task *fetch(ModelContext &context, const QUuid &id, QString *error = nullptr);
    // A superset of the notes the nightly burn may burn when today runs from `dayStart`
    // to `tomorrowStart`: open, not burned, undated, not created in that span.
    static QList<Task *> fetchBurnCandidates(ModelContext &context, const QDateTime &dayStart,
                                             const QDateTime &tomorrowStart, QString *error = nullptr);
    // A superset of the notes that can have a reminder still to come at `now`: open, not
    // burned, due no earlier than a day and a half before `now`.
    static QList<Task *> fetchWithRemindersAhead(ModelContext &context, const QDateTime &now, QString *error = nullptr);
    // A superset of the notes that may go back on the desktop at launch: open, not burned,
    // torn off.
    static QList<Task *> fetchTornOff(ModelContext &context, QString *error = nullptr);
    // The test that query makes, on a note's stored fields (dates in ms UTC).
    static bool mayHaveRemindersAhead(std::optional<qint64> isCompleted, std::optional<qint64> isBurned,
                                      std::optional<qint64> dueDateMs, const QDateTime &now);
    // A stored date (ms UTC) as the date fields read it back: in local time.
    static QDateTime storedDate(qint64 msUtc);

private:
    struct Stored {};
    explicit Task(Stored);
};
