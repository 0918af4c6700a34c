#include "app/AppIcon.h"

#include <QImage>
#include <QPainter>
#include <QResource>

#include <gtest/gtest.h>

// The SVG lives in a static library's resources: registered by hand, as the launch does.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace {

QImage painted(const QIcon &icon, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, QRect(QPoint(0, 0), size));
    return image;
}

TEST(AppIcon, EveryPictureIsTheSvgEnginesOwnWithTheWindowSidesRenderedAhead)
{
    initResources();
    // Rendered by the build as bare pixels, stored as they are.
    for (int side : AppIcon::prerenderedSides) {
        const QResource pixels(AppIcon::prerenderedPath(side));
        EXPECT_TRUE(pixels.isValid()) << side;
        EXPECT_EQ(pixels.compressionAlgorithm(), QResource::NoCompression) << side;
        EXPECT_EQ(pixels.size(), qint64(side) * side * 4) << side;
    }

    const QIcon icon = AppIcon::icon();
    const QIcon svg(QStringLiteral(":/icons/vastrelkin.svg"));
    ASSERT_FALSE(svg.isNull());
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), svg.availableSizes());
    // The sides rendered ahead, sides between and beyond them, and another look.
    for (int side : {16, 32, 64, 128, 24, 48, 256}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            SCOPED_TRACE(testing::Message() << "side " << side << " mode " << int(mode));
            const QSize size(side, side);
            EXPECT_EQ(icon.actualSize(size, mode), svg.actualSize(size, mode));
            EXPECT_EQ(icon.pixmap(size, mode).toImage(), svg.pixmap(size, mode).toImage());
        }
        EXPECT_EQ(painted(icon, QSize(side, side)), painted(svg, QSize(side, side)));
    }
}

} // namespace
