/*
 * Drives the status bar controller through a fake status item and checks its menu, its click
 * handling and the privacy flag. The harness wires the action callbacks to a list of names, apart
 * from the anchor, which it keeps; a test clicks or chooses on the item and then reads which
 * actions ran and in what order. Defaults and events are shared with the controller, so the tests
 * can read the stored flag and count the change signal.
 */
#include "app/StatusBarController.h"

#include "model/Events.h"
#include "platform/Defaults.h"
#include "support/FakeStatusItem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Harness {
    explicit Harness(bool withSettings = false, bool canHide = false)
    {
        StatusBarController::Actions actions;
        actions.setAnchor = [this](StatusBarController::AnchorButton anchor) { this->anchor = anchor; };
        actions.toggleRelativeTo = [this](StatusBarController::AnchorButton anchor) {
            calls << "toggleRelativeTo";
            // With no anchor set, an empty rectangle is recorded instead of calling an empty
            // anchor.
            toggledFrom = anchor ? anchor().icon : QRect();
        };
        actions.toggleDesk = [this] { calls << "toggleDesk"; };
        actions.addTask = [this] { calls << "addTask"; };
        // Leaving this action unset is what makes the Settings entry come up disabled.
        if (withSettings)
            actions.openSettings = [this] { calls << "openSettings"; };
        actions.quit = [this] { calls << "quit"; };
        controller = std::make_unique<StatusBarController>(std::move(actions), std::unique_ptr<StatusItem>(item),
                                                           &defaults, &events, canHide);
    }

    // Ownership goes to the controller in the constructor. This pointer stays behind to drive the
    // fake, so don't use it once the controller is gone.
    FakeStatusItem *item = new FakeStatusItem;
    Defaults defaults;
    Events events;
    QStringList calls;
    StatusBarController::AnchorButton anchor;
    QRect toggledFrom;
    // Declared last so that it is destroyed first, while the defaults, the events and the members
    // its actions write to still exist.
    std::unique_ptr<StatusBarController> controller;
};

TEST(StatusBarController, MenuHasItsItemsInOrderWithNativeKeys)
{
    Harness h;
    const QList<StatusMenuEntry> menu = h.item->openMenu();
    struct Expected {
        const char *title;
        const char *keys;
        const char *symbol;
        bool enabled;
    };
    // A null title marks a separator, for which the loop checks just the kind. Two entries are
    // disabled because the plain harness gives no settings action and passes canHide as false.
    const Expected expected[] = {
        {"Open Board", "Super+Shift+T", "macwindow.on.rectangle", true},
        {"New Note", "Ctrl+N", "plus.circle.fill", true},
        {nullptr, nullptr, nullptr, true},
        {"Hide Notes from Screen Sharing", "", "eye.slash", false},
        {"Settings…", "Ctrl+,", "gearshape", false},
        {"Quit Vastrelkin", "Ctrl+Q", "", true},
    };
    // Ends the test on a mismatch, because the loop uses the menu's index in expected: a seventh
    // entry would read past its six rows.
    ASSERT_EQ(menu.size(), int(std::size(expected)));
    for (int i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(i);
        if (!expected[i].title) {
            EXPECT_EQ(menu[i].kind, StatusMenuEntry::Kind::separator);
            continue;
        }
        EXPECT_EQ(menu[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(menu[i].shortcutText, QString::fromUtf8(expected[i].keys));
        EXPECT_EQ(menu[i].symbol, QString::fromUtf8(expected[i].symbol));
        EXPECT_EQ(menu[i].enabled, expected[i].enabled);
    }
    // The key sequences are checked apart from their texts, since the two are separate fields:
    // Qt::META in entry 0 goes with "Super" in its text.
    EXPECT_EQ(menu[0].shortcut, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(menu[1].shortcut, QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(menu[5].shortcut, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Where capture cannot be avoided the item says so rather than promising it.
    EXPECT_FALSE(menu[3].note.isEmpty());
    EXPECT_TRUE(menu[3].checkable);

    EXPECT_EQ(h.item->menuTitle, "Vastrelkin");
    EXPECT_EQ(h.item->toolTip, QString::fromUtf8("Vastrelkin — Super+Shift+T"));
    EXPECT_TRUE(h.item->visible);
    EXPECT_FALSE(h.item->icon.isNull());
}

TEST(StatusBarController, ClicksAndItemsReachTheirActions)
{
    Harness h(/*withSettings=*/true);
    h.item->rect = QRect(1800, 0, 24, 24);
    ASSERT_TRUE(h.anchor);
    EXPECT_EQ(h.anchor().icon, QRect(1800, 0, 24, 24)); // read when used, not at construction

    h.item->click();
    EXPECT_EQ(h.toggledFrom, QRect(1800, 0, 24, 24));
    EXPECT_TRUE(h.item->choose("Open Board"));
    EXPECT_TRUE(h.item->choose("New Note"));
    EXPECT_TRUE(h.item->choose(QString::fromUtf8("Settings…")));
    EXPECT_TRUE(h.item->choose("Quit Vastrelkin"));
    // The click on the icon takes the anchored toggle and "Open Board" the plain one, so mixing up
    // the two would show here as a wrong name.
    EXPECT_EQ(h.calls, (QStringList{"toggleRelativeTo", "toggleDesk", "addTask", "openSettings", "quit"}));

    // No tray geometry (StatusNotifierItem): no icon, and no click point before a click.
    h.item->rect = QRect();
    // Forgets any earlier click, so that lastClick can be seen empty before clickAt() sets a new
    // point.
    h.item->clickPosition.reset();
    EXPECT_TRUE(h.anchor().icon.isNull());
    EXPECT_FALSE(h.anchor().lastClick.has_value());
    // The point of a click is kept for later drops (the hot key, "Open Board").
    h.item->clickAt(QPoint(1810, 1070));
    EXPECT_EQ(h.anchor().lastClick, QPoint(1810, 1070));
    h.item->choose("Open Board");
    EXPECT_EQ(h.anchor().lastClick, QPoint(1810, 1070));
}

TEST(StatusBarController, SettingsStaysDisabledWithoutAnAction)
{
    Harness h;
    EXPECT_FALSE(h.item->choose(QString::fromUtf8("Settings…")));
    EXPECT_TRUE(h.calls.isEmpty());
}

TEST(StatusBarController, PrivacyItemShowsTheStoredFlagAndTogglesIt)
{
    Harness h(false, /*canHide=*/true);
    QSignalSpy privacy(&h.events, &Events::notePrivacyChanged);
    EXPECT_FALSE(h.item->openMenu()[3].checked);
    EXPECT_TRUE(h.item->openMenu()[3].enabled);
    EXPECT_TRUE(h.item->openMenu()[3].note.isEmpty());

    ASSERT_TRUE(h.item->choose("Hide Notes from Screen Sharing"));
    // Comparing with an optional tells a stored value from none: after the second toggle below,
    // the flag must be a stored false, not a missing one.
    EXPECT_EQ(h.defaults.boolValue("hideFromScreenShare"), std::optional<bool>(true));
    EXPECT_EQ(privacy.count(), 1);
    EXPECT_TRUE(h.item->openMenu()[3].checked); // the next menu shows the new state

    // Called directly, the toggle starts from the true that the menu choice stored, so it writes
    // false and signals a second time.
    h.controller->togglePrivacy();
    EXPECT_EQ(h.defaults.boolValue("hideFromScreenShare"), std::optional<bool>(false));
    EXPECT_EQ(privacy.count(), 2);

    // The flag stored by settings elsewhere shows in the disabled item on this desktop too.
    Harness x11;
    x11.defaults.setValue("hideFromScreenShare", true);
    EXPECT_TRUE(x11.item->openMenu()[3].checked);
    EXPECT_FALSE(x11.item->openMenu()[3].enabled);
}

TEST(StatusBarController, MenuBuiltBeforeTheControllerDiedDoesNothing)
{
    auto h = std::make_unique<Harness>();
    // The list is held by value and taken before the reset, because the item was handed to the
    // controller and can't be asked for a menu afterwards.
    const QList<StatusMenuEntry> menu = h->item->openMenu();
    h->controller.reset();
    for (const StatusMenuEntry &entry : menu) {
        // An entry may carry no trigger, and calling an empty function would throw.
        if (entry.trigger)
            entry.trigger();
    }
    EXPECT_TRUE(h->calls.isEmpty());
}

} // namespace
