/*
 * Tests the smaller parts around the board: update banner, tabs with their sliding pill, search
 * bar, empty board and the tray at the bottom. Each widget gets its clock and its motion setting
 * from outside, so time is moved by changing a variable and looks settle at once unless a test
 * asks for animation. Clicks go through one helper, and signal spies count what the widgets
 * report. Many checks concern what must not be reported or shown, such as a search text set by the
 * board or a countdown with no notes left.
 */
#include "look/LiquidGlass.h"
#include "board/strips/BoardButtonStyles.h"
#include "board/strips/BoardSearchBar.h"
#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardTabs.h"
#include "board/BurnCountdown.h"
#include "board/DeskTray.h"
#include "board/EmptyBoardView.h"
#include "board/MinuteTicker.h"
#include "board/PlanSlot.h"
#include "board/strips/UpdateBanner.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QTimeZone>

namespace {

// Passed where a widget asks whether motion is reduced; answering true makes changes land at once.
const auto noMotion = [] { return true; };
const QTimeZone berlin("Europe/Berlin");

// The date is a Monday in winter, so it is outside the weekend used by the empty board's calendar
// and no clock change falls near it.
QDateTime berlinAt(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute, second), berlin);
}

// A negative x stands for "no point given" and selects the widget's centre; any other point is
// used as it is, in the widget's own coordinates.
void click(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
}

// Update banner

TEST(UpdateBannerWidgetTest, ShowsTheVersionAsPlainTextAndReportsItsButtons)
{
    UpdateBanner banner(nullptr, noMotion);
    banner.resize(390, 36);
    EXPECT_TRUE(banner.isHidden()) << "no release, no banner";

    // The version comes with markup in it, to show that the banner prints it literally instead of
    // making it bold.
    const QString version = QStringLiteral("<b>1.5</b>");
    banner.setRelease(UpdateChecker::Release{version, QUrl(QStringLiteral("https://example.org/1.5")), {}});
    banner.show();
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(UpdateBanner::bannerText(QStringLiteral("1.5")), QStringLiteral("Vastrelkin 1.5 is out"));
    EXPECT_EQ(banner.text(), QStringLiteral("Vastrelkin <b>1.5</b> is out"));
    EXPECT_EQ(banner.closeButton()->toolTip(), QStringLiteral("Hide until the next version"));

    QSignalSpy download(&banner, &UpdateBanner::downloadClicked);
    QSignalSpy dismiss(&banner, &UpdateBanner::dismissClicked);
    click(banner.downloadButton());
    click(banner.downloadButton());
    // Each click reports, even a repeated one; the banner doesn't disable the button after the
    // first.
    EXPECT_EQ(download.count(), 2);
    EXPECT_TRUE(banner.isVisible()) << "the banner stays after Download";
    click(banner.closeButton());
    // Only the signal is checked here. The banner is hidden below by taking the release away.
    EXPECT_EQ(dismiss.count(), 1);

    banner.setRelease(std::nullopt);
    EXPECT_TRUE(banner.isHidden());
}

TEST(UpdateBannerWidgetTest, FollowsTheCheckersBannerRelease)
{
    Defaults defaults;
    UpdateChecker checker(defaults, systemClock());
    UpdateBanner banner(nullptr, noMotion);
    // A release is set by hand first, so the test shows that attaching takes over the checker's
    // state even when that state is empty.
    banner.setRelease(UpdateChecker::Release{QStringLiteral("9"), {}, {}});
    banner.attach(&checker);
    EXPECT_FALSE(banner.release().has_value()) << "an idle checker offers nothing";
    EXPECT_TRUE(banner.isHidden());
}

// Tabs

TEST(BoardTabsWidgetTest, EveryClickSelectsAndReportsAndThePillFollows)
{
    // Reduced motion makes the pill jump straight to its tab, so its frame can be compared right
    // after a click.
    BoardTabs tabs(nullptr, noMotion);
    tabs.resize(390, 32);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    EXPECT_EQ(tabs.boards(), (QStringList{"All", "Focus", "Work", "Personal", "Ideas", "General"}));
    EXPECT_EQ(tabs.selectedBoard(), QStringLiteral("All"));
    ASSERT_TRUE(tabs.pill()->frame().has_value());
    // The pill and the tabs share one coordinate system, which is why the tab's geometry can be
    // used unchanged.
    EXPECT_EQ(*tabs.pill()->frame(), QRectF(tabs.tab(QStringLiteral("All"))->geometry()));

    QSignalSpy selected(&tabs, &BoardTabs::boardSelected);
    // The row is wider than the 390 pixels shown, so the tab is scrolled into view before it is
    // clicked.
    tabs.scrollArea()->ensureWidgetVisible(tabs.tab(QStringLiteral("Personal")));
    click(tabs.tab(QStringLiteral("Personal")));
    click(tabs.tab(QStringLiteral("Personal")));
    ASSERT_EQ(selected.count(), 2) << "also the tab already selected";
    EXPECT_EQ(selected.at(1).at(0).toString(), QStringLiteral("Personal"));
    EXPECT_EQ(tabs.selectedBoard(), QStringLiteral("Personal"));
    // The pill takes the new tab's frame, width included (its label is bold now).
    QCoreApplication::processEvents();
    // Read only after pending events have run, because the bold label changes the tab's width and
    // the layout has to settle first.
    EXPECT_EQ(*tabs.pill()->frame(), QRectF(tabs.tab(QStringLiteral("Personal"))->geometry()));
    EXPECT_NE(tabs.pill()->frame()->width(), tabs.tab(QStringLiteral("All"))->width());

    // The six tabs are wider than the board: the row scrolls without a visible bar.
    EXPECT_GT(tabs.scrollArea()->widget()->width(), tabs.width());
    EXPECT_FALSE(tabs.scrollArea()->horizontalScrollBar()->isVisible());

    EXPECT_EQ(BoardTabs::symbolFor(QStringLiteral("Focus")), QStringLiteral("target"));
    for (const char *board : {"All", "Work", "Personal", "Ideas", "General"})
        EXPECT_TRUE(BoardTabs::symbolFor(QLatin1String(board)).isEmpty()) << board;
}

TEST(BoardTabsWidgetTest, PillSlidesAlongTheSpringWhenAnimated)
{
    // Motion is on in this test, so the pill needs time to travel and its start can be observed.
    BoardTabs tabs(nullptr, [] { return false; });
    tabs.resize(390, 32);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // Copied before the change, since the frame moves as soon as the slide advances.
    const QRectF from = *tabs.pill()->frame();
    tabs.setSelectedBoard(QStringLiteral("Work"), true);
    EXPECT_TRUE(tabs.pill()->isSliding());
    // Frame and target differ during the slide: the frame is what is drawn now, the target where
    // the pill will end.
    EXPECT_EQ(*tabs.pill()->frame(), from) << "starts where the old tab is";
    EXPECT_EQ(*tabs.pill()->target(), QRectF(tabs.tab(QStringLiteral("Work"))->geometry()));
    // Waits for the real animation, up to three seconds, and returns as soon as the slide is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tabs.pill()->isSliding(); }, 3000));
    EXPECT_EQ(*tabs.pill()->frame(), QRectF(tabs.tab(QStringLiteral("Work"))->geometry()));
}

TEST(BoardTabsWidgetTest, LabelsChangeColourUnderThePillsSpring)
{
    BoardTabs tabs(nullptr, [] { return false; });
    tabs.resize(390, 32);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    const QString all = QStringLiteral("All"), focus = QStringLiteral("Focus");
    tabs.setSelectedBoard(focus, true);
    // The level runs from 0 for a resting label to 1 for the selected one. Right after the change
    // it still shows the old selection, although the new board is already set.
    EXPECT_DOUBLE_EQ(tabs.labelLevel(all), 1.0);
    EXPECT_DOUBLE_EQ(tabs.labelLevel(focus), 0.0);
    // The labels have no animation of their own to look for: they follow the spring that moves the
    // pill, so stepping that one moves both.
    QVariantAnimation *spring = nullptr;
    for (QVariantAnimation *a : tabs.findChildren<QVariantAnimation *>()) {
        if (a->state() == QAbstractAnimation::Running)
            spring = a;
    }
    ASSERT_NE(spring, nullptr);
    bool between = false;
    // Steps through the spring in 10 ms jumps without waiting. One level strictly between 0.05 and
    // 0.95 is enough to prove a blend instead of a switch.
    for (int t = 0; t <= spring->duration(); t += 10) {
        spring->setCurrentTime(t);
        const qreal level = tabs.labelLevel(focus);
        between = between || (level > 0.05 && level < 0.95);
    }
    EXPECT_TRUE(between) << "the new tab's label blends in while the pill slides";
    // The loop can stop short of the end: with a duration of 345 its last step is 340. The end is
    // therefore set explicitly.
    spring->setCurrentTime(spring->duration());
    // A spring only approaches its goal, so a small tolerance replaces an exact comparison.
    EXPECT_NEAR(tabs.labelLevel(focus), 1.0, 0.002);
    EXPECT_NEAR(tabs.labelLevel(all), 0.0, 0.002);
}

// Search bar

TEST(BoardSearchBarWidgetTest, ReportsTypingButNotWhatTheBoardSets)
{
    BoardSearchBar bar;
    bar.resize(390, 30);
    bar.show();
    QSignalSpy changed(&bar, &BoardSearchBar::searchChanged);
    QLineEdit *field = bar.findChild<QLineEdit *>(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search notes..."));
    EXPECT_FALSE(field->hasFrame());

    QTest::keyClicks(field, QStringLiteral("Ab "));
    // One report for each key, including the trailing space.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Ab ")) << "as typed, untrimmed";

    bar.setSearch(QString());
    EXPECT_EQ(field->text(), QString());
    // The count is unchanged: text set from outside is shown but not echoed, which would otherwise
    // send the board its own value back.
    EXPECT_EQ(changed.count(), 3);
}

// Empty board

struct EmptyBoardFixture : ::testing::Test {
    // The view reads this variable through its clock, so a test moves time by assigning to it. It
    // is declared before the view because the view may ask for the time while it is being built.
    QDateTime now = berlinAt(11, 59, 30);
    EmptyBoardView view{[this] { return now; }, nullptr, noMotion,
                        [] {
                            return Calendar(berlin, {Qt::Saturday, Qt::Sunday});
                        }};
    // The name must belong to an existing label, since the result of the lookup is used directly.
    QString label(const char *name) const { return view.findChild<QLabel *>(QLatin1String(name))->text(); }
};

TEST_F(EmptyBoardFixture, ChangesBandAtTheMinuteBoundaryByItself)
{
    view.resize(390, 240);
    view.show();
    // Only the end of the kicker is compared, so the test doesn't depend on the words before it.
    EXPECT_TRUE(label("planKicker").endsWith(QStringLiteral(" MORNING")));
    EXPECT_EQ(label("planTitle"), QStringLiteral("What's today's plan?"));
    EXPECT_TRUE(view.ticker()->isActive());
    // At 11:59:30 the next minute is 30000 ms away. The margin is added so that the timer fires
    // just after the boundary, never a moment before it.
    EXPECT_EQ(view.ticker()->armedIntervalMs(), 30000 + MinuteTicker::marginMs);

    // Moves the clock to the moment the timer would fire, then calls tick() by hand instead of
    // waiting half a minute.
    now = berlinAt(12, 0, 0).addMSecs(MinuteTicker::marginMs);
    view.ticker()->tick(); // what the armed timer does at the boundary
    EXPECT_TRUE(label("planKicker").endsWith(QStringLiteral(" AFTERNOON")));
    EXPECT_EQ(label("planSubtitle"), QStringLiteral("Stick it before it slips. Unfinished notes burn at midnight."));
    view.setDailyBurn(false);
    // The warning about midnight belongs to daily burning, so it goes away at once when that is
    // turned off.
    EXPECT_EQ(label("planSubtitle"), QStringLiteral("Stick it before it slips."));

    view.hide();
    // A hidden view must not keep waking up every minute.
    EXPECT_FALSE(view.ticker()->isActive());
}

TEST_F(EmptyBoardFixture, SlotsAndAshesLineShowByDayOnly)
{
    view.resize(390, 240);
    view.show();
    view.setAshesFromLastNight(0);
    EXPECT_TRUE(view.slot(1)->isVisible());
    // Zero ashes hide the line even by day; one is enough to show it.
    EXPECT_FALSE(view.ashesLine()->isVisible());
    view.setAshesFromLastNight(1);
    EXPECT_TRUE(view.ashesLine()->isVisible());
    EXPECT_EQ(EmptyBoardView::ashesLineText(1), QStringLiteral("1 burned last night · Revive"));

    now = berlinAt(22, 0);
    // Changing the variable alone has no effect on the view, so it is told to look at the clock
    // again.
    view.refresh();
    EXPECT_EQ(label("planKicker"), QStringLiteral("LATE NIGHT"));
    EXPECT_FALSE(view.slot(1)->isVisible());
    EXPECT_FALSE(view.ashesLine()->isVisible()) << "not at night, even with ashes";
}

TEST_F(EmptyBoardFixture, SlotsAndTheEmptyAreaOpenTheFormAndTheAshesLineTheOverlay)
{
    view.resize(390, 240);
    view.setAshesFromLastNight(2);
    view.show();
    QSignalSpy newNote(&view, &EmptyBoardView::newNoteRequested);
    QSignalSpy ashes(&view, &EmptyBoardView::showAshesRequested);
    for (int number = 1; number <= 3; ++number) {
        PlanSlot *slot = view.slot(number);
        EXPECT_EQ(slot->toolTip(), QStringLiteral("Stick today's #%1").arg(number));
        // The three slots fan out around the middle one: -2.5, 0 and 2.5 degrees.
        EXPECT_EQ(slot->tiltDegrees(), (number - 2) * 2.5);
        click(slot);
    }
    EXPECT_EQ(newNote.count(), 3);
    click(&view, QPoint(5, 5));
    // The three slots gave three requests, and the click near the corner, which hits no child, is
    // the fourth.
    EXPECT_EQ(newNote.count(), 4);
    click(view.findChild<QLabel *>(QStringLiteral("planTitle")));
    EXPECT_EQ(newNote.count(), 5) << "the texts are part of the empty area";
    click(view.ashesLine());
    EXPECT_EQ(ashes.count(), 1);
    // The ashes line reports only its own signal; the click must not also fall through to the
    // empty area behind it.
    EXPECT_EQ(newNote.count(), 5);
}

TEST(PlanSlotWidgetTest, HoverSwapsTheSymbolAndClicksStayInTheTile)
{
    PlanSlot slot(3, {}, nullptr, noMotion);
    slot.show();
    EXPECT_EQ(slot.symbolName(), QStringLiteral("3.circle"));
    // Hover events are sent by hand, so the test doesn't depend on where the real pointer is.
    QHoverEvent hoverEnter(QEvent::HoverEnter, QPointF(30, 30), QPointF(30, 30), QPointF(-1, -1));
    QCoreApplication::sendEvent(&slot, &hoverEnter);
    EXPECT_TRUE(slot.hovering());
    EXPECT_EQ(slot.symbolName(), QStringLiteral("plus"));
    // The level is already full because motion is reduced; otherwise it would still be rising
    // here.
    EXPECT_DOUBLE_EQ(slot.hoverLevel(), 1.0);
    QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(30, 30));
    QCoreApplication::sendEvent(&slot, &hoverLeave);
    EXPECT_EQ(slot.symbolName(), QStringLiteral("3.circle"));

    QSignalSpy clicked(&slot, &QAbstractButton::clicked);
    click(&slot, QPoint(1, 1)); // the margin outside the tilted tile
    // The widget is larger than the tile it draws, so the slot has to do its own hit test instead
    // of accepting every press in its rectangle.
    EXPECT_EQ(clicked.count(), 0);
    click(&slot);
    EXPECT_EQ(clicked.count(), 1);
}

// Desk tray

TEST(DeskTrayWidgetTest, ShowsItsPartsByTheBoardsCounts)
{
    // The clock stands 45 minutes before midnight, which fixes the countdown text and its urgent
    // state checked further down.
    QDateTime now = berlinAt(23, 15);
    DeskTray tray([&now] { return now; }, nullptr, noMotion);
    tray.resize(390, 44);
    tray.show();
    struct Case {
        int burned, burnable, active;
        bool dailyBurn;
        bool ashesShown, countdownShown;
    };
    // The ashes button depends on the burned count alone. The countdown needs burnable notes,
    // active notes and daily burning together: the fourth case fails for want of active notes, the
    // fifth because burning is off.
    const Case cases[] = {
        {0, 0, 0, true, false, false}, {3, 0, 2, true, true, false},  {0, 2, 2, true, false, true},
        {0, 2, 0, true, false, false}, {1, 2, 2, false, true, false}, {5, 1, 1, true, true, true},
    };
    // One tray goes through all cases in turn, so parts must disappear again as well as appear.
    for (const Case &c : cases) {
        tray.setBurnedCount(c.burned);
        tray.setBurnableTonight(c.burnable);
        tray.setActiveCount(c.active);
        tray.setDailyBurn(c.dailyBurn);
        SCOPED_TRACE(testing::Message() << c.burned << " " << c.burnable << " " << c.active << " " << c.dailyBurn);
        EXPECT_EQ(tray.ashesButton()->isVisible(), c.ashesShown);
        EXPECT_EQ(tray.countdown()->isVisible(), c.countdownShown);
        EXPECT_TRUE(tray.stickButton()->isVisible());
    }
    EXPECT_EQ(DeskTray::ashesButtonText(5), QStringLiteral("Ashes · 5"));
    // Relies on the last case above, which leaves one burnable note; from 23:15 to midnight is 45
    // minutes.
    EXPECT_EQ(tray.countdown()->text(), QStringLiteral("1 burns in 45m"));
    EXPECT_TRUE(tray.countdown()->urgent());
    // The Stick button sits at the right edge, 12 points in.
    EXPECT_EQ(tray.stickButton()->geometry().right(), tray.width() - 12 - 1);
}

TEST(DeskTrayWidgetTest, ButtonsReportTheirClicks)
{
    DeskTray tray(systemClock(), nullptr, noMotion);
    // Without burned notes the ashes button is hidden, so a count is set before it is clicked.
    tray.setBurnedCount(2);
    tray.resize(390, 44);
    tray.show();
    QSignalSpy ashes(&tray, &DeskTray::ashesToggled);
    QSignalSpy stick(&tray, &DeskTray::stickClicked);
    click(tray.ashesButton());
    click(tray.stickButton());
    EXPECT_EQ(ashes.count(), 1);
    EXPECT_EQ(stick.count(), 1);
    EXPECT_EQ(tray.stickButton()->height(), 28);
}

TEST(SquishButtonStyleTest, TakesClicksInsideTheCapsuleOnly)
{
    // The ends are half circles of radius 14 around (14, 14) and (66, 14). The point (1, 1) is
    // about 18.4 from the first centre and so outside, while (20, 3) lies in the straight middle
    // part, where the full height counts.
    const QRectF capsule(0, 0, 80, 28);
    EXPECT_TRUE(SquishButtonStyle::capsuleHit(capsule, QPointF(40, 14)));
    EXPECT_TRUE(SquishButtonStyle::capsuleHit(capsule, QPointF(20, 3))) << "between symbol and text";
    EXPECT_FALSE(SquishButtonStyle::capsuleHit(capsule, QPointF(1, 1))) << "a square corner";
    EXPECT_FALSE(SquishButtonStyle::capsuleHit(capsule, QPointF(79, 27)));

    StickButton button(nullptr, [] { return true; });
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    click(&button, QPoint(1, 1));
    EXPECT_EQ(clicked.count(), 0);
    // Press and release are sent separately, because the pressed look exists only between them.
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_DOUBLE_EQ(button.squish()->scale(), SquishButtonStyle::pressedScale);
    EXPECT_DOUBLE_EQ(button.squish()->brightness(), SquishButtonStyle::pressedBrightness);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_DOUBLE_EQ(button.squish()->scale(), 1.0);
    // Only the press in the centre counts; the earlier one in the corner left no click behind.
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
