#include "desktop/CrushStage.h"
#include "desktop/WadArt.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CrushArtWidgetTest, PaperBallIsLitFromTheUpperLeft)
{
    const QImage ball = WadArt::image(QColor("#F5D76E"), 46, 2);
    ASSERT_FALSE(ball.isNull());
    EXPECT_EQ(ball.size(), QSize(92, 92));
    EXPECT_EQ(ball.devicePixelRatio(), 2);
    // Corners lie outside the outline; the middle is paper.
    EXPECT_EQ(qAlpha(ball.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(ball.pixel(91, 91)), 0);
    EXPECT_EQ(qAlpha(ball.pixel(46, 46)), 255);
    // Stored top row first: the bright spot is up and to the left.
    const auto lightness = [&ball](int x, int y) { return QColor::fromRgba(ball.pixel(x, y)).lightnessF(); };
    EXPECT_GT(lightness(30, 30), lightness(62, 62));
    EXPECT_EQ(WadArt::image(Qt::red, 46, 1.5).width(), 69);
}

TEST(CrushArtWidgetTest, PaperBallNeedsAFinitePositiveSize)
{
    const double bad[][2] = {{0, 2}, {46, 0}, {-5, 1}, {std::nan(""), 1}, {46, INFINITY}, {0.4, 1}};
    for (const auto &args : bad)
        EXPECT_TRUE(WadArt::image(Qt::red, args[0], args[1]).isNull()) << args[0] << " x " << args[1];
}

// A 1920 x 1080 screen, a note at the upper left and a Trash at the bottom right.
CrushStage exampleStage()
{
    const QRectF screen(0, 0, 1920, 1080);
    const QRectF note(300, 700, 250, 230);
    const QRectF trash(1500, 4, 56, 56);
    return CrushStage(CrushTimeline(CrushGeometry::make(note, screen, trash, QColor("#F5D76E")), 0), 1);
}

QImage paintAt(const CrushStage &stage, double t)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    stage.paint(painter, stage.frameAt(t));
    return image;
}

QPoint widgetPoint(QPointF up) { return QPoint(int(std::lround(up.x())), int(std::lround(1080 - up.y()))); }

TEST(CrushArtWidgetTest, FramesPaintTheBallWhereTheTimelinePutsIt)
{
    const CrushStage stage = exampleStage();
    const CrushGeometry &g = stage.timeline().geometry();

    // At the start the card covers the note's rectangle (its centre is at Qt y 1080 - 815).
    const QImage start = paintAt(stage, 0);
    EXPECT_EQ(qAlpha(start.pixel(widgetPoint(g.start))), 255);
    EXPECT_EQ(qAlpha(start.pixel(5, 5)), 0);

    // Mid-flight: the ball is drawn at its arc position and the card is gone.
    const double midflight = 0.52 + g.flight / 2;
    const CrushFrame frame = stage.frameAt(midflight);
    const QImage flying = paintAt(stage, midflight);
    EXPECT_GT(qAlpha(flying.pixel(widgetPoint(frame.ball.position))), 200);
    EXPECT_EQ(qAlpha(flying.pixel(widgetPoint(g.start + QPointF(100, 0)))), 0);
    // What was painted lies inside the region the frame reports.
    const QRegion region = stage.region(frame);
    EXPECT_TRUE(region.contains(widgetPoint(frame.ball.position)));

    // Dropping through the mouth the ball is cut off below the mouth line.
    const double dropping = g.land + 0.12;
    const CrushFrame drop = stage.frameAt(dropping);
    ASSERT_LT(drop.ball.position.y(), g.mouthLine - 10);
    EXPECT_GT(drop.ball.opacity, 0);
    const QImage sinking = paintAt(stage, dropping);
    EXPECT_LT(qAlpha(sinking.pixel(widgetPoint(drop.ball.position))), 40); // only the faint ring

    if (const QByteArray path = qgetenv("VASTRELKIN_CRUSH_SNAPSHOT"); !path.isEmpty()) {
        QImage shot(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(58, 72, 96));
        QPainter painter(&shot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawRoundedRect(QRectF(1500, 1080 - 60, 56, 56), 10, 10); // where the Trash would be
        for (double t : {0.08, 0.3, 0.52 + g.flight * 0.25, midflight, 0.52 + g.flight * 0.8})
            stage.paint(painter, stage.frameAt(t));
        painter.end();
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
    }
}

TEST(CrushArtWidgetTest, AGivenPictureIsWhatCrumples)
{
    // A window's picture: transparent margins, paper inside, a dark stroke of "text" at the
    // paper's upper left (picture coordinates, y down).
    QImage picture(250, 230, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(QRect(10, 10, 230, 210), QColor("#F5D76E"));
        p.fillRect(QRect(30, 40, 60, 8), QColor(30, 30, 30));
    }
    const QRectF screen(0, 0, 1920, 1080);
    const QRectF note(300, 700, 250, 230);
    const CrushGeometry geometry = CrushGeometry::make(note, screen, QRectF(1500, 4, 56, 56), QColor("#F5D76E"));
    const CrushStage plain(CrushTimeline(geometry, 0), 1);
    const CrushStage drawn(CrushTimeline(geometry, 0), 1, picture);

    // At the start the card is the note in place: its text is where it was, its margin clear.
    const QPoint text = widgetPoint(QPointF(note.left() + 60, note.top() + note.height() - 44));
    const QPoint margin = widgetPoint(QPointF(note.left() + 4, note.top() + note.height() - 4));
    const QImage start = paintAt(drawn, 0);
    EXPECT_LT(QColor::fromRgba(start.pixel(text)).lightness(), 80);
    EXPECT_EQ(qAlpha(start.pixel(margin)), 0);
    // Without one it is a card of the paper colour all over.
    const QImage slab = paintAt(plain, 0);
    EXPECT_GT(QColor::fromRgba(slab.pixel(text)).lightness(), 150);
    EXPECT_EQ(qAlpha(slab.pixel(margin)), 255);
    // The picture shrinks and turns with the card, inside the region the frame reports.
    const double t = 0.2;
    const CrushFrame frame = drawn.frameAt(t);
    const QImage shrinking = paintAt(drawn, t);
    EXPECT_EQ(qAlpha(shrinking.pixel(widgetPoint(note.topLeft() + QPointF(2, 2)))), 0);
    EXPECT_GT(qAlpha(shrinking.pixel(widgetPoint(frame.card.position))), 200);
    EXPECT_TRUE(drawn.region(frame).contains(widgetPoint(frame.card.position)));
}

} // namespace
