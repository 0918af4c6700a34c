/*
 * Checks the rules that decide how a desktop note looks, what it shows and where its window goes,
 * mostly with tables of inputs and expected results. The rules are plain functions of their
 * arguments, so no window is opened and the tests can run in any order. The drag tracker is the
 * one part with state: it is fed a press, moves and a release, and answers whether the pointer's
 * travel belongs to a drag or to a click.
 */
#include "desktop/DesktopNoteRules.h"
#include "desktop/DragTracker.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace DesktopNoteRules;

namespace {

// Level, click-through, opacity and ghost look depend on the mode. Showing on all spaces and
// staying out of taskbar and pager hold for each of the three modes.
TEST(DesktopNoteRules, DisplayPolicyPerMode)
{
    struct Row {
        NoteDisplayMode mode;
        WindowLevel level;
        bool clickThrough;
        double alpha;
        bool ghost;
    };
    const Row rows[] = {
        {NoteDisplayMode::alwaysOnTop, WindowLevel::floating, false, 1.0, false},
        {NoteDisplayMode::desktop, WindowLevel::desktop, false, 1.0, false},
        {NoteDisplayMode::mouseThrough, WindowLevel::floating, true, 0.6, true},
    };
    for (const Row &row : rows) {
        const DisplayPolicy p = displayPolicy(row.mode);
        EXPECT_EQ(p.level, row.level) << rawValue(row.mode).toStdString();
        EXPECT_EQ(p.clickThrough, row.clickThrough) << rawValue(row.mode).toStdString();
        EXPECT_DOUBLE_EQ(p.alpha, row.alpha);
        EXPECT_EQ(p.ghost, row.ghost);
        EXPECT_TRUE(p.allSpaces);
        EXPECT_TRUE(p.skipTaskbarAndPager);
    }
}

TEST(DesktopNoteRules, SharingAndGhostFade)
{
    // Counts through all eight combinations of the three flags. Any single one is enough to hide
    // the window, so only 0 gives false; 5, for example, is private plus the setting.
    for (int bits = 0; bits < 8; ++bits) {
        const bool priv = bits & 1, ghost = bits & 2, setting = bits & 4;
        EXPECT_EQ(hiddenFromCapture(priv, ghost, setting), bits != 0) << bits;
    }
    // With the first argument true the result is 1.0 whatever the second says. Otherwise the
    // second picks 0.12 over 0.6.
    EXPECT_DOUBLE_EQ(ghostTargetAlpha(true, true), 1.0);
    EXPECT_DOUBLE_EQ(ghostTargetAlpha(true, false), 1.0);
    EXPECT_DOUBLE_EQ(ghostTargetAlpha(false, true), 0.12);
    EXPECT_DOUBLE_EQ(ghostTargetAlpha(false, false), 0.6);
    EXPECT_FALSE(ghostAlphaChanges(0.6, 0.605));
    // Differences below about 0.01 count as no change. The tiny subtraction keeps the case just
    // under that border, where rounding could tip an exact 0.61 either way.
    EXPECT_FALSE(ghostAlphaChanges(0.6, 0.61 - 1e-9));
    EXPECT_TRUE(ghostAlphaChanges(0.6, 0.12));
    EXPECT_TRUE(ghostAlphaChanges(0.12, 1.0));
}

// Empty lines at the start are skipped, so "\n\nAfter blanks\nnext" yields "After blanks".
TEST(DesktopNoteRules, FirstLineOfTheTab)
{
    const std::pair<QString, QString> rows[] = {
        {"Buy milk\nand bread", "Buy milk"},
        {"\n\nAfter blanks\nnext", "After blanks"},
        {"", ""},
        {"\n\n", "\n\n"},       // no piece: the whole text, unchanged
        {"   \nsecond", "   "}, // a line of spaces counts as a line
    };
    for (const auto &[text, line] : rows)
        EXPECT_EQ(firstLine(text), line) << text.toStdString();
}

TEST(DesktopNoteRules, RestingTiltIsOneOfFiveAndStable)
{
    // The set compares doubles exactly, so the function has to return these very values and not
    // sums that merely come close.
    const QSet<double> allowed{-0.9, -0.45, 0.0, 0.45, 0.9};
    QSet<double> seen;
    // With evenly spread tilts, the chance that 200 random ids miss one of the five is about 5 ×
    // 0.8^200, or 2e-19, so the last check does not fail by luck.
    for (int i = 0; i < 200; ++i) {
        const QUuid id = QUuid::createUuid();
        const double angle = restingAngle(id);
        EXPECT_TRUE(allowed.contains(angle)) << angle;
        EXPECT_EQ(restingAngle(id), angle);
        seen.insert(angle);
    }
    EXPECT_EQ(seen, allowed); // every tilt occurs
}

// The tab needs a tucked note with no hover, edit or crush going on; each of those opens the full
// face. The header buttons ask for hover without editing or crushing, and being tucked makes no
// difference to them.
TEST(DesktopNoteRules, FaceAndHeaderChoice)
{
    struct Row {
        bool tucked, hovered, editing, crushing;
        Face face;
        bool header;
    };
    const Row rows[] = {
        {true, false, false, false, Face::tab, false},   {true, true, false, false, Face::full, true},
        {true, false, true, false, Face::full, false},   {true, false, false, true, Face::full, false},
        {false, false, false, false, Face::full, false}, {false, true, false, false, Face::full, true},
        {false, true, true, false, Face::full, false},   {false, true, false, true, Face::full, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(face(r.tucked, r.hovered, r.editing, r.crushing), r.face);
        EXPECT_EQ(headerButtonsVisible(r.hovered, r.editing, r.crushing), r.header);
    }
}

TEST(DesktopNoteRules, WindowsOffEveryScreenComeBack)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // The first screen gives up its top 30 rows. Lost windows are placed by these areas, not by
    // the full screens.
    const QList<QRect> available{QRect(0, 30, 1920, 1050), QRect(1920, 0, 1280, 1024)};
    const QSize size(250, 230);
    struct Row {
        QPoint at;
        QPoint expected;
    };
    // The second screen ends at 1920 + 1280 = 3200, so a window 250 wide stops at 2950 and keeps
    // its y of 500. In the first, the lowest top edge is 30 + 1050 - 230 = 850.
    const Row rows[] = {
        {{100, 100}, {100, 100}},   // on a screen: untouched
        {{1900, 500}, {1900, 500}}, // across two screens: untouched
        {{4000, 500}, {2950, 500}}, // right of everything: into the nearest, the second
        {{-600, -400}, {0, 30}},    // above-left: into the first's available area
        {{500, 3000}, {500, 850}},  // below: up into the first
    };
    for (const Row &r : rows)
        EXPECT_EQ(keptOnScreen(QRect(r.at, size), screens, available).topLeft(), r.expected)
            << r.at.x() << "," << r.at.y();
    // With no screens to choose from, the rectangle comes back unchanged.
    EXPECT_EQ(keptOnScreen(QRect(QPoint(5000, 5000), size), {}, {}).topLeft(), QPoint(5000, 5000));
}

TEST(DragTracker, ThresholdThenExactTravel)
{
    struct Row {
        QPoint move;
        bool drags;
    };
    // The straight-line distance has to exceed 4. (3, 2) is about 3.6 and stays a click, exactly 4
    // does too, while (3, 3) is about 4.24 and drags.
    const Row rows[] = {{{4, 0}, false}, {{0, -4}, false}, {{3, 2}, false},
                        {{3, 3}, true},  {{5, 0}, true},   {{-2, -4}, true}};
    for (const Row &r : rows) {
        DragTracker t;
        // Takes the pointer first, then the window's origin. Later origins are that origin plus
        // the whole travel since the press.
        t.press(QPoint(500, 400), QPoint(100, 50));
        const DragTracker::Move m = t.move(QPoint(500, 400) + r.move);
        EXPECT_EQ(m.dragStarted, r.drags) << r.move.x() << "," << r.move.y();
        EXPECT_EQ(m.passOn, !r.drags);
        if (r.drags) {
            EXPECT_EQ(m.windowOrigin, QPoint(100, 50) + r.move);
        }
        EXPECT_EQ(t.release(), r.drags); // a drag's release is swallowed, a click's is not
        EXPECT_FALSE(t.isPressed());
    }

    // Once dragging, every move follows the pointer from the press, back inside the threshold too.
    DragTracker t;
    t.press(QPoint(10, 10), QPoint(300, 300));
    EXPECT_TRUE(t.move(QPoint(30, 10)).dragStarted);
    // Travel is 11 - 10 = 1, so the window sits at 301. The start is reported once, and the move
    // is still kept from the content although it is back within the threshold.
    const DragTracker::Move back = t.move(QPoint(11, 10));
    EXPECT_FALSE(back.dragStarted);
    EXPECT_FALSE(back.passOn);
    EXPECT_EQ(back.windowOrigin, QPoint(301, 300));
    // Without a press nothing moves.
    DragTracker idle;
    EXPECT_TRUE(idle.move(QPoint(100, 100)).passOn);
    EXPECT_FALSE(idle.move(QPoint(100, 100)).windowOrigin);
    EXPECT_FALSE(idle.release());
}

} // namespace
