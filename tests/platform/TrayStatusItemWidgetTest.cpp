#include "platform/linux/TrayStatusItem.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QList<StatusMenuEntry> sampleEntries(int *triggered)
{
    StatusMenuEntry open;
    open.title = "Open Board";
    open.shortcutText = "Super+Shift+T";
    open.shortcut = QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T);
    open.symbol = "macwindow.on.rectangle";
    open.trigger = [triggered] { ++*triggered; };
    StatusMenuEntry privacy;
    privacy.title = "Hide Notes & More";
    privacy.checkable = true;
    privacy.checked = true;
    privacy.enabled = false;
    privacy.note = "Not available on this desktop.";
    return {open, StatusMenuEntry::separator(), privacy};
}

TEST(TrayStatusItem, OwnMenuWritesNativeShortcutsAndNotes)
{
    int triggered = 0;
    QMenu menu;
    TrayStatusItem::fillMenu(&menu, sampleEntries(&triggered), /*hostDrawsMenu=*/false);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4); // the note is a quiet line under its item
    // Qt itself would write "Meta+Shift+T".
    EXPECT_EQ(actions[0]->text(), "Open Board\tSuper+Shift+T");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Hide Notes && More"); // an ampersand is no mnemonic
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_EQ(actions[3]->text(), "Not available on this desktop.");
    EXPECT_FALSE(actions[3]->isEnabled());
    actions[0]->trigger();
    EXPECT_EQ(triggered, 1);

    // Key equivalents of the open menu; disabled items and other keys do nothing.
    EXPECT_TRUE(TrayStatusItem::runShortcut(&menu, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T)));
    EXPECT_EQ(triggered, 2);
    EXPECT_FALSE(TrayStatusItem::runShortcut(&menu, QKeySequence(Qt::CTRL | Qt::Key_T)));
    actions[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(TrayStatusItem::runShortcut(&menu, QKeySequence(Qt::CTRL | Qt::Key_P)));
    EXPECT_EQ(triggered, 2);

    // Filled again: the old items go.
    TrayStatusItem::fillMenu(&menu, sampleEntries(&triggered), /*hostDrawsMenu=*/true);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0]->text(), "Open Board"); // the host writes the keys itself
}

} // namespace
