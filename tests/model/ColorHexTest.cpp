/*
 * Checks colour parsing, the ink derived from a paper colour, the tints of the task stamps and two
 * settings read through Defaults. Hex texts run through one table, so a new rule for odd input is
 * one more row. Text that cannot be read ends in two ways: a wrong length gives white, while an
 * accepted length with unreadable characters gives the number scanned so far, black if there was
 * none.
 */
#include "model/ColorHex.h"
#include "model/Theme.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char16_t *text;
    int red, green, blue;
};

} // namespace

TEST(ColorHex, ParsesByTheLengthOfTheTrimmedText)
{
    // The scanned digits form one number, filled from the blue end. "#12GG34" has six characters
    // and scans as 0x12, so blue is 18 and the rest 0; a lone "e" in a text of three characters is
    // doubled to 0xEE, again in blue.
    const HexCase cases[] = {
        {u"#FFE169", 255, 225, 105},
        {u"FFE169", 255, 225, 105},
        {u" #FFE169 ", 255, 225, 105},
        {u"\t#ffe169;\n", 255, 225, 105},
        {u"#abc", 0xAA, 0xBB, 0xCC},
        {u"#FFF", 255, 255, 255},
        {u"#000", 0, 0, 0},
        {u"", 255, 255, 255},
        {u"#", 255, 255, 255},
        {u"#12345", 255, 255, 255},
        {u"#FFE169FF", 255, 255, 255},
        {u"#GGGGGG", 0, 0, 0},   // six characters, no digit
        {u"#12GG34", 0, 0, 18},  // the scan stops after "12"
        {u"0x0FFF", 0, 15, 255}, // prefix skipped, still six characters
        {u"0X0FFF", 0, 15, 255},
        {u"0xZZZZ", 0, 0, 0},
        {u"#FF E169", 255, 255, 255},                  // the inner space stays: seven characters
        {u"#e\u0301e\u0301e\u0301", 0, 0, 0xEE},       // three graphemes; the scan reads "e" only
        {u"\U0001F600ABC", 0xAA, 0xBB, 0xCC},          // an emoji is no letter: trimmed, three characters left
        {u"#\U0001D7D9\U0001D7D9\U0001D7D9", 0, 0, 0}, // mathematical digits count but do not scan
    };
    for (const HexCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const QColor color = colorFromHex(text);
        EXPECT_EQ(color.red(), c.red);
        EXPECT_EQ(color.green(), c.green);
        EXPECT_EQ(color.blue(), c.blue);
        EXPECT_EQ(color.alpha(), 255);
        EXPECT_EQ(color.spec(), QColor::Rgb);
    }
}

TEST(ColorHex, InkIsThePaperAtTwentyTwoPercent)
{
    // The tolerance is finer than an eight-bit channel: 56/255 is 0.2196 and would fail.
    EXPECT_NEAR(inkOnPaper(QStringLiteral("#FFFFFF")).redF(), 0.22, 1e-4);
    EXPECT_NEAR(inkOnPaper(QStringLiteral("#FFFFFF")).blueF(), 0.22, 1e-4);
    EXPECT_EQ(inkOnPaper(QStringLiteral("#000000")), QColor(0, 0, 0));
    const QColor ink = inkOnPaper(QStringLiteral("#FFE169"));
    EXPECT_NEAR(ink.greenF(), 0.22 * 225 / 255.0, 1e-4);
    EXPECT_EQ(ink.alpha(), 255);
}

TEST(Theme, PaletteTintsAndSettings)
{
    ASSERT_EQ(notePalette().size(), 7);
    EXPECT_EQ(notePalette().first(), QString::fromLatin1(Theme::accentHex));
    EXPECT_EQ(notePalette().last(), QStringLiteral("#C77DFF"));

    EXPECT_EQ(tintColor(TaskStamp::none).alpha(), 0);
    EXPECT_EQ(tintColor(TaskStamp::urgent), QColor(0xB9, 0x1C, 0x1C));
    EXPECT_EQ(tintColor(TaskStamp::approved), QColor(0x14, 0x53, 0x2D));
    for (TaskStamp stamp : allCases<TaskStamp>()) {
        if (stamp != TaskStamp::none) {
            EXPECT_EQ(tintColor(stamp).alpha(), 255) << rawValue(stamp).toStdString();
        }
    }

    // With nothing stored, both readers give their fallback.
    Defaults d;
    EXPECT_EQ(currentBoardMood(d), BoardMood::obsidian);
    EXPECT_EQ(currentNoteDisplayMode(d), NoteDisplayMode::alwaysOnTop);
    d.setValue(QStringLiteral("boardMood"), QStringLiteral("corkboard"));
    d.setValue(QStringLiteral("noteDisplayMode"), QStringLiteral("mouseThrough"));
    EXPECT_EQ(currentBoardMood(d), BoardMood::corkboard);
    EXPECT_EQ(currentNoteDisplayMode(d), NoteDisplayMode::mouseThrough);
    // A wrong letter case and a bool both give the fallback, not the valid value stored just
    // before.
    d.setValue(QStringLiteral("boardMood"), QStringLiteral("Corkboard"));
    d.setValue(QStringLiteral("noteDisplayMode"), true);
    EXPECT_EQ(currentBoardMood(d), BoardMood::obsidian);
    EXPECT_EQ(currentNoteDisplayMode(d), NoteDisplayMode::alwaysOnTop);
}
