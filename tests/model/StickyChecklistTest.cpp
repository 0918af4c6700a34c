/*
 * Feeds literal note text to the StickyChecklist functions and compares the lines, text or counts
 * they return. Each test passes in whole strings and keeps nothing between calls, so the tests do
 * not depend on their order. The line splitting checked first shows again in later tables, where
 * "\r\n" gives both ensureChecklist and toggle an extra empty line.
 */
#include "model/StickyChecklist.h"

#include <gtest/gtest.h>

using namespace StickyChecklist;

namespace {
struct TextCase {
    QString input;
    QString expected;
};
} // namespace

TEST(StickyChecklist, SplitsAtEveryNewlineCharacter)
{
    EXPECT_EQ(lines(QString()), QStringList{QString()});
    EXPECT_EQ(lines(QStringLiteral("a")), QStringList{QStringLiteral("a")});
    // Both "\r" and "\n" end a line, so the pair leaves an empty line between a and b.
    EXPECT_EQ(lines(QStringLiteral("a\r\nb")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // U+2028 and U+0085 split as well, and a final newline leaves an empty last line: three
    // separators give four lines.
    EXPECT_EQ(lines(QStringLiteral("a\u2028b\u0085c\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()}));
}

TEST(StickyChecklist, FindsMarkersAnywhereInALine)
{
    EXPECT_TRUE(isChecklistLine(QStringLiteral("- [ ] Milk")));
    EXPECT_TRUE(isChecklistLine(QStringLiteral("Buy [x] later")));
    EXPECT_TRUE(isChecklistLine(QStringLiteral("\t[X]")));
    EXPECT_FALSE(isChecklistLine(QStringLiteral("[] Milk")));
    EXPECT_FALSE(isChecklistLine(QStringLiteral("[  ]")));
    EXPECT_TRUE(hasChecklist(QStringLiteral("intro\n\n- [ ] item")));
    EXPECT_FALSE(hasChecklist(QStringLiteral("intro\nno boxes")));
}

TEST(StickyChecklist, EnsureChecklist)
{
    // With no marker in the note, each non-blank line is trimmed and prefixed, while whitespace
    // between items stays as it is. Once a marker exists, the lines are kept and one empty item is
    // added, reusing a final newline: "- [ ] Milk" with and without "\n" give the same result.
    const TextCase cases[] = {
        {QString(), QStringLiteral("- [ ] ")},
        {QStringLiteral("  \n\t\n \u2029"), QStringLiteral("- [ ] ")},
        {QStringLiteral("Milk\n\nEggs"), QStringLiteral("- [ ] Milk\n\n- [ ] Eggs")},
        {QStringLiteral("Milk\n  \nEggs"), QStringLiteral("- [ ] Milk\n  \n- [ ] Eggs")},
        {QStringLiteral("  Milk  "), QStringLiteral("- [ ] Milk")},
        {QStringLiteral("a\r\nb"), QStringLiteral("- [ ] a\n\n- [ ] b")},
        {QStringLiteral("- [ ] Milk"), QStringLiteral("- [ ] Milk\n- [ ] ")},
        {QStringLiteral("- [ ] Milk\n"), QStringLiteral("- [ ] Milk\n- [ ] ")},
        {QStringLiteral("Buy [x] later"), QStringLiteral("Buy [x] later\n- [ ] ")},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(ensureChecklist(c.input), c.expected);
    }
}

TEST(StickyChecklist, LabelRemovesTheEightMarkers)
{
    // The lower-case "* [x]" goes as a unit, but "* [X]" loses only its box, which leaves the star
    // and two spaces. Spaces inside the line stay; those at the ends are trimmed.
    const TextCase cases[] = {
        {QStringLiteral("- [x] Milk"), QStringLiteral("Milk")},
        {QStringLiteral("- [ ] Milk"), QStringLiteral("Milk")},
        {QStringLiteral("* [x] Milk"), QStringLiteral("Milk")},
        {QStringLiteral("a [x] b  c [ ] d"), QStringLiteral("a  b  c  d")},
        {QStringLiteral("* [X] Milk"), QStringLiteral("*  Milk")},
        {QStringLiteral("\t- [X]\tMilk "), QStringLiteral("Milk")},
        {QStringLiteral("no marker"), QStringLiteral("no marker")},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(label(c.input), c.expected);
    }
}

TEST(StickyChecklist, ToggleFlipsEveryBoxOfOneLine)
{
    struct ToggleCase {
        QString text;
        qsizetype index;
        QString expected;
    };
    const QString three = QStringLiteral("- [ ] a\r\n- [ ] b");
    const ToggleCase cases[] = {
        {QStringLiteral("- [ ] a"), 0, QStringLiteral("- [x] a")},
        {QStringLiteral("- [X] a"), 0, QStringLiteral("- [ ] a")},
        {QStringLiteral("[x] and [ ]"), 0, QStringLiteral("[ ] and [ ]")},
        {QStringLiteral("[ ] and [ ]"), 0, QStringLiteral("[x] and [x]")},
        {QStringLiteral("x\n- [ ] b\n- [ ] c"), 2, QStringLiteral("x\n- [ ] b\n- [x] c")},
        // out of range: exactly the text given, separators included
        {three, 5, three},
        {three, 3, three},
        {three, -1, three},
        // a line without a marker: the lines re-joined with "\n"
        {three, 1, QStringLiteral("- [ ] a\n\n- [ ] b")},
    };
    for (const ToggleCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.index));
        EXPECT_EQ(toggle(c.text, c.index), c.expected);
    }
}

TEST(StickyChecklist, ProgressCountsCheckedLines)
{
    EXPECT_EQ(progress(QStringLiteral("no markers\nat all")), std::nullopt);
    EXPECT_EQ(progress(QString()), std::nullopt);
    EXPECT_EQ(progress(QStringLiteral("- [x] a\n- [ ] b\n- [X] c")), (Progress{2, 3}));
    // A line with both kinds of box counts once, as checked, so two marked lines give 1 of 2.
    EXPECT_EQ(progress(QStringLiteral("title\n- [ ] a\n\n[x] [ ] both")), (Progress{1, 2}));
}
