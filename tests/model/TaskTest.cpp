/*
 * Covers the note model by itself, without a store: what the constructor puts into each field, how
 * raw text maps to typed values, and when a write sends signals. Optional fields are compared as
 * optionals, because no value and a stored false, zero or default text are different states. Each
 * test builds its own note, so none depends on another.
 */
#include "model/Task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A fixed moment in a named zone keeps the creation time predictable and lets a later test express
// the same instant in UTC.
const QDateTime created(QDate(2026, 6, 10), QTime(14, 30), QTimeZone("Europe/Berlin"));

// Every call builds a new note with the same content; the signal test relies on knowing these
// values to make equal writes.
std::unique_ptr<Task> plainNote()
{
    return std::make_unique<Task>(QStringLiteral("Buy stamps"), QStringLiteral("#FFE169"), std::nullopt,
                                  Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                  PaperTheme::plain, TaskStamp::none, QStringLiteral("General"), false, false,
                                  QStringList(), 0, created);
}

} // namespace

TEST(Task, InitialiserSetsEveryFieldAsANewNote)
{
    // The values chosen here mostly differ from the defaults, so a parameter that is dropped or
    // swapped shows up below.
    const QDateTime due = created.addDays(1);
    Task task(QStringLiteral("Ship it"), QStringLiteral("#A3E4FF"), due, Recurrence::weekly, TaskTag::none,
              QStringLiteral("org.example.Editor"), std::nullopt, std::nullopt, PaperTheme::graph, TaskStamp::urgent,
              QStringLiteral("Work"), true, false, QStringList(), 0, created);

    EXPECT_FALSE(task.id().isNull());
    EXPECT_EQ(task.idText(), task.idText().toUpper());
    // 36 characters are 32 hex digits plus four hyphens, so the id text carries no braces.
    // Together with the upper-case check this fixes the form other code uses as a key.
    EXPECT_EQ(task.idText().size(), 36);
    EXPECT_EQ(task.text(), QStringLiteral("Ship it"));
    EXPECT_EQ(task.colorHex(), QStringLiteral("#A3E4FF"));
    EXPECT_EQ(task.dueDate(), due);
    EXPECT_EQ(task.recurrence(), Recurrence::weekly);
    EXPECT_FALSE(task.isCompleted());
    EXPECT_EQ(task.isBurned(), std::optional<bool>(false));
    EXPECT_EQ(task.burnedAt(), std::nullopt);
    EXPECT_EQ(task.createdAt(), created);
    EXPECT_EQ(task.completedAt(), std::nullopt);
    EXPECT_EQ(task.tag(), std::optional<TaskTag>(TaskTag::none));
    EXPECT_EQ(task.pinnedBundleID(), std::optional<QString>(QStringLiteral("org.example.Editor")));
    EXPECT_EQ(task.gitRepoPath(), std::nullopt);
    EXPECT_EQ(task.gitBranch(), std::nullopt);
    EXPECT_EQ(task.paperThemeRaw(), std::optional<QString>(QStringLiteral("graph")));
    EXPECT_EQ(task.stampRaw(), std::optional<QString>(QStringLiteral("urgent")));
    EXPECT_EQ(task.isTornOff(), std::optional<bool>(false));
    EXPECT_EQ(task.boardRaw(), std::optional<QString>(QStringLiteral("Work")));
    EXPECT_EQ(task.isDaily3(), std::optional<bool>(true));
    EXPECT_EQ(task.isNorthStar(), std::optional<bool>(false));
    // An empty attachment list is stored as no value, not as an empty JSON array.
    EXPECT_EQ(task.attachmentPathsRaw(), std::nullopt);
    EXPECT_EQ(task.focusSeconds(), std::optional<qint64>(0));
    // Not a constructor parameter, and it starts with no value, unlike the burned mark, which
    // starts as false.
    EXPECT_EQ(task.isPrivate(), std::nullopt);
    EXPECT_EQ(task.revivedAt(), std::nullopt);

    // Same content, different ids: identity doesn't come from the fields.
    EXPECT_NE(plainNote()->id(), plainNote()->id());
}

TEST(Task, TrailingInitialiserParametersHaveTheirDefaults)
{
    // Stops after the four leading arguments, so everything checked below comes from the defaults.
    Task task(QStringLiteral("Call back"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
    EXPECT_EQ(task.tag(), std::optional<TaskTag>(TaskTag::none));
    EXPECT_EQ(task.paperThemeRaw(), std::optional<QString>(QStringLiteral("plain")));
    EXPECT_EQ(task.stampRaw(), std::optional<QString>(QStringLiteral("none")));
    EXPECT_EQ(task.boardRaw(), std::optional<QString>(QStringLiteral("General")));
    EXPECT_EQ(task.focusSeconds(), std::optional<qint64>(0));
    // The default creation time isn't known in advance, so only its validity can be checked.
    EXPECT_TRUE(task.createdAt().isValid());
}

TEST(Task, NonEmptyAttachmentListIsStoredAsJsonText)
{
    Task task(QStringLiteral("x"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none,
              std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, QStringLiteral("General"),
              false, false, {QStringLiteral("/a b.png"), QStringLiteral("c\"d")}, 0, created);
    // The text is compact JSON in list order: no space after the comma, the inner quote escaped,
    // slash and blank left as they are.
    EXPECT_EQ(task.attachmentPathsRaw(), std::optional<QString>(QStringLiteral(R"(["/a b.png","c\"d"])")));
}

TEST(Task, TypedAccessorsReadUnknownOrMissingRawTextAsTheDefault)
{
    auto task = plainNote();
    struct ThemeCase {
        std::optional<QString> raw;
        PaperTheme expected;
    };
    // Matching is exact and case-sensitive: Graph with a capital falls back to plain, as do empty
    // text and no value.
    const ThemeCase themes[] = {
        {std::nullopt, PaperTheme::plain},
        {QStringLiteral("Graph"), PaperTheme::plain},
        {QStringLiteral(""), PaperTheme::plain},
        {QStringLiteral("graph"), PaperTheme::graph},
        {QStringLiteral("construction"), PaperTheme::construction},
    };
    for (const ThemeCase &c : themes) {
        // The raw setter accepts text the typed getter doesn't know; the fallback happens on
        // reading, so the stored text isn't corrected.
        task->setPaperThemeRaw(c.raw);
        EXPECT_EQ(task->paperTheme(), c.expected) << qPrintable(c.raw.value_or(QStringLiteral("<none>")));
    }
    struct StampCase {
        std::optional<QString> raw;
        TaskStamp expected;
    };
    const StampCase stamps[] = {
        {std::nullopt, TaskStamp::none},
        {QStringLiteral("Urgent"), TaskStamp::none},
        {QStringLiteral("urgent"), TaskStamp::urgent},
        {QStringLiteral("approved"), TaskStamp::approved},
    };
    for (const StampCase &c : stamps) {
        task->setStampRaw(c.raw);
        EXPECT_EQ(task->stamp(), c.expected) << qPrintable(c.raw.value_or(QStringLiteral("<none>")));
    }

    task->setStamp(TaskStamp::star);
    EXPECT_EQ(task->stampRaw(), std::optional<QString>(QStringLiteral("star")));
    // Choosing none through the typed setter stores the word none and doesn't clear the field.
    task->setStamp(TaskStamp::none);
    EXPECT_EQ(task->stampRaw(), std::optional<QString>(QStringLiteral("none")));
    task->setPaperTheme(PaperTheme::lined);
    EXPECT_EQ(task->paperThemeRaw(), std::optional<QString>(QStringLiteral("lined")));

    // A board has a default for a missing value but no fixed set of names, so Ideas comes back
    // unchanged.
    task->setBoardRaw(std::nullopt);
    EXPECT_EQ(task->board(), QStringLiteral("General"));
    task->setBoardRaw(QStringLiteral("Ideas"));
    EXPECT_EQ(task->board(), QStringLiteral("Ideas"));
}

TEST(Task, EveryChangingWriteSignalsAndAnEqualWriteDoesNot)
{
    auto task = plainNote();
    // Attached after construction, so the counts cover only the writes made below.
    QSignalSpy changed(task.get(), &PersistentModel::changed);
    QSignalSpy fieldChanged(task.get(), &PersistentModel::fieldChanged);

    task->setText(QStringLiteral("Buy stamps")); // equal
    task->setDueDate(std::nullopt);              // already none
    task->setIsBurned(false);                    // equal
    // Date-times compare by instant: 14:30 in Berlin in June equals 12:30 UTC, so nothing has
    // changed.
    task->setCreatedAt(created.toUTC());         // same moment in another zone
    EXPECT_EQ(changed.count(), 0);

    task->setText(QStringLiteral("Buy more stamps"));
    task->setIsBurned(std::nullopt); // false -> no value is a change
    task->setIsPrivate(true);
    // Stops the test if the count is wrong, since the lines below index into the recorded signals.
    ASSERT_EQ(fieldChanged.count(), 3);
    // The first signal argument is the number of the changed field, and signals arrive in the
    // order of the writes.
    EXPECT_EQ(fieldChanged[0][0].toInt(), int(Task::Field::text));
    EXPECT_EQ(fieldChanged[1][0].toInt(), int(Task::Field::isBurned));
    EXPECT_EQ(fieldChanged[2][0].toInt(), int(Task::Field::isPrivate));
    // Both signals fire once per changing write; three changes are not merged into one.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(task->isBurned(), std::nullopt);
}
