#include "look/LiquidGlass.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QCursor>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(GlassVariant, FromRawValue)
{
    EXPECT_EQ(glassVariantFromRawValue(11), GlassVariant::soft);
    EXPECT_EQ(glassVariantFromRawValue(2), GlassVariant::clear);
    EXPECT_EQ(glassVariantFromRawValue(7), GlassVariant::dense);
    for (int raw : {0, 1, 12, -11})
        EXPECT_FALSE(glassVariantFromRawValue(raw).has_value()) << raw;
    EXPECT_EQ(rawValue(GlassVariant::soft), 11);
}

// The image starts fully transparent, so alpha read back from it comes from paintBackground alone.
QImage renderBackground(qreal radius, bool translucent)
{
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LiquidGlass::paintBackground(painter, image.rect(), radius, translucent);
    return image;
}

TEST(LiquidGlass, MaterialFollowsRadiusAndCompositor)
{
    // A pixel 4 points in from a corner lies outside a corner of 26, inside one of 12.
    EXPECT_EQ(qAlpha(renderBackground(26, false).pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(renderBackground(12, false).pixel(4, 4)), 255);
    EXPECT_EQ(qAlpha(renderBackground(26, false).pixel(60, 40)), 255) << "opaque without a compositor";
    EXPECT_LT(qAlpha(renderBackground(26, true).pixel(60, 40)), 255) << "translucent with one";
}

TEST(LiquidGlass, UnblurredGlassIsOpaqueEnoughThatNothingBehindReads)
{
    EXPECT_EQ(LiquidGlass::materialColor(false, false).alpha(), 255);
    EXPECT_GE(LiquidGlass::materialColor(true, false).alphaF(), 0.96) << "windows behind show unblurred";
    // Where the compositor blurs: the frosted backdrop's black dimming fill at 0.7, no tone.
    EXPECT_EQ(LiquidGlass::materialColor(true, true), QColor(0, 0, 0, qRound(0.7 * 255)));
    // Black text on white behind the unblurred glass: the two differ by a few levels at most.
    const QColor glass = LiquidGlass::materialColor(true, false);
    const auto over = [&glass](int behind) { return glass.alphaF() * glass.red() + (1 - glass.alphaF()) * behind; };
    EXPECT_LT(over(255) - over(0), 12);
}

TEST(LiquidGlass, RimLightsTheTopEdgeMoreThanTheFace)
{
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        LiquidGlass::paintSheen(painter, image.rect(), 26);
        LiquidGlass::paintRim(painter, image.rect(), 26);
    }
    // On a black ground the red level is just the light that sheen and rim add, so the two samples
    // compare directly.
    const int edge = qRed(image.pixel(60, 0));
    const int face = qRed(image.pixel(60, 40));
    EXPECT_GT(edge, face + 20);
    EXPECT_LT(face, 30);
}

// White is blurred on one plane, any other colour channel by channel: both must give the
// same pixels. One faint blue pixel in the ring's empty middle sends the same image down
// the channel-by-channel way; away from it the two pictures must agree to the bit.
TEST(LiquidGlass, TheBlurOfWhiteIsTheChannelByChannelBlurToTheBit)
{
    for (const qreal ratio : {1.0, 2.0}) {
        QImage ring(QSize(140, 96) * ratio, QImage::Format_ARGB32_Premultiplied);
        ring.fill(Qt::transparent);
        {
            QPainter p(&ring);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(ratio, ratio);
            p.setPen(QPen(QColor(255, 255, 255, 41), 1.6));
            p.drawPath(LiquidGlass::continuousRoundedRect(QRectF(4, 4, 132, 88), 26));
            // Lit pixels on the image's edges: windows cut short at both ends.
            p.fillRect(QRectF(0, 30, 1, 12), QColor(255, 255, 255, 200));
            p.fillRect(QRectF(60, 95, 20, 1), Qt::white);
        }
        QImage mixed = ring;
        const QPoint odd(70 * int(ratio), 48 * int(ratio));
        mixed.setPixel(odd, qRgba(0, 0, 1, 1));
        const QImage white = LiquidGlass::gaussianBlur(ring, ratio);
        const QImage each = LiquidGlass::gaussianBlur(mixed, ratio);
        const int reach = qCeil(ratio * 3) + 1;
        int differing = 0, lit = 0;
        for (int y = 0; y < white.height(); ++y) {
            for (int x = 0; x < white.width(); ++x) {
                if (std::abs(x - odd.x()) <= reach && std::abs(y - odd.y()) <= reach)
                    continue;
                differing += white.pixel(x, y) != each.pixel(x, y);
                lit += qAlpha(white.pixel(x, y)) > 0;
            }
        }
        EXPECT_EQ(differing, 0) << "ratio " << ratio;
        EXPECT_GT(lit, 300) << "ratio " << ratio;
    }
}

TEST(LiquidGlassBoardModifier, SheenAndRimNeverTakeAClick)
{
    QWidget content;
    content.resize(200, 120);
    auto *early = new QPushButton(QStringLiteral("early"), &content);
    early->setGeometry(10, 10, 80, 30);
    // Created after one button and before the other: the late button starts out above the
    // overlays, so they must be raised again to end up on top.
    auto *modifier = new LiquidGlassBoardModifier(&content, 26);
    auto *late = new QPushButton(QStringLiteral("late"), &content);
    late->setGeometry(100, 60, 80, 30);
    late->show();
    content.show();
    // A resize after the modifier exists shows whether the overlays follow the content or stay at
    // 200 by 120.
    content.resize(240, 140);

    // childAt skips widgets that are transparent for mouse events. The overlays cover both points,
    // so finding the buttons means clicks go through.
    EXPECT_EQ(content.childAt(20, 20), early);
    EXPECT_EQ(content.childAt(110, 70), late);
    QList<QWidget *> stack;
    // children() holds sibling widgets in stacking order, bottom first, so the end of this list is
    // what is drawn on top.
    for (QObject *child : content.children())
        if (auto *w = qobject_cast<QWidget *>(child))
            stack.append(w);
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack.at(stack.size() - 2), modifier->sheen()) << "a child added later covers the sheen";
    EXPECT_EQ(stack.last(), modifier->rim());
    EXPECT_EQ(modifier->sheen()->geometry(), content.rect());
    EXPECT_EQ(modifier->rim()->geometry(), content.rect());
}

// sendEvent delivers before it returns, so a caller can check the plate on its next line.
void hover(QWidget &target, QEvent::Type type, QPointF at)
{
    QHoverEvent event(type, at, at, QPointF(-1, -1));
    QApplication::sendEvent(&target, &event);
}

TEST(HoverPlate, LightsWhileActiveOrUnderThePointer)
{
    QWidget button;
    button.resize(80, 24);
    HoverPlate plate(&button, false, [] { return true; }); // no fade: values at once
    EXPECT_EQ(plate.opacity(), 0.0);

    hover(button, QEvent::HoverEnter, {40, 12});
    EXPECT_TRUE(plate.hovering());
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.11);
    // At a height of 24 the capsule's end has radius 12 and its centre at (12, 12). The point
    // (0.5, 0.5) is about 16.3 away, so it is within the widget's rectangle but not on the plate.
    hover(button, QEvent::HoverMove, {0.5, 0.5}); // the corner outside the capsule
    EXPECT_FALSE(plate.hovering());
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.0);

    plate.setActive(true);
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.16);
    // Active wins over hover: the opacity stays 0.16 and the hover value of 0.11 is not added to
    // it.
    hover(button, QEvent::HoverMove, {40, 12});
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.16);
    hover(button, QEvent::HoverLeave, {-1, -1});
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.16);
    plate.setActive(false);
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.0);
}

TEST(HoverPlate, GoesOutWhenAMenuOpenedFromItClosesAwayFromIt)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QWidget(&window);
    button->setGeometry(10, 10, 80, 24);
    HoverPlate plate(button, false, [] { return true; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The real cursor is moved along with the synthetic event, so code that asks for the global
    // position gets the same answer as code that reads the event.
    QCursor::setPos(button->mapToGlobal(QPoint(40, 12)));
    hover(*button, QEvent::HoverEnter, {40, 12});
    ASSERT_TRUE(plate.hovering());

    // A menu opens from the button and takes the pointer; it closes with the pointer elsewhere.
    QMenu menu;
    menu.addAction(QStringLiteral("Always on Top"));
    menu.popup(button->mapToGlobal(QPoint(0, 24)));
    QCoreApplication::processEvents();
    QCursor::setPos(window.mapToGlobal(QPoint(150, 80)));
    menu.close();
    QCoreApplication::processEvents();
    // A second pass handles events that were posted while the first one ran.
    QCoreApplication::processEvents();
    EXPECT_FALSE(plate.hovering());
    EXPECT_DOUBLE_EQ(plate.opacity(), 0.0);

    // Back over the button it lights again.
    QCursor::setPos(button->mapToGlobal(QPoint(40, 12)));
    hover(*button, QEvent::HoverEnter, {40, 12});
    EXPECT_TRUE(plate.hovering());
}

} // namespace
