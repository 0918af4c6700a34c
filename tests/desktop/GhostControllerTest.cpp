/*
 * Steps the ghost poll by hand through tick() with a fake pointer and counts the ghostTick
 * signals, to show that a sample is posted when it differs from the last one kept. Another test
 * follows the poll's lifetime as ghost windows come and go, and the last one checks two stored
 * note preferences.
 */
#include "desktop/GhostController.h"
#include "model/AppNotesPrefs.h"
#include "model/Events.h"
#include "platform/Defaults.h"
#include "support/FakePointerState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(GhostController, PostsOnlyWhenAltOrThePointerChanged)
{
    FakePointerState pointer;
    Events events;
    GhostController ghost([&] { return pointer.sample(); }, events);
    QSignalSpy ticks(&events, &Events::ghostTick);

    ghost.start();
    EXPECT_TRUE(ghost.isRunning());
    EXPECT_EQ(ghost.intervalMs, 66);
    ghost.tick(); // at (0, 0) without Alt: as at the start
    EXPECT_EQ(ticks.count(), 0);

    pointer.current.position = QPoint(1, 0);
    ghost.tick();
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(ghost.mouse(), QPoint(1, 0));
    ghost.tick();
    ghost.tick();
    EXPECT_EQ(ticks.count(), 1); // still

    pointer.current.altDown = true;
    ghost.tick();
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_TRUE(ghost.optionDown());

    // Stopping forgets Alt but keeps the position: Alt still held posts at the next start.
    ghost.stop();
    EXPECT_FALSE(ghost.isRunning());
    EXPECT_FALSE(ghost.optionDown());
    // The fake still holds Alt down while the kept value went back to false, so the next tick sees
    // a change and the count goes from 2 to 3.
    ghost.start();
    ghost.start(); // a running poll is left alone
    ghost.tick();
    EXPECT_EQ(ticks.count(), 3);
    pointer.current.altDown = false;
    ghost.stop();
    ghost.start();
    ghost.tick();
    EXPECT_EQ(ticks.count(), 3); // nothing changed since the last change
}

TEST(GhostController, RunsWhileAGhostWindowExists)
{
    FakePointerState pointer;
    Events events;
    GhostController ghost([&] { return pointer.sample(); }, events);
    QObject a, b;
    ghost.setGhost(&a, true);
    ghost.setGhost(&b, true);
    EXPECT_TRUE(ghost.isRunning());
    ghost.setGhost(&a, false);
    EXPECT_TRUE(ghost.isRunning());
    ghost.setGhost(&b, false);
    EXPECT_FALSE(ghost.isRunning());
    ghost.setGhost(&b, false);
    EXPECT_FALSE(ghost.isRunning());
}

TEST(AppNotesPrefs, TuckDefaultsOnAndPrivacyAlwaysPosts)
{
    Defaults defaults;
    Events events;
    EXPECT_TRUE(AppNotesPrefs::tuck(defaults));
    // Text and the number 0 do not switch tucking off; the boolean false below does.
    for (const QVariant &stored : {QVariant(QStringLiteral("no")), QVariant(0), QVariant(true)}) {
        defaults.setValue(AppNotesPrefs::tuckKey, stored);
        EXPECT_TRUE(AppNotesPrefs::tuck(defaults)) << stored.toString().toStdString();
    }
    defaults.setValue(AppNotesPrefs::tuckKey, false);
    EXPECT_FALSE(AppNotesPrefs::tuck(defaults));

    QSignalSpy privacy(&events, &Events::notePrivacyChanged);
    EXPECT_FALSE(AppNotesPrefs::hideFromCapture(defaults));
    AppNotesPrefs::setHideFromCapture(true, defaults, &events);
    // Setting the same value again still emits, hence two signals for one change.
    AppNotesPrefs::setHideFromCapture(true, defaults, &events);
    EXPECT_TRUE(AppNotesPrefs::hideFromCapture(defaults));
    EXPECT_EQ(privacy.count(), 2);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("hideFromScreenShare")), std::optional<bool>(true));
}

} // namespace
