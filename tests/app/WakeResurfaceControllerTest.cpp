#include "app/WakeResurfaceController.h"

#include "platform/Defaults.h"
#include "support/FakeSessionEvents.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Delayed calls wait here until the test lets time pass.
struct ManualScheduler {
    struct Pending {
        int delayMs;
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    QList<Pending> pending;

    WakeResurfaceController::Scheduler scheduler()
    {
        return [this](int delayMs, QObject *context, std::function<void()> callback) {
            pending.append({delayMs, context, std::move(callback)});
        };
    }
    void runAll()
    {
        const QList<Pending> due = std::exchange(pending, {});
        for (const Pending &p : due) {
            if (p.context)
                p.callback();
        }
    }
};

struct Harness {
    Harness() { defaults.registerDefaults({{"wakeResurface", true}}); }
    Defaults defaults;
    FakeSessionEvents session;
    ManualScheduler timers;
    int resurfaced = 0;
    std::unique_ptr<WakeResurfaceController> controller =
        std::make_unique<WakeResurfaceController>([this] { ++resurfaced; }, &session, &defaults, timers.scheduler());
};

TEST(WakeResurfaceController, ResurfacesAfterTheDelayWhileTheSettingIsOn)
{
    Harness h;
    h.session.wake(); // not started: not watching
    EXPECT_TRUE(h.timers.pending.isEmpty());

    h.controller->start();
    h.controller->start(); // a second start replaces the first: still one call per wake
    h.session.wake();
    ASSERT_EQ(h.timers.pending.size(), 1);
    EXPECT_EQ(h.timers.pending.first().delayMs, 600);
    EXPECT_EQ(h.resurfaced, 0);
    h.timers.runAll();
    EXPECT_EQ(h.resurfaced, 1);

    // Two wakes within the delay: two calls.
    h.session.wake();
    h.session.wake();
    h.timers.runAll();
    EXPECT_EQ(h.resurfaced, 3);

    // The setting is read when the delay ends, not at the wake.
    h.session.wake();
    h.defaults.setValue("wakeResurface", false);
    h.timers.runAll();
    EXPECT_EQ(h.resurfaced, 3);
}

TEST(WakeResurfaceController, StopAndTearDownEndTheWatch)
{
    Harness h;
    h.controller->stop(); // harmless before start
    h.controller->start();
    h.controller->stop();
    EXPECT_FALSE(h.controller->isWatching());
    h.session.wake();
    EXPECT_TRUE(h.timers.pending.isEmpty());

    // A wake whose delay outlives the controller does nothing.
    h.controller->start();
    h.session.wake();
    h.controller.reset();
    h.timers.runAll();
    EXPECT_EQ(h.resurfaced, 0);
}

TEST(WakeResurfaceController, BringsForwardAllButWindowsPinnedToAnAppNotInFront)
{
    QWidget plain, pinnedToEditor, pinnedToBrowser, pinnedWithRepo;
    QList<QWidget *> raised;
    int activations = 0;
    QString front = QStringLiteral("com.editor");
    QList<WakeResurfaceController::DesktopWindow> windows = {
        {&plain, std::nullopt, std::nullopt},
        {&pinnedToEditor, QStringLiteral("com.editor"), std::nullopt},
        {&pinnedToBrowser, QStringLiteral("com.browser"), std::nullopt},
        {&pinnedWithRepo, QStringLiteral("com.browser"), QStringLiteral("/home/u/repo")},
    };
    WakeResurfaceController::Services env;
    env.windows = [&windows] { return windows; };
    env.frontmostBundleID = [&front] { return front; };
    env.activateApplication = [&activations] { ++activations; };
    env.orderFront = [&raised](QWidget *w) { raised << w; };
    const auto resurface = [&env] { WakeResurfaceController::resurfaceDesktopWindows(env); };

    resurface();
    EXPECT_EQ(raised, (QList<QWidget *>{&plain, &pinnedToEditor, &pinnedWithRepo}));
    EXPECT_EQ(activations, 1);

    // No front application known: pinned windows stay, the application is still activated.
    raised.clear();
    front = QString();
    resurface();
    EXPECT_EQ(raised, (QList<QWidget *>{&plain, &pinnedWithRepo}));
    EXPECT_EQ(activations, 2);

    // No desktop window: nothing at all, not even activation.
    raised.clear();
    windows.clear();
    resurface();
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(activations, 2);
}

// A pin or a repository counts when it is there at all, even empty; a pinned window never
// matches an unknown front application.
TEST(WakeResurfaceController, PinAndRepositoryCountByPresence)
{
    using W = WakeResurfaceController::DesktopWindow;
    struct Case {
        std::optional<QString> pinned;
        std::optional<QString> repo;
        QString front;
        bool comes;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, QString(), true},
        {QString(), std::nullopt, QString(), false},
        {QString(), std::nullopt, QStringLiteral("com.editor"), false},
        {QStringLiteral("com.editor"), std::nullopt, QStringLiteral("com.editor"), true},
        {QStringLiteral("com.editor"), QString(), QStringLiteral("com.browser"), true},
        {QStringLiteral("com.editor"), std::nullopt, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pinned.value_or("none").toStdString() + " / " + c.repo.value_or("none").toStdString() + " / "
                     + c.front.toStdString());
        EXPECT_EQ(WakeResurfaceController::comesToFront(W{nullptr, c.pinned, c.repo}, c.front), c.comes);
    }
}

} // namespace
