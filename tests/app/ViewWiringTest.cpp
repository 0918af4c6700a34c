/*
 * Looks up the Trash frame before the wiring exists, after installCrushEffects() and after the
 * wiring is destroyed, expecting estimate, stored frame, then estimate again. trashFrame() is
 * passed only the screen, so the settings reach it through what the wiring installs.
 */
#include "app/AppDelegate.h"
#include "app/ViewWiring.h"
#include "desktop/AppIdentity.h"
#include "desktop/DockTrashLocator.h"
#include "desktop/GhostController.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "support/FakePointerState.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

// The crush's Trash reads the wiring's settings while the wiring lives, and nothing of
// them once it is gone (the settings may go with it).
TEST(ViewWiringTest, TheTrashReadsTheWiringsSettingsOnlyWhileItLives)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRectF estimate = DockTrashLocator::trashFrame(screen);
    const QRectF stored(estimate.x() - 40, estimate.y() + 10, 48, 48);
    // If the two frames were equal, the later checks could not tell which source answered.
    ASSERT_NE(stored, estimate);

    Defaults defaults;
    defaults.setValue(SettingsKeys::dockTrashFrame, DockTrashLocator::frameText(stored));
    Events events;
    PendingCrushes pending;
    FakePointerState pointer;
    GhostController ghost([&pointer] { return pointer.sample(); }, events);
    AppIdentity apps;
    AppDelegate delegate;
    {
        ViewWiring wiring(ViewWiring::Engines{defaults, events, pending, ghost, apps, pointer}, delegate);
        wiring.installCrushEffects();
        EXPECT_EQ(DockTrashLocator::trashFrame(screen), stored);
    }
    // The defaults object is still alive and holds the stored frame, so getting the estimate shows
    // that the wiring's end cut the link.
    EXPECT_EQ(DockTrashLocator::trashFrame(screen), estimate);
}
