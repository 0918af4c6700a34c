#include "board/card/CardFace.h"
#include "board/card/CardFacePainter.h"
#include "look/CardFaceFonts.h"

#include <gtest/gtest.h>

namespace {

CardFace::State face(const QString &text, bool smoldering)
{
    CardFace::State s =
        CardFace::state(QUuid::createUuid(), text, QStringLiteral("#FFE169"), PaperTheme::plain, TaskStamp::none);
    s.smoldering = smoldering;
    s.burnHours = 5;
    return s;
}

// Every line drawn lies whole inside the body's frame, which the face clips to.
void expectNoCutLine(const CardFacePainter::Layout &layout, const std::string &what)
{
    for (const auto &block : layout.bodyLayout.blocks) {
        const qreal descent = CardFaceFonts::metrics(block.font).descent();
        for (const auto &line : block.lines)
            EXPECT_LE(line.baseline.y() + descent, layout.body.height() + 0.01)
                << what << ": " << line.text.toStdString();
    }
    for (const auto &box : layout.bodyLayout.boxes)
        EXPECT_LE(box.rect.bottom(), layout.body.height() + 0.01) << what;
}

} // namespace

TEST(CardBodyFit, ChecklistCardsShowEveryRowThatFits)
{
    const QString wrapping = QStringLiteral("- [ ] Pack the sleeping bags and the tent poles tonight\n- [ ] Stove");
    struct Case {
        QString text;
        bool smoldering;
        qsizetype rows;
    };
    const Case cases[] = {
        {QStringLiteral("- [ ] Tent\n- [ ] Stove\n- [ ] Map"), false, 3},
        // The burn badge leaves room for two rows; the third is counted.
        {QStringLiteral("- [ ] Tent\n- [ ] Stove\n- [ ] Map"), true, 2},
        // A first item that wraps is shown, not traded for the count of what follows.
        {wrapping, true, 1},
        {wrapping, false, 2},
    };
    for (const Case &c : cases) {
        const std::string what = c.text.toStdString() + (c.smoldering ? " (burn badge)" : "");
        const auto layout = CardFacePainter::layout(face(c.text, c.smoldering), QSizeF(174, 148));
        const auto &body = layout.bodyLayout;
        ASSERT_TRUE(body.checklist) << what;
        EXPECT_EQ(body.boxes.size(), c.rows) << what;
        const int total = int(c.text.count(QLatin1Char('\n')) + 1);
        EXPECT_EQ(body.hiddenRows, total - c.rows) << what;
        if (body.hiddenRows > 0) {
            bool counted = false;
            for (const auto &block : body.blocks)
                counted |= !block.lines.isEmpty()
                    && block.lines.first().text == StickyChecklistBody::moreRowsText(body.hiddenRows);
            EXPECT_TRUE(counted) << what;
        }
        expectNoCutLine(layout, what);
    }
}

TEST(CardBodyFit, LongPlainTextEndsWithAnEllipsisOnTheLastWholeLine)
{
    const QString text =
        QStringLiteral("Remember to bring the folding chairs, the lantern and the blue cooler ").repeated(6).left(400);
    for (bool smoldering : {false, true}) {
        const auto layout = CardFacePainter::layout(face(text, smoldering), QSizeF(174, 148));
        const auto &lines = layout.bodyLayout.blocks.value(0).lines;
        ASSERT_GE(lines.size(), 3) << smoldering;
        EXPECT_TRUE(lines.last().text.endsWith(QChar(0x2026))) << smoldering;
        expectNoCutLine(layout, smoldering ? "burn badge" : "plain");
    }
}
