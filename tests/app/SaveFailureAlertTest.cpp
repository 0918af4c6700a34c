/*
 * Checks when a failed save becomes a user notification: once per run of failures, and only while
 * the board is hidden. A database trigger refuses new Task rows, so save() returns false with a
 * known text that must reach the notification body. Each test builds the alert before its first
 * failing save, then counts what the fake center has collected.
 */
#include "app/SaveFailureAlert.h"
#include "model/Task.h"
#include "support/FakeUserNotificationCenter.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

Task *newNote(const QString &text) { return new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none); }

class SaveFailureAlertTest : public ::testing::Test {
protected:
    void refuseWrites()
    {
        // RAISE(ABORT) fails the statement with the given text, which the tests look for later.
        // The trigger fires on INSERT only, so a test needs a newly inserted note to make save()
        // fail.
        ASSERT_TRUE(store.execRaw(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Task BEGIN SELECT RAISE(ABORT, 'disk says no'); END;")));
    }
    void allowWrites() { ASSERT_TRUE(store.execRaw(QStringLiteral("DROP TRIGGER refuse"))); }

    StoreFixture store;
    FakeUserNotificationCenter center;
    bool boardVisible = false;
};

} // namespace

TEST_F(SaveFailureAlertTest, TellsOnceWhileTheBoardIsHiddenAndAgainAfterARecovery)
{
    SaveFailureAlert alert(store.context(), &center, [this] { return boardVisible; });
    refuseWrites();
    store.context().insert(newNote(QStringLiteral("one")));
    EXPECT_FALSE(store.context().save());
    // The refused note is still pending, so this save fails too, yet the count below stays at 1.
    EXPECT_FALSE(store.context().save());
    ASSERT_EQ(center.presented.size(), 1);
    EXPECT_EQ(center.presented[0].identifier, SaveFailureAlert::identifier);
    EXPECT_TRUE(center.presented[0].body.contains(QStringLiteral("disk says no")))
        << qPrintable(center.presented[0].body);

    allowWrites();
    // With the trigger gone the pending note is written. This success ends the run of failures, so
    // the next one raises the count to 2.
    ASSERT_TRUE(store.context().save());
    refuseWrites();
    store.context().insert(newNote(QStringLiteral("two")));
    EXPECT_FALSE(store.context().save());
    EXPECT_EQ(center.presented.size(), 2);
}

TEST_F(SaveFailureAlertTest, TheVisibleBoardShowsItsOwnNoticeInstead)
{
    boardVisible = true;
    SaveFailureAlert alert(store.context(), &center, [this] { return boardVisible; });
    refuseWrites();
    store.context().insert(newNote(QStringLiteral("one")));
    EXPECT_FALSE(store.context().save());
    EXPECT_TRUE(center.presented.isEmpty());
}

TEST_F(SaveFailureAlertTest, TheNightlyBurnsFailedSaveIsToldAsWell)
{
    SaveFailureAlert alert(store.context(), &center, [this] { return boardVisible; });
    // A second context on the same container. The alert was given only store.context(), yet must
    // also report a failure here.
    auto burn = store.container().makeContext();
    refuseWrites();
    burn->insert(newNote(QStringLiteral("burned at night")));
    EXPECT_FALSE(burn->save());
    ASSERT_EQ(center.presented.size(), 1);
    EXPECT_TRUE(center.presented[0].body.contains(QStringLiteral("disk says no")));

    // Told again only once every context has saved and one fails later.
    allowWrites();
    ASSERT_TRUE(burn->save());
    refuseWrites();
    store.context().insert(newNote(QStringLiteral("later")));
    EXPECT_FALSE(store.context().save());
    EXPECT_EQ(center.presented.size(), 2);
}
