#include "app/HotkeyManager.h"

#include "support/FakeHotKey.h"

#include <gtest/gtest.h>

namespace {

struct Harness {
    int toggles = 0;
    QStringList log;
    FakeHotKey *hotKey = new FakeHotKey;
    HotkeyManager manager{[this] { ++toggles; }, std::unique_ptr<HotKey>(hotKey),
                          [this](const QString &line) { log << line; }};
};

TEST(HotkeyManager, GrabsSuperShiftTAndTogglesOncePerPhysicalPress)
{
    Harness h;
    h.manager.start();
    EXPECT_EQ(h.hotKey->key, Qt::Key_T);
    EXPECT_EQ(h.hotKey->modifiers, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.manager.status(), 0);
    EXPECT_TRUE(h.log.isEmpty());

    // Held down: the server repeats it as release/press pairs sharing a timestamp.
    h.hotKey->press(1000);
    h.hotKey->release(1500);
    h.hotKey->press(1500);
    h.hotKey->release(1533);
    h.hotKey->press(1533);
    h.hotKey->release(1600); // let go
    EXPECT_EQ(h.toggles, 1);

    // Detectable auto-repeat: repeated presses without releases.
    h.hotKey->press(5000);
    h.hotKey->press(5500);
    h.hotKey->press(5533);
    h.hotKey->release(5600);
    EXPECT_EQ(h.toggles, 2);

    // Two quick but separate presses toggle twice (drop, then tuck).
    h.hotKey->press(6000);
    h.hotKey->release(6080);
    h.hotKey->press(6200);
    h.hotKey->release(6280);
    EXPECT_EQ(h.toggles, 4);
}

TEST(HotkeyManager, FailedGrabLogsOneLineWithNativeChordAndStatus)
{
    Harness h;
    h.hotKey->nextStatus = 10; // BadAccess
    h.manager.start();
    EXPECT_EQ(h.manager.status(), 10);
    ASSERT_EQ(h.log.size(), 1);
    EXPECT_EQ(h.log.first(),
              "Vastrelkin: Super+Shift+T hotkey registration failed (status 10). Another app may own this chord.");
    EXPECT_EQ(h.hotKey->registerCalls, 1); // no retry

    // A renewal that fails after the chord once worked says so once.
    Harness w;
    w.manager.start();
    w.hotKey->failRenewal(10);
    w.hotKey->failRenewal(10);
    EXPECT_EQ(w.log.size(), 1);
    EXPECT_EQ(w.manager.status(), 10);
}

TEST(HotkeyManager, StopReleasesTheGrabAndSilencesTheChord)
{
    Harness h;
    h.manager.stop(); // harmless before start
    EXPECT_EQ(h.hotKey->unregisterCalls, 0);
    h.manager.start();
    h.manager.stop();
    EXPECT_EQ(h.hotKey->unregisterCalls, 1);
    EXPECT_FALSE(h.hotKey->registered);
    h.hotKey->press(100);
    EXPECT_EQ(h.toggles, 0);
}

} // namespace
