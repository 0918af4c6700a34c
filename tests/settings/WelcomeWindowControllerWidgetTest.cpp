/*
 * Takes a WelcomeWindowController through show, hide and finish, and checks its window, the stored
 * welcome flag and the callback given to show(). Fixture hands the controller pointers to its own
 * defaults and fakes, which a test sets beforehand and reads afterwards. finishPages() clicks the
 * view's primary button, so a finish runs through the pages as it does for a user. The last test
 * works on a settings file in a temporary folder instead, to see what is on disk when the callback
 * runs.
 */
#include "settings/WelcomeWindowController.h"

#include "model/WelcomeFlag.h"
#include "platform/Defaults.h"
#include "settings/WelcomePageArt.h"
#include "settings/WelcomePrimaryButton.h"
#include "settings/WelcomeView.h"
#include "support/FakeAccessibility.h"
#include "support/FakeWorkspace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <utility>

namespace {

struct Fixture {
    // translucent is copied into its lambda, so it is fixed for the controller's life. The
    // services are filled by position and must follow the member order of Services.
    explicit Fixture(bool translucent = false)
        : controller(WelcomeWindowController::Services{&defaults, &accessibility, &workspace, [] { return true; },
                                                       [translucent] { return translucent; },
                                                       [this](QWindow *window, const QRegion &region) {
                                                           blurs.append({window, region});
                                                       }})
    {
    }

    // Presses the primary button until the pages are finished.
    void finishPages()
    {
        WelcomeView *view = controller.view();
        ASSERT_NE(view, nullptr);
        // Counts from the page now shown, with one click per page left and the last click
        // finishing: from page 1 of three, the first click leads to page 2 and the second
        // finishes.
        for (int page = view->page(); page < WelcomeView::pageCount; ++page)
            QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    }

    Defaults defaults;
    FakeAccessibility accessibility;
    FakeWorkspace workspace;
    QList<std::pair<QWindow *, QRegion>> blurs; // each blur asked for, and of which region
    // Declared last because it is built with pointers to the members above, and is destroyed
    // before them.
    WelcomeWindowController controller;
};

TEST(WelcomeWindowController, ShowOpensOneCentredWindowOnTheFirstPage)
{
    Fixture f;
    // The window is made by the first show(), not by the constructor.
    EXPECT_EQ(f.controller.window(), nullptr);
    f.controller.show([] {});
    QWidget *window = f.controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(440, 400));
    EXPECT_EQ(window->windowTitle(), "Welcome to Vastrelkin");
    EXPECT_EQ(f.controller.view()->page(), 0);
    EXPECT_EQ(f.workspace.ownActivations, 1);
    // Showing alone must not count as having seen the welcome, or a user who quits now would not
    // get it again.
    EXPECT_FALSE(f.defaults.contains(WelcomeFlag::hasSeenWelcomeKey));
}

TEST(WelcomeWindowController, TheGlassAsksForTheBlurBehindItWhereItIsTranslucent)
{
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        Fixture f(translucent);
        f.controller.show([] {});
        QWidget *window = f.controller.window();
        ASSERT_NE(window, nullptr);
        if (!translucent) {
            // The opaque material needs nothing behind it.
            EXPECT_TRUE(f.blurs.isEmpty());
            continue;
        }
        // The material is the dimming fill over a blur: the blur is asked for the whole glass.
        ASSERT_EQ(f.blurs.size(), 1);
        EXPECT_EQ(f.blurs.at(0).first, window->windowHandle());
        // The region is in the window's own coordinates, starting at 0,0.
        EXPECT_EQ(f.blurs.at(0).second, QRegion(window->rect()));
    }
}

TEST(WelcomeWindowController, TheLastPageShowsAStatusOnlyWhereThePermissionExists)
{
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "a desktop with the permission" : "a desktop without it");
        Fixture f;
        f.accessibility.trusted = true; // a desktop without the permission always trusts
        f.accessibility.permissionExists = exists;
        f.controller.show([] {});
        WelcomeView *view = f.controller.view();
        ASSERT_NE(view, nullptr);
        view->go(2);
        WelcomeAccessibilityArt *art = view->accessibilityArt();
        // isVisibleTo() asks whether the widget would show if the view did, so the answer doesn't
        // depend on the window being on screen.
        EXPECT_EQ(art->pill()->isVisibleTo(view), exists);
        EXPECT_FALSE(art->button()->isVisibleTo(view));
        // With the permission, losing trust swaps the pill for the button. Without it both stay
        // hidden, even though the fake now reports no trust.
        f.accessibility.trusted = false;
        view->refreshTrust();
        EXPECT_FALSE(art->pill()->isVisibleTo(view));
        EXPECT_EQ(art->button()->isVisibleTo(view), exists);
    }
}

TEST(WelcomeWindowController, ShowAgainBringsBackTheSameWindowAndKeepsTheFirstFinish)
{
    Fixture f;
    QStringList ran;
    f.controller.show([&] { ran << "first"; });
    QWidget *window = f.controller.window();
    f.controller.view()->go(1);

    // The title bar's close only hides it: nothing is stored and nothing runs.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(f.controller.window(), window);
    EXPECT_FALSE(f.defaults.contains(WelcomeFlag::hasSeenWelcomeKey));

    // The window is still the first one, so this action is dropped and the first stays in force.
    f.controller.show([&] { ran << "second"; });
    EXPECT_EQ(f.controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(f.controller.view()->page(), 1); // where it was left
    EXPECT_EQ(f.workspace.ownActivations, 1);  // only the first show activates

    f.finishPages();
    EXPECT_EQ(ran, QStringList{"first"});
}

TEST(WelcomeWindowController, FinishStoresTheFlagBeforeItsActionThenReleasesTheWindow)
{
    Fixture f;
    int runs = 0;
    // Recorded inside the callback, since the state after the click could not tell whether the
    // flag was stored before the action or after it.
    bool flagAtFinish = false;
    bool windowHiddenAtFinish = false;
    f.controller.show([&] {
        ++runs;
        flagAtFinish = WelcomeFlag::isSet(f.defaults);
        windowHiddenAtFinish = f.controller.window() == nullptr;
    });
    // A QPointer turns null by itself when the widget is deleted, which is how the end of the
    // window is seen below.
    QPointer<QWidget> window = f.controller.window();
    // A plain pointer, usable after the finish only until the deferred delete is delivered.
    WelcomeView *view = f.controller.view();
    QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(f.defaults.contains(WelcomeFlag::hasSeenWelcomeKey)); // pages alone store nothing
    EXPECT_EQ(runs, 0);

    QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(flagAtFinish);
    EXPECT_TRUE(windowHiddenAtFinish);
    EXPECT_EQ(f.defaults.value(WelcomeFlag::hasSeenWelcomeKey), QVariant(true));
    EXPECT_EQ(f.controller.window(), nullptr);
    // The finish runs inside a click on a button of this very window, so the window is hidden and
    // let go but deleted later; deleting it at once would destroy the button during its own event.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    QTest::mouseClick(view->primaryButton(), Qt::LeftButton); // a second press before it is gone
    EXPECT_EQ(runs, 1);
    // No event loop runs here, so the deferred delete has to be delivered by hand; a null receiver
    // means the posted ones of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // A show after a finish opens a new window on the first page, with the new action.
    int laterRuns = 0;
    f.controller.show([&] { ++laterRuns; });
    ASSERT_NE(f.controller.window(), nullptr);
    EXPECT_EQ(f.controller.view()->page(), 0);
    f.finishPages();
    EXPECT_EQ(laterRuns, 1);
    // The earlier action belongs to the finished window and must not run again.
    EXPECT_EQ(runs, 1);
}

TEST(WelcomeWindowController, TheFlagReachesTheSettingsFileOnFinish)
{
    // Declared first so that the folder is removed last, after the controller and the defaults
    // that use it.
    QTemporaryDir folder;
    Defaults defaults(folder.filePath("settings.json"));
    WelcomeWindowController controller(
        WelcomeWindowController::Services{&defaults, nullptr, nullptr, [] { return true; }, [] { return false; }, {}});
    bool onDisk = false;
    // A second Defaults is opened on the same path while the callback runs, so a true answer comes
    // from the file and not from the memory of the first one.
    controller.show([&] { onDisk = WelcomeFlag::isSet(Defaults(folder.filePath("settings.json"))); });
    for (int i = 0; i < WelcomeView::pageCount; ++i)
        QTest::mouseClick(controller.view()->primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(onDisk);
}

} // namespace
