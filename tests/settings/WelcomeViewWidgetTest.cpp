/*
 * Drives a WelcomeView with real key and mouse events and reads the result back from its page
 * widgets, dots, buttons and animation. Fixture builds the view on lambdas that read and count in
 * the fixture's own members, so a test changes a member and the next event sees the change. Motion
 * is reduced by default and a page change settles at once; the sliding test turns motion on and
 * steps the animation by hand. Tests that depend on real visibility or focus call showActive()
 * first.
 */
#include "settings/WelcomeView.h"

#include "settings/KeyCaps.h"
#include "settings/WelcomePageArt.h"
#include "settings/WelcomePageDots.h"
#include "settings/WelcomePrimaryButton.h"
#include "support/FakeAccessibility.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

// Shared by the current dot and the primary button. It is compared exactly, once with a rendered
// pixel, so a new shade in the view has to be entered here too.
const QColor yellow(0xFF, 0xE1, 0x69);

// The view's lambdas capture this, so a Fixture has to stay where it was built; each test keeps it
// as a local.
struct Fixture {
    // reduceMotion is copied into its lambda and stays fixed for the view's life, while
    // permissionExists goes into the fake, where a test can still change it.
    explicit Fixture(bool reduceMotion = true, bool permissionExists = true)
    {
        accessibility.permissionExists = permissionExists;
        WelcomeView::Services services;
        services.isTrusted = [this] { return accessibility.isProcessTrusted(); };
        services.requestTrust = [this] { accessibility.requestTrust(); };
        services.reduceMotion = [reduceMotion] { return reduceMotion; };
        // The button as the display reports it, kept apart from the buttons a mouse event carries,
        // so that a test can make the two disagree.
        services.windowMove.buttonDown = [this] { return buttonDown; };
        // Returning true tells the view that the move was taken, which is what makes a later
        // release a case for cancel.
        services.windowMove.start = [this](QWindow *, QPoint, Qt::Edges) {
            ++moves;
            return true;
        };
        services.windowMove.cancel = [this](QWindow *) { ++cancels; };
        services.hasPermission = [this] { return accessibility.hasTrustPermission(); };
        view = std::make_unique<WelcomeView>([this] { ++finishes; }, services);
    }

    void showActive()
    {
        view->show();
        view->activateWindow();
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded. The wait is needed because a window manager grants activation some time after
        // it is asked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // The label is found by its object name, and the page must hold a QLabel of that name.
    QString text(int page, const char *label) const
    {
        return view->pageWidget(page)->findChild<QLabel *>(QString::fromLatin1(label))->text();
    }

    // A mouse event sent straight to the view, as one on its background.
    void send(QEvent::Type type, QPointF local, Qt::MouseButtons held)
    {
        // Qt gives a move no button of its own and lists the held ones separately: a press is Left
        // with Left held, a move is NoButton with Left held, a release is Left with nothing held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, view->mapToGlobal(local), button, held, Qt::NoModifier);
        // sendEvent() delivers before it returns, so the counters can be checked on the next line.
        QCoreApplication::sendEvent(view.get(), &e);
    }

    FakeAccessibility accessibility;
    int finishes = 0;
    bool buttonDown = true;
    int moves = 0;
    int cancels = 0;
    // Declared last and so destroyed first, while the members its callbacks use still exist.
    std::unique_ptr<WelcomeView> view;
};

TEST(WelcomeView, OpensOnTheFirstPageWithNextAndNoBack)
{
    Fixture f;
    f.showActive();
    EXPECT_EQ(f.view->size(), QSize(440, 400));
    EXPECT_EQ(f.view->page(), 0);
    EXPECT_EQ(f.view->primaryButton()->text(), "Next");
    EXPECT_FALSE(f.view->backButton()->isVisible());
    EXPECT_TRUE(f.view->pageWidget(0)->isVisible());
    EXPECT_FALSE(f.view->pageWidget(1)->isVisible());
    const WelcomePageDots *dots = f.view->dots();
    // The current page's dot is stretched to three times the width of the others at the same
    // height.
    EXPECT_EQ(dots->dotRect(0).size(), QSizeF(18, 6));
    EXPECT_EQ(dots->dotColor(0), yellow);
    for (int i : {1, 2}) {
        EXPECT_EQ(dots->dotRect(i).size(), QSizeF(6, 6));
        // A tolerance is needed because QColor keeps alpha as an integer: 64 of 255, for example,
        // reads back as 0.251.
        EXPECT_NEAR(dots->dotColor(i).alphaF(), 0.25, 0.01);
    }
    // The hot key as three caps in this desktop's key names.
    EXPECT_EQ(f.view->pageWidget(0)->findChild<KeyCaps *>()->capTexts(), (QStringList{"Super", "Shift", "T"}));
}

TEST(WelcomeView, PageTextsSpeakOfThisDesktop)
{
    Fixture f;
    const QStringList titles = {"Stick a thought, anywhere", "Done? Crush it.", "Let notes find the Trash"};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(f.text(page, "welcomeTitle"), titles.at(page));
        const QString body = f.text(page, "welcomeBody");
        // Words and key symbols that don't fit this desktop must appear in none of the bodies. The
        // last two are multi-byte characters, hence fromUtf8 in the check.
        for (const char *promise : {"menu bar", "Dock", "Nothing is read", "⌘", "⌫"})
            EXPECT_FALSE(body.contains(QString::fromUtf8(promise))) << page << " " << promise;
    }
    EXPECT_EQ(f.text(0, "welcomeBody"),
              "Press this from any app to open your board. The Vastrelkin icon in the tray works too.");
    EXPECT_EQ(f.text(1, "welcomeBody"),
              "Click the circle on a note and it crumples into the Trash. Keyboard: arrow "
              "keys to pick a note, Ctrl+Backspace to crush. Ctrl+Z undoes.");
    EXPECT_TRUE(f.text(2, "welcomeBody").contains("No permission is needed on this desktop"));
}

TEST(WelcomeView, BodiesWrapWithinTheirWidthAndAreNeverCut)
{
    Fixture f;
    f.showActive();
    for (int page = 0; page < 3; ++page) {
        f.view->go(page);
        auto *body = f.view->pageWidget(page)->findChild<QLabel *>("welcomeBody");
        EXPECT_LE(body->width(), 340);
        // heightForWidth() is the height the wrapped text needs at the width the label really got;
        // a smaller label would cut its last line.
        EXPECT_GE(body->height(), body->heightForWidth(body->width())) << page;
        EXPECT_TRUE(f.view->pageWidget(page)->rect().contains(body->geometry())) << page;
    }
}

TEST(WelcomeView, ReturnStepsThroughThePagesAndFinishesOnTheLast)
{
    Fixture f;
    f.accessibility.trusted = false; // the permission is offered, never required
    f.showActive();
    QTest::keyClick(f.view.get(), Qt::Key_Return);
    EXPECT_EQ(f.view->page(), 1);
    EXPECT_TRUE(f.view->backButton()->isVisible());
    EXPECT_EQ(f.view->primaryButton()->text(), "Next");
    EXPECT_EQ(f.view->dots()->dotRect(1).width(), 18);
    QTest::keyClick(f.view.get(), Qt::Key_Return);
    EXPECT_EQ(f.view->page(), 2);
    EXPECT_EQ(f.view->primaryButton()->text(), "Start sticking");
    // Reaching the last page is not finishing; that takes one more press.
    EXPECT_EQ(f.finishes, 0);
    // With the focus on the Back button, Return still presses "Start sticking".
    f.view->backButton()->setFocus();
    // Sent to the Back button itself, as the focused widget gets the key first. Had Back acted on
    // it, the page would drop to 1 and finishes would stay 0.
    QTest::keyClick(f.view->backButton(), Qt::Key_Return);
    EXPECT_EQ(f.finishes, 1);
    EXPECT_EQ(f.accessibility.trustRequests, 0);
}

TEST(WelcomeView, BackGoesDownToTheFirstPageAndNoFurther)
{
    Fixture f;
    f.showActive();
    f.view->go(2);
    QTest::mouseClick(f.view->backButton(), Qt::LeftButton);
    EXPECT_EQ(f.view->page(), 1);
    QTest::mouseClick(f.view->backButton(), Qt::LeftButton);
    EXPECT_EQ(f.view->page(), 0);
    EXPECT_FALSE(f.view->backButton()->isVisible());
    // go() clamps its argument to the existing pages: -1 gives 0 and 7 gives 2.
    f.view->go(-1);
    EXPECT_EQ(f.view->page(), 0);
    f.view->go(7);
    EXPECT_EQ(f.view->page(), 2);
}

TEST(WelcomeView, PagesSlideInFromTheTrailingEdgeBothWays)
{
    Fixture f(false);
    f.showActive();
    const int width = f.view->pageWidget(0)->width();
    // One step forward and one step back, both ending on page 1. The second round starts on page
    // 1, where the first one ended, so it has to move to page 2 before it can test the way back.
    for (const auto &[from, to] : {std::pair{0, 1}, std::pair{2, 1}}) {
        if (f.view->page() != from) {
            f.view->go(from);
            // Jumping to the end of the animation finishes the slide without waiting for real
            // time.
            f.view->transition()->setCurrentTime(f.view->transition()->duration());
        }
        f.view->go(to);
        QVariantAnimation *transition = f.view->transition();
        ASSERT_NE(transition, nullptr);
        // At time zero the new page stands one full page width to the right, for the backward step
        // as well.
        EXPECT_EQ(f.view->pageWidget(to)->x(), width) << from << "->" << to;
        EXPECT_EQ(f.view->pageWidget(from)->x(), 0);
        // A quarter of the way in, both pages must be on the move, whatever easing curve is used:
        // the new one strictly between its ends, the old one already left of 0 and still visible.
        transition->setCurrentTime(transition->duration() / 4);
        EXPECT_GT(f.view->pageWidget(to)->x(), 0);
        EXPECT_LT(f.view->pageWidget(to)->x(), width);
        EXPECT_LT(f.view->pageWidget(from)->x(), 0);
        EXPECT_TRUE(f.view->pageWidget(from)->isVisible());
        transition->setCurrentTime(transition->duration());
        EXPECT_FALSE(f.view->transitioning());
        EXPECT_EQ(f.view->pageWidget(to)->x(), 0);
        EXPECT_FALSE(f.view->pageWidget(from)->isVisible());
        EXPECT_EQ(f.view->dots()->dotRect(to).width(), 18);
    }
}

TEST(WelcomeView, TheLastPageFollowsTheTrustPoll)
{
    Fixture f;
    f.accessibility.trusted = false;
    // Services is filled by position here, so these lambdas must keep the order of its members.
    // This view reads the trusted field directly, and its finish callback counts nothing.
    f.view = std::make_unique<WelcomeView>([] {},
                                           WelcomeView::Services{[&f] { return f.accessibility.trusted; },
                                                                 [&f] { f.accessibility.requestTrust(); },
                                                                 [] { return true; },
                                                                 {},
                                                                 {}});
    f.showActive();
    f.view->go(2);
    EXPECT_EQ(f.view->poll().interval(), 1000);
    EXPECT_TRUE(f.view->poll().isActive());
    WelcomeAccessibilityArt *art = f.view->accessibilityArt();
    EXPECT_TRUE(art->button()->isVisible());
    EXPECT_FALSE(art->pill()->isVisible());
    EXPECT_EQ(art->button()->text(), "Open Accessibility Settings");

    QTest::mouseClick(art->button(), Qt::LeftButton);
    EXPECT_EQ(f.accessibility.trustRequests, 1);
    EXPECT_EQ(f.view->page(), 2);
    EXPECT_TRUE(art->button()->isVisible()); // only the poll changes it

    f.accessibility.trusted = true;
    // Called directly in place of the timer, so the test need not wait for a tick.
    f.view->refreshTrust();
    EXPECT_TRUE(art->pill()->isVisible());
    EXPECT_FALSE(art->button()->isVisible());
    // Trust can be taken back while the page is open, and the button must then return.
    f.accessibility.trusted = false;
    f.view->refreshTrust();
    EXPECT_TRUE(art->button()->isVisible());
}

TEST(WelcomeView, ThePrimaryButtonShrinksWhileHeld)
{
    // Reduced motion lets the scale jump to its end value, so it can be compared right after the
    // press.
    WelcomePrimaryButton button("Next", nullptr, [] { return true; });
    // No layout sizes this lone button, and mousePress() aims at the widget's centre.
    button.resize(button.sizeHint());
    EXPECT_EQ(button.height(), 32);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button.scale(), 0.94);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button.scale(), 1.0);
}

// The three pages as pictures: $VASTRELKIN_SCREENSHOT_DIR/welcome-<n>.png when set.
TEST(WelcomeView, PagesPaintTheirArt)
{
    Fixture f(true, false); // as on this desktop: no permission, so no status on the last page
    f.showActive();
    for (int page = 0; page < 3; ++page) {
        f.view->go(page);
        QCoreApplication::processEvents(); // the bar's layout follows the button's new text
        QImage image(f.view->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and whatever the view paints translucently would
        // blend with them.
        image.fill(QColor(34, 34, 38));
        f.view->render(&image);
        // The primary button's yellow capsule, bottom right.
        const QWidget *primary = f.view->primaryButton();
        // Eight pixels in at mid-height lies inside the capsule's rounded end and left of its
        // text; at the height of 32 that is the point (8, 16) of the button, mapped to the view.
        const QColor at = image.pixelColor(primary->mapTo(f.view.get(), QPoint(8, primary->height() / 2)));
        EXPECT_EQ(at, yellow) << page;
        if (const QByteArray dir = qgetenv("VASTRELKIN_SCREENSHOT_DIR"); !dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("welcome-%1.png").arg(page + 1)));
    }
}

} // namespace

TEST(WelcomeView, ABackgroundPressMovesTheWindowOnlyOnceItTravels)
{
    Fixture f;
    f.showActive();
    const QPointF at(220, 40);
    // A tap: press and release with no travel, as a touchpad sends it.
    f.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(f.moves, 0);

    // Within the distance nothing moves; past it the window manager takes one move.
    f.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    f.send(QEvent::MouseMove, at + QPointF(2, 2), Qt::LeftButton);
    EXPECT_EQ(f.moves, 0);
    // The extra pixel downwards puts the travel just past the distance, whether it is measured in
    // a straight line or as the sum of both axes.
    f.send(QEvent::MouseMove, at + QPointF(DragThreshold::distance, 1), Qt::LeftButton);
    // Further travel in the same press must not start a second move.
    f.send(QEvent::MouseMove, at + QPointF(20, 1), Qt::LeftButton);
    EXPECT_EQ(f.moves, 1);
    // The release reached the view: the window manager never saw it, its move is dropped.
    f.send(QEvent::MouseButtonRelease, at + QPointF(20, 1), Qt::NoButton);
    EXPECT_EQ(f.cancels, 1);

    // Travel reported with the button already up at the display starts nothing.
    f.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    f.buttonDown = false;
    // The event claims the left button is held and the travel is 100 pixels, far past the
    // distance, so only buttonDown can stop the move.
    f.send(QEvent::MouseMove, at + QPointF(80, 60), Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, at + QPointF(80, 60), Qt::NoButton);
    // Nor does a hover without the button after a release.
    f.send(QEvent::MouseMove, at + QPointF(30, 30), Qt::NoButton);
    // The counter is not reset between gestures: this is still the one move of the second press.
    EXPECT_EQ(f.moves, 1);
}
