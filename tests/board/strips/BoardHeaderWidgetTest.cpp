/*
 * Exercises the board's header through its buttons, menu and statistics popover, and checks what
 * it stores and which signals it sends. The display mode is kept in the defaults: a menu choice
 * writes it and posts an event, and the header's label is worked out from the stored value. The
 * search and statistics buttons flip a state and report each flip once. Several tests rely on the
 * running signal count, so their steps can't be reordered freely.
 */
#include "board/strips/BoardHeader.h"
#include "board/strips/BoardStatsPopover.h"
#include "board/strips/BoardStripButton.h"
#include "look/LiquidGlass.h"
#include "model/Events.h"
#include "platform/Defaults.h"
#include "support/Lightness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// The header keeps using the defaults and the event bus it is given, so both are declared before
// it: members are built in this order and destroyed in reverse.
struct HeaderFixture : ::testing::Test {
    Defaults defaults;
    Events events;
    BoardHeader header{defaults, events, nullptr, [] { return true; }};

    // Reads the raw setting instead of asking the header, so a test can tell what was written from
    // how it is interpreted.
    QString stored() const { return defaults.stringValue(QStringLiteral("noteDisplayMode")).value_or(QString()); }
    // Finds a menu item by object name, which is built from the stored value and not from the
    // visible title.
    QAction *action(const char *raw) const
    {
        return header.displayModeMenu()->findChild<QAction *>(QStringLiteral("displayMode:") + QLatin1String(raw));
    }
};

TEST_F(HeaderFixture, DisplayModeMenuWritesTheSettingAndPostsTheEventEveryTime)
{
    QSignalSpy posted(&events, &Events::noteDisplayModeChanged);
    QSignalSpy chosen(&header, &BoardHeader::displayModeChosen);
    struct Choice {
        const char *raw;
        const char *label;
    };
    // "desktop" appears twice in a row to show that choosing the mode already in force still
    // writes, posts and reports.
    const Choice choices[] = {
        {"mouseThrough", "Ghost"}, {"desktop", "Desktop"}, {"desktop", "Desktop"}, {"alwaysOnTop", "Pinned"}};
    int expected = 0;
    for (const Choice &choice : choices) {
        QAction *item = action(choice.raw);
        ASSERT_NE(item, nullptr) << choice.raw;
        item->trigger();
        ++expected;
        EXPECT_EQ(stored(), QLatin1String(choice.raw));
        EXPECT_EQ(posted.count(), expected) << "also when the mode is the one in force";
        EXPECT_EQ(chosen.count(), expected);
        // The short label differs from the menu title: "alwaysOnTop" reads "Pinned" here but
        // "Always on Top" in the menu.
        EXPECT_EQ(NoteDisplayModes::entryFor(header.displayMode()).labelText, QLatin1String(choice.label));
    }
}

TEST_F(HeaderFixture, TheDisplayModeMenuIsDarkWithItsSymbols)
{
    QMenu *menu = header.displayModeMenu();
    // The average covers the whole rendered menu, so a light background fails even if the text
    // colours are right.
    EXPECT_LT(averageLightness(menu), 80);
    for (QAction *item : menu->actions())
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
}

TEST_F(HeaderFixture, MenuItemsArePlainButtonsInDeclarationOrder)
{
    QStringList titles;
    for (QAction *item : header.displayModeMenu()->actions()) {
        titles << item->text();
        // The items carry no check mark, so the current mode can't be read from the menu itself.
        EXPECT_FALSE(item->isCheckable());
    }
    EXPECT_EQ(titles, (QStringList{"Always on Top", "Desktop", "Ghost"}));
    EXPECT_EQ(header.displayModeButton()->toolTip(), QStringLiteral("Choose where sticky notes appear"));
}

TEST_F(HeaderFixture, LabelFollowsTheStoredSettingAndReadsUnknownTextAsPinned)
{
    struct Stored {
        QVariant value;
        const char *label;
        const char *symbol;
    };
    // The last two cases are a string that names no mode and a value that isn't text at all; both
    // must fall back to "Pinned".
    const Stored cases[] = {{QStringLiteral("desktop"), "Desktop", "desktopcomputer"},
                            {QStringLiteral("mouseThrough"), "Ghost", "cursorarrow.slash"},
                            {QStringLiteral("floating"), "Pinned", "pin.fill"},
                            {QVariant(true), "Pinned", "pin.fill"}};
    for (const Stored &c : cases) {
        // Written straight to the defaults, without the menu or an event, so the header has to
        // look at the stored value when asked.
        defaults.setValue(QStringLiteral("noteDisplayMode"), c.value);
        const NoteDisplayModes::Entry &entry = NoteDisplayModes::entryFor(header.displayMode());
        EXPECT_EQ(entry.labelText, QLatin1String(c.label)) << c.value.toString().toStdString();
        EXPECT_EQ(entry.labelSymbol, QLatin1String(c.symbol));
    }
    defaults.remove(QStringLiteral("noteDisplayMode"));
    // With no setting at all the mode is alwaysOnTop, the same result as for an unknown value.
    EXPECT_EQ(header.displayMode(), NoteDisplayMode::alwaysOnTop);
}

TEST_F(HeaderFixture, SearchButtonFlipsAndKeepsItsPlateLitWhileOn)
{
    header.resize(390, 42);
    header.show();
    QSignalSpy toggled(&header, &BoardHeader::searchToggled);
    BoardStripButton *search = header.searchButton();
    QTest::mouseClick(search, Qt::LeftButton, {}, search->rect().center());
    ASSERT_EQ(toggled.count(), 1);
    // The signal carries the new state, so a listener doesn't have to ask the header for it.
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_TRUE(header.showSearch());
    EXPECT_TRUE(search->hoverPlate()->active());
    // After the click the plate must stay visible because search is on, not because of hovering.
    EXPECT_GT(search->hoverPlate()->opacity(), 0.0) << "drawn without the pointer over it";

    QTest::mouseClick(search, Qt::LeftButton, {}, search->rect().center());
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
    EXPECT_FALSE(search->hoverPlate()->active());
}

TEST_F(HeaderFixture, CounterOpensTheStatisticsAndClosingThePopoverClearsIt)
{
    // Completed is set twice with the other counts in between, so the popover has to show the
    // latest value, 7, and not the first.
    header.setCompletedCount(0);
    header.setBurnedCount(2);
    header.setActiveCount(5);
    header.setCompletedCount(7);
    header.resize(390, 42);
    header.show();
    QSignalSpy stats(&header, &BoardHeader::showStatsChanged);

    BoardStripButton *counter = header.counterButton();
    QTest::mouseClick(counter, Qt::LeftButton, {}, counter->rect().center());
    // One click gives one signal, although it changes the flag and opens the popover.
    ASSERT_EQ(stats.count(), 1);
    EXPECT_TRUE(stats.at(0).at(0).toBool());
    BoardStatsPopover *popover = header.statsPopover();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), BoardStatsPopover::fixedWidth);
    EXPECT_EQ(popover->completed(), 7);
    EXPECT_EQ(popover->burned(), 2);
    EXPECT_EQ(popover->active(), 5);
    auto *heading = popover->findChild<QLabel *>(QStringLiteral("statsHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Crush Momentum"));

    // A click outside (the popup closing itself) turns showStats off.
    popover->close();
    // The popover closing itself must come back to the header as a change of its state, reported
    // during close() without waiting for the event loop.
    ASSERT_EQ(stats.count(), 2);
    EXPECT_FALSE(stats.at(1).at(0).toBool());
    EXPECT_FALSE(header.showStats());

    // The board turning it off closes the popover without a second report.
    QTest::mouseClick(counter, Qt::LeftButton, {}, counter->rect().center());
    EXPECT_TRUE(popover->isVisible());
    header.setShowStats(false);
    EXPECT_FALSE(popover->isVisible());
    // The three reports are the opening, the popover closing itself and the second opening. The
    // board's own setShowStats(false) adds none, since the caller already knows.
    EXPECT_EQ(stats.count(), 3);
}

TEST(BoardHeaderWidgetTest, GoesAwayWithItsPopoverOpen)
{
    Defaults defaults;
    Events events;
    // Created on the heap instead of through the fixture, because the test has to destroy the
    // header while its popover is still open.
    auto *header = new BoardHeader(defaults, events, nullptr, [] { return true; });
    header->show();
    QTest::mouseClick(header->counterButton(), Qt::LeftButton, {}, header->counterButton()->rect().center());
    ASSERT_TRUE(header->statsPopover()->isVisible());
    // The spy is attached after the opening click, so the count starts at zero and covers only
    // what destruction sends.
    QSignalSpy stats(header, &BoardHeader::showStatsChanged);
    delete header;
    // Destroying the header also takes down the popover, and that must not be reported as the user
    // closing it: a listener would then hear from an object that is half gone.
    EXPECT_EQ(stats.count(), 0);
}

TEST_F(HeaderFixture, SettingsButtonAsksForTheSettings)
{
    header.resize(390, 42);
    header.show();
    QSignalSpy settings(&header, &BoardHeader::settingsRequested);
    QTest::mouseClick(header.settingsButton(), Qt::LeftButton, {}, header.settingsButton()->rect().center());
    EXPECT_EQ(settings.count(), 1);
}

} // namespace
