/*
 * Checks that a string of shortcut symbols becomes a row of drawn key caps, first as text, then as
 * geometry, then as pixels. The cases share no state: each builds its own KeyCaps and reads back
 * its texts and rectangles, which run in the same order, so one index serves both. Sizes are
 * compared with the style and the font metrics, not with fixed numbers, except for one cap of the
 * large style.
 */
#include "settings/KeyCaps.h"

#include "look/CardFaceFonts.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct CapsCase {
    const char *keys;
    QStringList caps;
};

TEST(KeyCaps, OneCapPerKeyInNativeNames)
{
    // The same ⌘ reads as Super in "⌘⇧T" but as Ctrl in "⌘Z" and "⌘⌫", so the name depends on the
    // whole combination. Spaces between symbols give no cap of their own: "← → ↑ ↓" yields four.
    const CapsCase cases[] = {
        {"⌘⇧T", {"Super", "Shift", "T"}},  {"⌘⌫", {"Ctrl", "Backspace"}}, {"⌘Z", {"Ctrl", "Z"}}, {"↩", {"Return"}},
        {"← → ↑ ↓", {"←", "→", "↑", "↓"}},
    };
    for (const CapsCase &c : cases) {
        KeyCaps caps(QString::fromUtf8(c.keys));
        EXPECT_EQ(caps.capTexts(), c.caps) << c.keys;
        EXPECT_EQ(caps.capRects().size(), c.caps.size()) << c.keys;
    }
}

TEST(KeyCaps, CapsWidenToFitTheirTextButNeverShrinkBelowTheMinimum)
{
    for (const KeyCaps::Style &style : {KeyCaps::labelStyle(), KeyCaps::largeStyle()}) {
        KeyCaps caps(QString::fromUtf8("⌘⇧T"), style);
        const QFontMetricsF fm = CardFaceFonts::metrics(caps.capFont());
        const QList<QRectF> rects = caps.capRects();
        ASSERT_EQ(rects.size(), 3);
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const QRectF r = rects.at(i);
            EXPECT_GE(r.width(), fm.horizontalAdvance(caps.capTexts().at(i)) + 2 * style.padX);
            EXPECT_GE(r.width(), style.minimumCap.width());
            EXPECT_GE(r.height(), style.minimumCap.height());
            EXPECT_GE(r.height(), fm.height() + 2 * style.padY);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(r.left(), rects.at(i - 1).right() + style.spacing);
            }
        }
        // "Super" needs a wider cap than "T"; all caps share one height.
        EXPECT_GT(rects.at(0).width(), rects.at(2).width());
        EXPECT_DOUBLE_EQ(rects.at(0).height(), rects.at(2).height());
        // The hint rounds up, so a row ending at 120.2 asks for 121 and its last cap is not cut
        // off.
        EXPECT_EQ(caps.sizeHint(), QSize(int(std::ceil(rects.last().right())), int(std::ceil(rects.last().bottom()))));
    }
    // The welcome's one-letter cap keeps its square.
    KeyCaps large(QStringLiteral("⌘⇧T"), KeyCaps::largeStyle());
    EXPECT_EQ(large.capRects().at(2).size(), QSizeF(58, 58));
}

TEST(KeyCaps, PaintsEachCapsFillInsideItsFrame)
{
    KeyCaps caps(QString::fromUtf8("⌘⇧T"), KeyCaps::largeStyle());
    caps.resize(caps.sizeHint());
    QImage image(caps.size(), QImage::Format_ARGB32_Premultiplied);
    // Black gives a gray of 0, so any brightness read back below was painted by the widget.
    image.fill(Qt::black);
    caps.render(&image);
    const QList<QRectF> rects = caps.capRects();
    // Inside the first cap, left of its text: the translucent white fill over black.
    const QPoint inside = (rects.at(0).topLeft() + QPointF(4, rects.at(0).height() / 2)).toPoint();
    EXPECT_GT(qGray(image.pixel(inside)), 10);
    // The gap between two caps stays unpainted.
    const QPoint gap = QPointF(rects.at(0).right() + 4, rects.at(0).center().y()).toPoint();
    EXPECT_EQ(qGray(image.pixel(gap)), 0);
}

} // namespace
