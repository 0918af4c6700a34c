/*
 * Checks how a note's text becomes blocks, lines and tick boxes on a card, mostly through the
 * static layout function and once through real mouse clicks. Text with no checklist item gives one
 * bold block; otherwise a done/total counter comes first and the other rows follow. The widget
 * does not keep a change itself but hands the new text to its callback.
 */
#include "look/StickyChecklistBody.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ChecklistBodyWidget, PlainFaceIsOneBoldBlockWithinItsLineLimit)
{
    const QString longText = QStringLiteral("word ").repeated(80) + QStringLiteral("\n  <i>kept</i>");
    // A plain face shows three lines more than the limit passed in: 2 gives 5 and 4 gives 7. The
    // text is far longer than either, so the last line ends in an ellipsis.
    for (const auto &[limit, lines] : {std::pair{2, 5}, std::pair{4, 7}}) {
        const auto layout = StickyChecklistBody::layout(longText, 12.5, limit, 140);
        EXPECT_FALSE(layout.checklist);
        ASSERT_EQ(layout.blocks.size(), 1);
        EXPECT_EQ(layout.blocks[0].lines.size(), lines);
        EXPECT_TRUE(layout.boxes.isEmpty());
        EXPECT_TRUE(layout.blocks[0].font.bold());
        EXPECT_DOUBLE_EQ(layout.blocks[0].font.pointSizeF(), 13.5 * 0.75); // fontSize + 1 points
        EXPECT_TRUE(layout.blocks[0].lines.last().text.endsWith(QChar(0x2026)));
    }
    // Leading spaces and markup-looking text are shown verbatim.
    const auto shown = StickyChecklistBody::layout(QStringLiteral("  <b>x</b>"), 12.5, 2, 300);
    EXPECT_EQ(shown.blocks[0].lines[0].text, QStringLiteral("  <b>x</b>"));
}

TEST(ChecklistBodyWidget, ClickingABoxHandsBackTheToggledText)
{
    // The blank line and the line of spaces get no box but still count as lines, so the second
    // item is at position 3. Toggling it has to leave both of them untouched.
    const QString text = QStringLiteral("- [ ] first\n\n   \n- [ ] second");
    QStringList changes;
    StickyChecklistBody body(text, 12.5, 2, [&changes](const QString &t) { changes << t; });
    body.resize(200, body.heightForWidth(200));
    body.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&body));

    // Laid out at the width the widget was given, so that the box rectangles match what is on
    // screen and can be clicked.
    const auto layout = StickyChecklistBody::layout(text, 12.5, 2, 200);
    ASSERT_EQ(layout.blocks.first().lines.first().text, QStringLiteral("0/2"));
    ASSERT_EQ(layout.boxes.size(), 2);
    EXPECT_EQ(layout.boxes[1].position, 3);

    QTest::mouseClick(&body, Qt::LeftButton, {}, layout.boxes[1].rect.center().toPoint());
    EXPECT_EQ(changes, (QStringList{QStringLiteral("- [ ] first\n\n   \n- [x] second")}));
    EXPECT_EQ(body.text(), text); // the owner passes the new text back
    // The label is no button.
    QTest::mouseClick(&body, Qt::LeftButton, {}, QPoint(120, qRound(layout.boxes[0].rect.center().y())));
    // Still the one change from the box: x = 120 is beyond the box, on the label's row.
    EXPECT_EQ(changes.size(), 1);

    // A capital X counts as done too, hence 1/2. The plain line is part of the layout but not of
    // the counter.
    const auto mixed = StickyChecklistBody::layout(QStringLiteral("plain\n- [ ] open\n- [X] done"), 12.5, 2, 200);
    ASSERT_EQ(mixed.blocks.size(), 4); // counter, plain line, two labels
    EXPECT_EQ(mixed.blocks[0].lines[0].text, QStringLiteral("1/2"));
    // A plain line among items is set half a unit larger than the 12.5 passed in, where a face
    // without items gets a whole one.
    EXPECT_DOUBLE_EQ(mixed.blocks[1].font.pointSizeF(), 13.0 * 0.75);
    EXPECT_FALSE(mixed.blocks[2].struck);
    EXPECT_TRUE(mixed.blocks[3].struck);
    EXPECT_LT(mixed.blocks[3].color.alphaF(), 0.5f);
}

TEST(ChecklistBodyWidget, ALongNoteShowsWhatItsFirstLinesShow)
{
    // Megabytes of text lay out as their first lines do: the cap keeps every shown line.
    QString plain = QStringLiteral("first line of a long note\n");
    while (plain.size() < 2 * 1024 * 1024)
        plain += QStringLiteral("more words that wrap across the card ");
    const auto whole = StickyChecklistBody::layout(plain, 12.5, 2, 140);
    // The first 600 characters are more than five lines of this width can hold, so both layouts
    // are cut at the same place and even the shortened last line must agree.
    const auto start = StickyChecklistBody::layout(plain.left(600), 12.5, 2, 140);
    ASSERT_EQ(whole.blocks.size(), 1);
    ASSERT_EQ(whole.blocks[0].lines.size(), start.blocks[0].lines.size());
    for (qsizetype i = 0; i < whole.blocks[0].lines.size(); ++i)
        EXPECT_EQ(whole.blocks[0].lines[i].text, start.blocks[0].lines[i].text) << i;

    // A long checklist: the counter still counts every item; only the rows that fit are laid out.
    QString list;
    // Each fourth item is done, from 0 on, which makes 25000 of 100000. The line break after the
    // last item adds no item.
    for (int i = 0; i < 100000; ++i)
        list += i % 4 == 0 ? QStringLiteral("- [x] done %1\n").arg(i) : QStringLiteral("- [ ] open %1\n").arg(i);
    // The last argument is the height available for the rows; without it, as in the calls above,
    // no row is held back for lack of room.
    const auto checklist = StickyChecklistBody::layout(list, 12.5, 2, 140, 120);
    ASSERT_TRUE(checklist.checklist);
    EXPECT_EQ(checklist.blocks[0].lines[0].text, QStringLiteral("25000/100000"));
    ASSERT_FALSE(checklist.boxes.isEmpty());
    EXPECT_LT(checklist.boxes.size(), 20);
    EXPECT_EQ(checklist.boxes[1].position, 1);
    EXPECT_TRUE(checklist.boxes[0].done);
    // Shown and hidden rows together make up the whole list, so none is lost or counted twice at
    // the cut.
    EXPECT_EQ(checklist.hiddenRows + checklist.boxes.size(), 100000);
}

TEST(ChecklistBodyWidget, RowsThatDoNotFitAreCountedInAMoreLine)
{
    const QString text = QStringLiteral("- [ ] one\n- [x] two\n- [ ] three\n- [ ] four\n- [ ] five");
    const auto all = StickyChecklistBody::layout(text, 12.5, 2, 150);
    ASSERT_EQ(all.boxes.size(), 5);
    EXPECT_EQ(all.hiddenRows, 0);
    // From room for everything down to room for the counter and the more line alone.
    for (qreal room : {all.height, all.height - 1, all.height * 0.6, all.height * 0.35, 30.0}) {
        // Whatever the room, the shown and hidden rows must add up to the five items and the
        // height must stay within the room, give or take rounding.
        const auto fit = StickyChecklistBody::layout(text, 12.5, 2, 150, room);
        EXPECT_EQ(fit.boxes.size() + fit.hiddenRows, 5) << room;
        EXPECT_LE(fit.height, room + 0.01) << room;
        if (fit.hiddenRows > 0) {
            // value(0) gives an empty line if the block has none, so a missing text fails the
            // comparison instead of reading past the end.
            EXPECT_EQ(fit.blocks.last().lines.value(0).text, StickyChecklistBody::moreRowsText(fit.hiddenRows)) << room;
            for (const auto &box : fit.boxes)
                EXPECT_LE(box.rect.bottom(), room) << room;
        }
    }
    EXPECT_EQ(StickyChecklistBody::moreRowsText(2), QStringLiteral("+2 more"));
}

TEST(ChecklistBodyWidget, EachParagraphIsLaidOutInItsOwnDirection)
{
    // An Arabic text of two words; the Hebrew one below is a single word.
    const QString arabic = QStringLiteral("\u0627\u0634\u062A\u0631\u064A \u062D\u0644\u064A\u0628");
    const QString hebrew = QStringLiteral("\u05D7\u05DC\u05D1");
    const qreal width = 150;
    // A plain face of three paragraphs: right-to-left ones end at the right edge.
    const auto plain = StickyChecklistBody::layout(arabic + QStringLiteral("\nmilk\n") + hebrew, 12.5, 2, width);
    ASSERT_EQ(plain.blocks.size(), 1);
    const auto &lines = plain.blocks[0].lines;
    ASSERT_EQ(lines.size(), 3);
    for (int i : {0, 2}) {
        EXPECT_TRUE(lines[i].rightToLeft) << i;
        EXPECT_NEAR(lines[i].baseline.x() + lines[i].width, width, 0.5) << i;
    }
    EXPECT_FALSE(lines[1].rightToLeft);
    EXPECT_EQ(lines[1].baseline.x(), 0);

    // A right-to-left item has its box at the right and its label ending beside it.
    const auto list =
        StickyChecklistBody::layout(QStringLiteral("- [ ] ") + hebrew + QStringLiteral("\n- [ ] milk"), 12.5, 2, width);
    ASSERT_EQ(list.boxes.size(), 2);
    EXPECT_NEAR(list.boxes[0].rect.right(), width, 0.5);
    EXPECT_EQ(list.boxes[1].rect.left(), 0);
    // Block 0 is the counter, so the first item's label is block 1.
    const auto &label = list.blocks[1].lines[0];
    EXPECT_TRUE(label.rightToLeft);
    EXPECT_LE(label.baseline.x() + label.width, list.boxes[0].rect.left());
}

} // namespace
