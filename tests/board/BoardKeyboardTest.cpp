/*
 * Checks the board's keyboard rules without a widget, in two tables. One feeds handleBoardKey() a
 * list of ids, a selection and a Press and compares the Outcome; the other feeds pressFromEvent()
 * Qt key events and compares the Press. Between them they cover the path from a key event to the
 * decision.
 */
#include "board/BoardKeyboard.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <vector>

using namespace BoardKeyboard;

namespace {
// Position p holds "note-(p + 1)", so ids(3).at(2) is "note-3".
QList<QString> ids(int n)
{
    QList<QString> out;
    for (int i = 0; i < n; ++i)
        out.append(QStringLiteral("note-%1").arg(i + 1));
    return out;
}
} // namespace

TEST(BoardKeyboardTest, DecidesEachKey)
{
    const QList<QString> four = ids(4);
    const QString hidden = QStringLiteral("not-listed");
    // The markers are negative so that they can't be mistaken for a position in the list.
    constexpr int none = -1;
    constexpr int cleared = -2;
    constexpr int unchanged = -3;
    // Positions refer to the list before the key. A row that expects no crush and no opening
    // leaves the last two fields out.
    struct Case {
        const char *name;
        int count;
        int selected; // position, none, or -4 for a hidden note
        Press press;
        bool handled;
        int select; // position, cleared or unchanged
        int crush = none;
        int open = none;
    };
    // Notes stand in two columns: down and up move by 2, right and left by 1, held within the
    // list. From 3 of five notes, down gives 3 + 2 = 5, clamped to 4. Crushing position 1 of three
    // selects 2, the follower; crushing position 2, the last, selects 1.
    const std::vector<Case> cases{
        {"down from nothing selects first", 4, none, {Key::down}, true, 0},
        {"down by two", 4, 0, {Key::down}, true, 2},
        {"right", 4, 2, {Key::right}, true, 3},
        {"up by two", 4, 3, {Key::up}, true, 1},
        {"left", 4, 1, {Key::left}, true, 0},
        {"left stays at first", 4, 0, {Key::left}, true, 0},
        {"down clamps to last", 5, 3, {Key::down}, true, 4},
        {"left from nothing selects first", 4, none, {Key::left}, true, 0},
        {"right from hidden selects first", 4, -4, {Key::right}, true, 0},
        {"shift right is right", 4, 1, {Key::right, false}, true, 2},
        {"ctrl backspace on last selects new last", 3, 2, {Key::backspace, true}, true, 1, 2},
        {"ctrl backspace in the middle selects follower", 3, 1, {Key::backspace, true}, true, 2, 1},
        {"ctrl backspace on only card clears", 1, 0, {Key::backspace, true}, true, cleared, 0},
        {"backspace alone passes", 3, 1, {Key::backspace, false}, false, unchanged},
        {"ctrl backspace with nothing selected passes", 3, none, {Key::backspace, true}, false, unchanged},
        {"ctrl backspace on hidden passes", 3, -4, {Key::backspace, true}, false, unchanged},
        {"return opens", 3, 1, {Key::returnKey}, true, unchanged, none, 1},
        {"return on hidden passes", 3, -4, {Key::returnKey}, false, unchanged},
        {"return with nothing passes", 3, none, {Key::returnKey}, false, unchanged},
        {"escape clears", 3, 1, {Key::escape}, true, cleared},
        {"escape clears hidden", 3, -4, {Key::escape}, true, cleared},
        {"escape with nothing passes", 3, none, {Key::escape}, false, unchanged},
        {"other key passes", 3, 1, {Key::other}, false, unchanged},
        {"empty board passes arrows", 0, none, {Key::down}, false, unchanged},
        {"empty board passes escape", 0, -4, {Key::escape}, false, unchanged},
    };
    for (const Case &c : cases) {
        const QList<QString> list = c.count == 4 ? four : ids(c.count);
        std::optional<QString> selected;
        if (c.selected >= 0)
            selected = list.at(c.selected);
        else if (c.selected == -4)
            selected = hidden;
        const Outcome out = handleBoardKey(list, selected, c.press);
        EXPECT_EQ(out.handled, c.handled) << c.name;
        // select is an optional within an optional: empty outside leaves the selection alone, set
        // outside but empty inside clears it, and set in both names the note to select.
        if (c.select == unchanged)
            EXPECT_FALSE(out.select.has_value()) << c.name;
        else if (c.select == cleared)
            EXPECT_TRUE(out.select && !out.select->has_value()) << c.name;
        else
            EXPECT_EQ(out.select, std::optional<std::optional<QString>>(list.at(c.select))) << c.name;
        // Crush and open are compared in each row, so a key that does more than its row says fails
        // too.
        EXPECT_EQ(out.crush, c.crush == none ? std::nullopt : std::optional<QString>(list.at(c.crush))) << c.name;
        EXPECT_EQ(out.open, c.open == none ? std::nullopt : std::optional<QString>(list.at(c.open))) << c.name;
    }
}

TEST(BoardKeyboardTest, ReadsQtKeysWithCtrlForCommand)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        Key expected;
        bool command;
    };
    // Ctrl counts as the command key even with Shift or Alt held, while Meta does not. Keypad
    // Enter reads as Return. An auto-repeated Down reads as other, which the table above lets
    // pass, so a held arrow key moves the selection once.
    const std::vector<Case> cases{
        {Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier, false, Key::backspace, true},
        {Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier, false, Key::backspace, true},
        {Qt::Key_Backspace, Qt::MetaModifier, false, Key::backspace, false},
        {Qt::Key_Right, Qt::ShiftModifier, false, Key::right, false},
        {Qt::Key_Enter, Qt::KeypadModifier, false, Key::returnKey, false},
        {Qt::Key_Down, Qt::NoModifier, true, Key::other, false},
        {Qt::Key_A, Qt::NoModifier, false, Key::other, false},
    };
    for (const Case &c : cases) {
        // The event is built directly, so the test needs neither a window nor focus, and
        // auto-repeat can be set at will.
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
        const Press press = pressFromEvent(event);
        EXPECT_EQ(press.key, c.expected) << c.key;
        EXPECT_EQ(press.command, c.command) << c.key;
    }
}
