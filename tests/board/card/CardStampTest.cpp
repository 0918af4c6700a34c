/*
 * Checks where card text may sit beside a stamp, and which font families the faces are set in. The
 * stamp test lays out the same text with and without a stamp, rebuilds the stamp's rectangle from
 * the layout, and compares each text line with it. The font test compares the chosen family list
 * with what the font database reports, so it holds on machines with or without the optional fonts.
 */
#include "board/card/CardFace.h"
#include "board/card/CardFacePainter.h"
#include "look/CardFaceFonts.h"
#include "look/StampBadgeView.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

const QSizeF card(174, 148);

// Each call makes a new id, so two faces of the same text differ in identity; the test therefore
// compares only their text layouts.
CardFace::State face(const QString &text, TaskStamp stamp)
{
    return CardFace::state(QUuid::createUuid(), text, QStringLiteral("#FFE169"), PaperTheme::plain, stamp);
}

} // namespace

TEST(CardStamp, TextEndsShortOfTheStampAndFlowsOnBelowIt)
{
    const QStringList texts{QStringLiteral("Call the dentist back"), QStringLiteral("Ship the release notes"),
                            QStringLiteral("Buy oat milk"), QStringLiteral("Sketch the onboarding flow"),
                            QStringLiteral("- [ ] Eggs and a very long checklist item\n- [ ] Milk")};
    for (TaskStamp stamp : {TaskStamp::urgent, TaskStamp::focus}) {
        for (const QString &text : texts) {
            const auto stamped = CardFacePainter::layout(face(text, stamp), card);
            // The layout gives only the stamp's top right corner, so the left edge is found by
            // subtracting the width and the bottom by adding the height.
            const qreal stampLeft = stamped.stampTopRight.x() - StampBadge::size(stamp).width();
            const qreal stampBottom = stamped.stampTopRight.y() + StampBadge::size(stamp).height();
            for (const auto &block : stamped.bodyLayout.blocks) {
                const QFontMetricsF fm = CardFaceFonts::metrics(block.font);
                for (const auto &line : block.lines) {
                    // Baselines are relative to the body, so the body's origin is added, and the
                    // ascent is taken off to get from the baseline to the line's top.
                    const qreal top = stamped.body.y() + line.baseline.y() - fm.ascent();
                    // Only lines that begin above the stamp's bottom edge have to stay left of it;
                    // a line starting exactly at that edge is free to use the full width.
                    if (top < stampBottom) {
                        EXPECT_LE(stamped.body.x() + line.baseline.x() + line.width, stampLeft)
                            << text.toStdString() << " / " << line.text.toStdString();
                    }
                }
            }
            // Below the stamp the text uses the card's whole width again: nothing is lost.
            const auto plain = CardFacePainter::layout(face(text, TaskStamp::none), card);
            // A narrower start can push words onto further lines but cannot save any, so the
            // stamped last block needs at least as many lines as the plain one.
            EXPECT_EQ(plain.bodyLayout.blocks.last().lines.size() <= stamped.bodyLayout.blocks.last().lines.size(),
                      true)
                << text.toStdString();
        }
    }
}

TEST(CardStamp, FacesUseInterWhenInstalledElseTheDesktopSans)
{
    const QStringList families = CardFaceFonts::faceFamilies();
    ASSERT_FALSE(families.isEmpty());
    if (QFontDatabase::hasFamily(QStringLiteral("Inter")))
        EXPECT_EQ(families.first(), QStringLiteral("Inter"));
    else
        EXPECT_EQ(families.first(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // Compared as two booleans, so the test fails both when an installed emoji font is left out
    // and when a missing one is listed.
    EXPECT_EQ(families.contains(QStringLiteral("Noto Color Emoji")),
              QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")));
    const QFont body = CardFaceFonts::font(13.5, QFont::Bold, CardFaceFonts::Design::rounded);
    // QFontInfo reports the family the system really matched, whereas QFont would merely repeat
    // the one asked for.
    EXPECT_EQ(QFontInfo(body).family(), families.first());
}
