/*
 * Measures a note card, paints its face and composes it with shadows, hover mark and selection
 * ring. layout() fixes the rectangles that the painting methods share, and renderFace() turns the
 * face into a pixmap. From there a frame goes one of two ways: paintCard() draws the shadows and
 * the face under the full transform, or renderLayers() and addHoverLayers() prepare tilted
 * pictures that paintLayers() only has to blend. Both ways must use the same radii, offsets and
 * opacities, or a card would change its look when it switches between them.
 */
#include "board/card/CardFacePainter.h"

#include "look/CardFaceFonts.h"
#include "look/CardFaceShadow.h"
#include "look/PaperTextureView.h"
#include "look/StampBadgeView.h"
#include "platform/SymbolIcon.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using CardFaceFonts::Design;
using Weight = SymbolIcon::Weight;

constexpr qreal headerHeight = 11;
constexpr qreal padX = 10;
constexpr qreal padBottom = 8;
constexpr qreal shadeHeight = 10;
constexpr qreal columnSpacing = 5;
constexpr qreal rowSpacing = 8; // the bottom row's default spacing
constexpr qreal buttonSide = 16;
constexpr qreal stampGap = 4; // between the text and the stamp beside it

QColor alpha(QColor c, qreal opacity)
{
    // Multiplies the opacity the colour already has, so a half-clear ink at 0.8 ends at 0.4.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QColor black(qreal opacity) { return QColor(0, 0, 0, qRound(opacity * 255)); }

// The colour with `amount` taken off each channel.
QColor brightness(const QColor &c, qreal amount)
{
    // The amount is signed: -0.09 takes a channel from 0.50 to 0.41. Clamping keeps dark papers
    // from going below 0, and the paper's own opacity is kept.
    const QColor rgb = c.toRgb();
    return QColor::fromRgbF(float(std::clamp(rgb.redF() + amount, 0.0, 1.0)),
                            float(std::clamp(rgb.greenF() + amount, 0.0, 1.0)),
                            float(std::clamp(rgb.blueF() + amount, 0.0, 1.0)), rgb.alphaF());
}

// layout() measures with these three fonts and paintFace() draws with them; a font changed in one
// place only would no longer fit its badge.
QFont focusFont() { return CardFaceFonts::font(6, QFont::Black, Design::monospaced, 0.8); }
QFont burnFont() { return CardFaceFonts::font(7.5, QFont::Bold, Design::monospaced); }
QFont dueFont(bool overdue) { return CardFaceFonts::font(8.5, overdue ? QFont::ExtraBold : QFont::Bold); }

QString burnText(int hours) { return QStringLiteral("Burns in ") + QString::number(hours) + QStringLiteral("h"); }

qreal textHeight(const QFont &f)
{
    // Leading is left out, so the height matches the centring done in paintLabel.
    const QFontMetricsF fm = CardFaceFonts::metrics(f);
    return fm.ascent() + fm.descent();
}

// A symbol and a text side by side, vertically centred in `box`.
void paintLabel(QPainter &p, QRectF box, const QString &symbol, qreal symbolPoints, Weight weight, const QString &text,
                const QFont &font, const QColor &color, qreal spacing)
{
    // The text is centred through its baseline: with an ascent of 8 and a descent of 2 the
    // baseline lies 3 below the middle, and the glyph box reaches 5 to either side.
    const qreal side = SymbolIcon::boxSide(symbolPoints);
    const qreal mid = box.center().y();
    SymbolIcon::paint(p, symbol, QRectF(box.left(), mid - side / 2, side, side), color, weight);
    const QFontMetricsF fm = CardFaceFonts::metrics(font);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPointF(box.left() + side + spacing, mid + (fm.ascent() - fm.descent()) / 2), text);
}

qreal labelWidth(qreal symbolPoints, const QString &text, const QFont &font, qreal spacing)
{
    // Adds up the same parts that paintLabel places from left to right: symbol box, spacing, text.
    // The two must change together.
    return SymbolIcon::boxSide(symbolPoints) + spacing + CardFaceFonts::metrics(font).horizontalAdvance(text);
}

QPainterPath cardShape(QSizeF size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), CardFacePainter::cornerRadius, CardFacePainter::cornerRadius);
    return path;
}

// The keyboard selection's white glow and outline, just outside the card.
void paintSelectionRing(QPainter &p, QSizeF size, qreal dpr)
{
    // The ring box reaches 4 beyond the card and the path runs 1 inside that, so the pen of width
    // 2 covers the band from 2 to 4 outside the edge.
    const QRectF ring = QRectF(QPointF(0, 0), size).adjusted(-4, -4, 4, 4);
    QPainterPath path;
    path.addRoundedRect(ring.adjusted(1, 1, -1, -1), 5, 5);
    const QPixmap glow =
        CardFaceShadow::roundedRect(ring.size(), 6, QColor(255, 255, 255, qRound(0.35 * 255)), 6, dpr, 2);
    // The glow picture has a blur margin on each side, so it is drawn that much further up and
    // left; the radius must be the one the glow was made with.
    const int m = CardFaceShadow::spread(6);
    p.drawPixmap(ring.topLeft() - QPointF(m, m), glow);
    p.strokePath(path, QPen(QColor(255, 255, 255, qRound(0.9 * 255)), 2));
}

} // namespace

CardFacePainter::Layout CardFacePainter::layout(const CardFace::State &state, QSizeF cardSize)
{
    Layout out;
    // A card that is too low is laid out at the minimum height, so callers must go on with
    // out.size and not with the size they passed in.
    out.size = QSizeF(cardSize.width(), std::max(cardSize.height(), minimumHeight));
    const qreal w = out.size.width();
    const qreal h = out.size.height();
    // At least 1, so that a very narrow card never hands the text layout a zero or negative width.
    const qreal innerW = std::max(1.0, w - 2 * padX);

    // y runs down from the header, while the button row and the burn badge are measured up from
    // the bottom; the text gets what is left between them.
    qreal y = headerHeight;
    if (state.focus) {
        y += 5;
        const qreal rowH = std::max(SymbolIcon::boxSide(5.5), textHeight(focusFont()));
        out.focusBadge = QRectF(padX, y, labelWidth(5.5, QStringLiteral("FOCUS"), focusFont(), 2), rowH);
        y += rowH;
    } else {
        y += 6;
    }
    y += columnSpacing;

    // With a height of 120 the row starts at 120 - 10 - 8 - 16 = 86, and the body may reach down
    // to 81 when there is no burn badge.
    const qreal rowTop = h - shadeHeight - padBottom - buttonSide;
    qreal bodyBottom = rowTop - columnSpacing;
    if (state.smoldering) {
        const QString text = burnText(state.burnHours);
        const qreal innerH = std::max(SymbolIcon::boxSide(7), textHeight(burnFont()));
        // The 5 on each side and the 3 of extra height are the insets that paintFace() takes off
        // again before it draws the label.
        const qreal badgeW = 5 + labelWidth(7, text, burnFont(), 2) + 5;
        const qreal badgeH = innerH + 3;
        out.burnBadge = QRectF(padX, rowTop - columnSpacing - badgeH, badgeW, badgeH);
        // The badge stands between text and button row, so the body now ends above it.
        bodyBottom = out.burnBadge.top() - columnSpacing;
    }
    // The flexible space keeps at least 4 points, with the column's spacing on both sides.
    const qreal bodyMax = std::max(0.0, bodyBottom - 4 - columnSpacing - y);
    // The stamp sits over the top right of the paper: the text's first lines end short of it.
    out.stampTopRight = QPointF(w - 8, 16);
    // Stays empty without a stamp, so the text may use its full width.
    QSizeF keepClear;
    if (state.stamp != TaskStamp::none) {
        const QSizeF stamp = StampBadge::size(state.stamp);
        // A box tilted about its centre drops its lower corner by about half its width times the
        // sine of the angle.
        const qreal tiltRoom = stamp.width() * std::sin(std::abs(StampBadge::tiltDegrees) * M_PI / 180) / 2;
        // Measured from the right edge of the text and from the top of the body. On a card of
        // normal width a stamp 40 wide keeps 42 clear: it reaches 38 into the text column, plus
        // the gap of 4.
        keepClear = QSizeF(padX + innerW - (out.stampTopRight.x() - stamp.width()) + stampGap,
                           out.stampTopRight.y() + stamp.height() + tiltRoom - y);
    }
    out.bodyLayout = StickyChecklistBody::layout(state.text, 12.5, 2, innerW, bodyMax, keepClear);
    // The body is only as tall as its text, and never taller than the room for it.
    out.body = QRectF(padX, y, innerW, std::min(out.bodyLayout.height, bodyMax));

    out.crushButton = QRectF(padX, rowTop, buttonSide, buttonSide);
    out.ellipsis = QRectF(w - padX - buttonSide, rowTop, buttonSide, buttonSide);
    // The row fills from right to left, and `right` is where the next item must end. On a card 140
    // wide the ellipsis starts at 114, so the next item ends at 106; without a repeat mark the due
    // badge takes that place.
    qreal right = out.ellipsis.left() - rowSpacing;
    if (state.repeats) {
        const qreal side = SymbolIcon::boxSide(8.5);
        out.repeatMark = QRectF(right - side, rowTop + (buttonSide - side) / 2, side, side);
        right = out.repeatMark.left() - rowSpacing;
    }
    if (state.dueLabel) {
        const QFont f = dueFont(state.overdue);
        // Only an overdue date has a filled capsule and needs padding; paintFace() takes the same
        // 4 and 1 off again.
        const qreal pad = state.overdue ? 4 : 0;
        const qreal padV = state.overdue ? 1 : 0;
        const qreal innerH = std::max(SymbolIcon::boxSide(8.5), textHeight(f));
        const qreal badgeW = pad + labelWidth(8.5, *state.dueLabel, f, 2) + pad;
        const qreal badgeH = innerH + 2 * padV;
        out.dueBadge = QRectF(right - badgeW, rowTop + (buttonSide - badgeH) / 2, badgeW, badgeH);
    }
    return out;
}

void CardFacePainter::paintFace(QPainter &p, const CardFace::State &state, const Layout &layout)
{
    const QSizeF size = layout.size;
    const qreal w = size.width();
    const QPainterPath shape = cardShape(size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Keeps paper, header strip and bottom shade inside the rounded corners; it holds until the
    // outer restore().
    p.setClipPath(shape);

    PaperTexture::paint(p, QRectF(QPointF(0, 0), size), state.theme, state.paper);
    p.fillRect(QRectF(0, 0, w, headerHeight), brightness(state.paper, -0.09));
    p.fillRect(QRectF(0, headerHeight - 0.6, w, 0.6), QColor(255, 255, 255, qRound(0.2 * 255)));

    if (!layout.focusBadge.isEmpty())
        paintLabel(p, layout.focusBadge, QStringLiteral("scope"), 5.5, Weight::black, QStringLiteral("FOCUS"),
                   focusFont(), state.ink, 2);

    p.save();
    // Two spare points on the left, top and right let glyphs overhang, while the bottom is cut
    // exactly at the body's end. Intersecting keeps the card shape's clip in force.
    p.setClipRect(layout.body.adjusted(-2, -2, 2, 0), Qt::IntersectClip);
    StickyChecklistBody::paint(p, layout.bodyLayout, layout.body.topLeft());
    p.restore();

    if (!layout.burnBadge.isEmpty()) {
        const QRectF b = layout.burnBadge;
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(state.ink, 0.12));
        p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
        paintLabel(p, b.adjusted(5, 1.5, -5, -1.5), QStringLiteral("flame.fill"), 7, Weight::regular,
                   burnText(state.burnHours), burnFont(), state.ink, 2);
    }

    // Crush button: the filled circle and a ring stroked inside its edge.
    const QRectF button = layout.crushButton;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, qRound(0.35 * 255)));
    p.drawEllipse(button);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(black(0.35), 1.2));
    // Inset by half the pen width of 1.2, so the outer edge of the ring meets the edge of the
    // filled circle.
    p.drawEllipse(button.adjusted(0.6, 0.6, -0.6, -0.6));

    if (state.dueLabel && !layout.dueBadge.isEmpty()) {
        const QRectF b = layout.dueBadge;
        const QColor color = state.overdue ? state.ink : alpha(state.ink, 0.8);
        QRectF inner = b;
        // An overdue date gets the capsule and the full ink; any other date is plain text at 0.8
        // of the ink.
        if (state.overdue) {
            p.setPen(Qt::NoPen);
            p.setBrush(alpha(state.ink, 0.12));
            p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
            inner = b.adjusted(4, 1, -4, -1);
        }
        paintLabel(p, inner, QStringLiteral("calendar"), 8.5, state.overdue ? Weight::heavy : Weight::bold,
                   *state.dueLabel, dueFont(state.overdue), color, 2);
    }
    if (!layout.repeatMark.isEmpty())
        SymbolIcon::paint(p, QStringLiteral("repeat"), layout.repeatMark, alpha(state.ink, 0.8), Weight::bold);
    const qreal ellipsisSide = SymbolIcon::boxSide(9.5);
    SymbolIcon::paint(p, QStringLiteral("ellipsis"),
                      QRectF(layout.ellipsis.center() - QPointF(ellipsisSide / 2, ellipsisSide / 2),
                             QSizeF(ellipsisSide, ellipsisSide)),
                      alpha(state.ink, 0.6), Weight::bold);

    // Runs from clear to 5 percent black over the last 10 points.
    QLinearGradient shade(0, size.height() - shadeHeight, 0, size.height());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, black(0.05));
    p.fillRect(QRectF(0, size.height() - shadeHeight, w, shadeHeight), shade);

    // Drawn after text and shade, so the stamp lies on top of both.
    if (state.stamp != TaskStamp::none)
        StampBadge::paint(p, layout.stampTopRight, state.stamp);

    p.restore();

    // The outline lies on the edge, outside the clip.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A smoldering card has an outline in its ink, stronger than the faint black one of other
    // cards.
    if (state.smoldering)
        p.strokePath(shape, QPen(alpha(state.ink, 0.35), 1.0));
    else
        p.strokePath(shape, QPen(black(0.08), 0.7));
    p.restore();
}

QPixmap CardFacePainter::renderFace(const CardFace::State &state, const Layout &layout, qreal devicePixelRatio)
{
    // One extra point on each side holds the outer half of the outline, which the card's own
    // rectangle would cut off. A width of 120.4 gives 121 + 2 = 123.
    const QSize size(qCeil(layout.size.width()) + 2, qCeil(layout.size.height()) + 2);
    QImage img = CardFaceFonts::image(size, devicePixelRatio);
    {
        // The inner block ends the painter before the image is moved into the pixmap.
        QPainter p(&img);
        // Makes room for the outline; paintCard() and renderLayers() undo it by drawing the face
        // at (-1, -1).
        p.translate(1, 1);
        paintFace(p, state, layout);
    }
    return QPixmap::fromImage(std::move(img));
}

QTransform CardFacePainter::transform(QSizeF cardSize, QPointF origin, const Look &look)
{
    const QPointF c = origin + QPointF(cardSize.width() / 2, cardSize.height() / 2);
    QTransform t;
    // Points pass through these calls from last to first: the card's centre goes to zero, is
    // scaled and tilted there, and then moves to its place. The centre therefore stays put at any
    // angle or scale.
    t.translate(c.x(), c.y());
    t.rotate(look.angle);
    t.scale(look.scale, look.scale);
    t.translate(-cardSize.width() / 2, -cardSize.height() / 2);
    return t;
}

void CardFacePainter::paintCard(QPainter &p, QPointF origin, const Layout &layout, const QPixmap &face,
                                const Look &look)
{
    if (look.opacity <= 0.001)
        return;
    const QSizeF size = layout.size;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Multiplied into the painter's opacity, so a fade set by the caller still counts.
    p.setOpacity(p.opacity() * look.opacity);
    // Combined with the transform already set, so the origin is in the caller's coordinates.
    p.setTransform(transform(size, origin, look), true);

    // Lift shadow: resting and hovered pre-blurred images, cross-faded by the hover.
    const double h = std::clamp(look.hover, 0.0, 1.0);
    const qreal opacity = p.opacity();
    const auto shadow = [&](qreal radius, QPointF offset, qreal alphaF, qreal weight) {
        if (weight <= 0.001)
            return;
        const QPixmap pm = CardFaceShadow::roundedRect(size, cornerRadius, black(alphaF), radius, dpr);
        const int m = CardFaceShadow::spread(radius);
        // setOpacity() replaces the value, so each shadow starts again from the card's own
        // opacity.
        p.setOpacity(opacity * weight);
        p.drawPixmap(offset - QPointF(m, m), pm);
    };
    // The offset slides from 3 down at rest to 6 when hovered. At a hover of 0.5 both blurred
    // shadows lie 4.5 down, each at half strength.
    const QPointF liftOffset(1, 3 + 3 * h);
    shadow(6, liftOffset, 0.18, 1 - h);
    shadow(10, liftOffset, 0.3, h);
    // The tight contact shadow does not depend on the hover and keeps its full weight.
    shadow(2, QPointF(0, 1), 0.08, 1);
    p.setOpacity(opacity);

    p.drawPixmap(QPointF(-1, -1), face);

    // The face holds only the empty circle; the checkmark fades in over it, so hovering needs no
    // new face picture.
    if (h > 0.001) {
        const qreal side = SymbolIcon::boxSide(8);
        const QRectF b = layout.crushButton;
        p.setOpacity(opacity * 0.75 * h);
        SymbolIcon::paint(p, QStringLiteral("checkmark"),
                          QRectF(b.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), black(0.7),
                          Weight::bold);
        p.setOpacity(opacity);
    }

    if (look.selected) {
        // `ring` fades the selection in and out apart from the rest of the card.
        p.setOpacity(opacity * std::clamp(look.ring, 0.0, 1.0));
        paintSelectionRing(p, size, dpr);
    }
    p.restore();
}

namespace {

// A canvas-sized layer drawn under the card's tilt.
QPixmap renderTilted(const CardFacePainter::Layers &layers, const CardFacePainter::Layout &layout,
                     const std::function<void(QPainter &)> &draw)
{
    // The image has device pixels while the painter works in logical units, so a canvas of 200 by
    // 100 at ratio 2 takes 400 by 200 pixels.
    QImage img(layers.canvas * layers.devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(layers.devicePixelRatio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    CardFacePainter::Look look;
    // Only the tilt is set here; paintLayers() applies scale and opacity when it draws.
    look.angle = layers.angle;
    p.setTransform(CardFacePainter::transform(layout.size, layers.origin, look));
    draw(p);
    // Ended before the image is moved out from under the painter.
    p.end();
    return QPixmap::fromImage(std::move(img));
}

void paintShadow(QPainter &p, QSizeF size, qreal radius, QPointF offset, qreal alphaF, qreal dpr)
{
    const QPixmap pm = CardFaceShadow::roundedRect(size, CardFacePainter::cornerRadius, black(alphaF), radius, dpr);
    const int m = CardFaceShadow::spread(radius);
    // Drawn in card coordinates, so the offset tilts with the card just as it does in paintCard().
    p.drawPixmap(offset - QPointF(m, m), pm);
}

// The shadows depend only on the card's size, tilt and place on the canvas, so cards of
// the same size and tilt share them (there are only nine resting tilts).
QString shadowKey(const CardFacePainter::Layers &layers, QSizeF size)
{
    // The key must name each value that shapes the shadow picture; one left out would hand a card
    // the shadow of another. The 17 digits keep angles apart that differ only in their last
    // places.
    return QStringLiteral("%1x%2/%3x%4/%5,%6/%7/%8")
        .arg(size.width())
        .arg(size.height())
        .arg(layers.canvas.width())
        .arg(layers.canvas.height())
        .arg(layers.origin.x())
        .arg(layers.origin.y())
        .arg(layers.angle, 0, 'g', 17)
        .arg(layers.devicePixelRatio);
}

QPixmap sharedLayer(QHash<QString, QPixmap> &cache, const QString &key, const std::function<QPixmap()> &make)
{
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QPixmap made = make();
    // The whole cache is dropped once it holds 33 pictures. Layers that already hold one keep it,
    // because QPixmap shares its data by reference count.
    if (cache.size() > 32)
        cache.clear();
    cache.insert(key, made);
    return made;
}

} // namespace

CardFacePainter::Layers CardFacePainter::renderLayers(const Layout &layout, const QPixmap &face, QSize canvas,
                                                      QPointF origin, double angle, bool selected, qreal dpr)
{
    Layers out;
    // These fields come first, because shadowKey() and renderTilted() read them from `out`.
    out.angle = angle;
    out.selected = selected;
    out.origin = origin;
    out.canvas = canvas;
    out.devicePixelRatio = dpr;
    const QSizeF size = layout.size;
    // Static, so the pictures are shared between calls and cards; the selection is not in the key
    // because the ring belongs to the face layer.
    static QHash<QString, QPixmap> restShadows;
    out.restShadow = sharedLayer(restShadows, shadowKey(out, size), [&] {
        return renderTilted(out, layout, [&](QPainter &p) {
            // The same two shadows that paintCard() draws at a hover of 0.
            paintShadow(p, size, 6, QPointF(1, 3), 0.18, dpr);
            paintShadow(p, size, 2, QPointF(0, 1), 0.08, dpr);
        });
    });
    out.face = renderTilted(out, layout, [&](QPainter &p) {
        // Only the face and ring: paintCard's shadows are drawn by the shadow layers.
        p.drawPixmap(QPointF(-1, -1), face);
        // The ring is baked in at full strength, so a change of selection needs new layers.
        if (selected)
            paintSelectionRing(p, size, dpr);
    });
    return out;
}

void CardFacePainter::addHoverLayers(Layers &layers, const Layout &layout)
{
    // Hover pictures are made on demand and once per Layers; without base layers there is no
    // canvas to match.
    if (layers.isNull() || layers.hasHover())
        return;
    const QSizeF size = layout.size;
    const qreal dpr = layers.devicePixelRatio;
    const QString key = shadowKey(layers, size);
    static QHash<QString, QPixmap> hoverShadows;
    layers.hoverShadow = sharedLayer(hoverShadows, key, [&] {
        return renderTilted(layers, layout, [&](QPainter &p) {
            // These are paintCard()'s shadows at a hover of 1, where the offset is 3 + 3 = 6. The
            // contact shadow is part of both pictures, as each fades against the other.
            paintShadow(p, size, 10, QPointF(1, 6), 0.3, dpr);
            paintShadow(p, size, 2, QPointF(0, 1), 0.08, dpr);
        });
    });
    const QRectF b = layout.crushButton;
    static QHash<QString, QPixmap> checks;
    // The mark sits on the crush button, so the button's rectangle joins the key.
    layers.check = sharedLayer(
        checks, key + QStringLiteral("/%1,%2,%3,%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height()), [&] {
            return renderTilted(layers, layout, [&](QPainter &p) {
                const qreal side = SymbolIcon::boxSide(8);
                // Baked in here, so that the hover applied in paintLayers() gives the same 0.75 *
                // h as paintCard().
                p.setOpacity(0.75);
                SymbolIcon::paint(p, QStringLiteral("checkmark"),
                                  QRectF(b.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), black(0.7),
                                  Weight::bold);
            });
        });
}

bool CardFacePainter::paintLayers(QPainter &p, const Layers &layers, const Layout &layout, const Look &look)
{
    // False means that these layers cannot show the look. Each such return comes before any
    // drawing, so the caller can still paint the card another way.
    if (layers.isNull() || std::abs(look.angle - layers.angle) > 1e-6 || look.selected != layers.selected)
        return false;
    if (look.selected && look.ring < 1.0 - 1e-6) // a fading ring is drawn each frame
        return false;
    const double h = std::clamp(look.hover, 0.0, 1.0);
    if (h > 0 && !layers.hasHover())
        return false;
    // An invisible card counts as painted, so the answer is true.
    if (look.opacity <= 0.001)
        return true;
    p.save();
    // Scaling the tilted picture about the card's centre gives the same result as scaling before
    // the tilt, since an even scale and a rotation can swap order. At a scale of 1 the pictures
    // are drawn without resampling for it.
    if (std::abs(look.scale - 1.0) > 1e-6) {
        const QPointF c = layers.origin + QPointF(layout.size.width() / 2, layout.size.height() / 2);
        p.translate(c);
        p.scale(look.scale, look.scale);
        p.translate(-c);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    const qreal opacity = p.opacity() * look.opacity;
    // At a hover of 0.25 the resting shadow is drawn at 0.75 and the hover shadow at 0.25; at
    // either end one of the two is skipped.
    if (h < 1) {
        p.setOpacity(opacity * (1 - h));
        p.drawPixmap(QPointF(0, 0), layers.restShadow);
    }
    if (h > 0) {
        p.setOpacity(opacity * h);
        p.drawPixmap(QPointF(0, 0), layers.hoverShadow);
    }
    p.setOpacity(opacity);
    // Drawn after the shadows and before the checkmark, the same order as in paintCard().
    p.drawPixmap(QPointF(0, 0), layers.face);
    if (h > 0.001) {
        p.setOpacity(opacity * h);
        p.drawPixmap(QPointF(0, 0), layers.check);
    }
    p.restore();
    return true;
}
