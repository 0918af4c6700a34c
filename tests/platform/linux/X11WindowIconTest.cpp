/*
 * Builds raw _NET_WM_ICON values in memory and checks which image is read from them, so no X
 * server is needed. One test covers the choice of size and the pixel order, the other malformed
 * values, which must give a null image.
 */
#include "platform/linux/X11WindowList.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A _NET_WM_ICON value: for each size its width, its height, then each pixel's colour.
QByteArray icons(const QList<QList<quint32>> &sizes)
{
    QList<quint32> words;
    for (const QList<quint32> &size : sizes)
        words += size;
    // The size is in bytes, four per word. QByteArray copies them, so the result outlives the
    // local list.
    return QByteArray(reinterpret_cast<const char *>(words.constData()), words.size() * qsizetype(sizeof(quint32)));
}

QList<quint32> square(quint32 side, quint32 colour)
{
    QList<quint32> out{side, side};
    // Widening side first keeps the product from being computed in 32 bits.
    out.insert(out.end(), qsizetype(side) * side, colour);
    return out;
}

} // namespace

TEST(X11WindowIcon, TheSideNearestTheOneAskedForWithoutBeingSmaller)
{
    // Each image carries its side in the low colour byte, and the sizes are out of order, so
    // position can't decide.
    const QByteArray three =
        icons({square(16, 0xFF000000 | 16), square(48, 0xFF000000 | 48), square(32, 0xFF000000 | 32)});
    const struct {
        int asked;
        // Asking for 20 skips 16 and takes 32; asking for 64 falls back to the largest, 48.
        int side;
    } cases[] = {{8, 16}, {16, 16}, {20, 32}, {32, 32}, {40, 48}, {64, 48}};
    for (const auto &c : cases) {
        const QImage image = X11WindowList::iconFromProperty(three, c.asked);
        EXPECT_EQ(image.width(), c.side) << c.asked;
        EXPECT_EQ(image.pixel(0, 0) & 0xFF, quint32(c.side)) << c.asked;
    }
    // Rows are kept apart: a 3 x 2 image reads in its own order.
    const QImage wide = X11WindowList::iconFromProperty(icons({{3, 2, 1, 2, 3, 4, 5, 6}}), 16);
    ASSERT_EQ(wide.size(), QSize(3, 2));
    EXPECT_EQ(wide.pixel(2, 0), 3u);
    EXPECT_EQ(wide.pixel(0, 1), 4u);
}

TEST(X11WindowIcon, SizesThatAreEmptyTooLargeOrCutShortGiveNothing)
{
    // 0xFFFFFFFF squared wraps to 1 in 32 bits, a count the two pixels supplied would seem to
    // satisfy.
    const struct {
        const char *name;
        QByteArray value;
    } cases[] = {
        {"absent", QByteArray()},
        {"a header only", icons({{16}})},
        {"cut short", icons({{4, 4, 1, 2, 3}})},
        {"empty", icons({{0, 0}})},
        {"too large", icons({{70000, 70000, 1}})},
        {"overflowing", icons({{0xFFFFFFFF, 0xFFFFFFFF, 1, 2}})},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(X11WindowList::iconFromProperty(c.value, 16).isNull()) << c.name;
    // A good size before a bad one is still used.
    QByteArray goodThenBad = icons({square(16, 0xFF112233), {9, 9, 1}});
    EXPECT_EQ(X11WindowList::iconFromProperty(goodThenBad, 32).width(), 16);
}
