#include "platform/DrawnIcon.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A side drawn in a colour of its own, so a picture shows which side it came from.
QPixmap swatch(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((side * 37) % 360, 200, 220));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return pixmap;
}

QImage painted(const QIcon &icon, QSize size, QIcon::Mode mode)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

TEST(DrawnIcon, AnswersAsTheIconWithEverySideAndDrawsOnlyTheSidesAskedFor)
{
    const QList<int> sides{16, 22, 32, 48};
    QIcon full;
    for (int side : sides)
        full.addPixmap(swatch(side));
    QList<int> drawn;
    const QIcon lazy = DrawnIcon::make(sides, [&](int side) {
        drawn.append(side);
        return swatch(side);
    });
    EXPECT_TRUE(drawn.isEmpty()); // made, nothing drawn
    EXPECT_EQ(lazy.availableSizes(), full.availableSizes());

    // Exact sides, sides between them (taking the next larger), smaller than all,
    // larger than all, and a request that is not square.
    const QList<QSize> requests{{16, 16}, {22, 22}, {20, 20}, {24, 24}, {8, 8}, {64, 64}, {30, 18}};
    for (const QSize &size : requests) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " mode " << int(mode));
            EXPECT_EQ(lazy.actualSize(size, mode), full.actualSize(size, mode));
            EXPECT_EQ(lazy.pixmap(size, mode).toImage(), full.pixmap(size, mode).toImage());
            EXPECT_EQ(painted(lazy, size, mode), painted(full, size, mode));
        }
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (QList<int>{16, 22, 32, 48})); // each once, when first needed

    QList<int> trayDrawn;
    const QIcon tray = DrawnIcon::make(sides, [&](int side) {
        trayDrawn.append(side);
        return swatch(side);
    });
    const QIcon copy = tray; // copies share what was drawn
    painted(tray, QSize(22, 22), QIcon::Normal);
    painted(copy, QSize(22, 22), QIcon::Normal);
    EXPECT_EQ(trayDrawn, QList<int>{22});
}

TEST(DrawnIcon, NoSidesOrNothingDrawnIsANullIcon)
{
    EXPECT_TRUE(DrawnIcon::make({}, swatch).isNull());
    EXPECT_TRUE(DrawnIcon::make({0, -4}, swatch).isNull());
    const QIcon blank = DrawnIcon::make({16}, [](int) { return QPixmap(); });
    EXPECT_TRUE(blank.pixmap(16).isNull());
}

} // namespace
