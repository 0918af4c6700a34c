/*
 * Draws a stamp badge upright into a cached pixmap and tilts it only when it is placed on the
 * target. style() supplies symbol and label, size() measures them, and pixmap() draws with the
 * same paddings and metrics, so the two must change together. An empty label is the signal for "no
 * badge" that size() and pixmap() test, and it reaches the callers as an empty size or a null
 * pixmap. The widget only centres the result and reserves room for the tilt.
 */
#include "look/StampBadgeView.h"

#include "look/CardFaceFonts.h"
#include "model/Theme.h"
#include "platform/SymbolIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal symbolPoints = 5.5;
constexpr qreal labelPoints = 6.5;
constexpr qreal padX = 5, padY = 2, gap = 2;

QFont labelFont() { return CardFaceFonts::font(labelPoints, QFont::Black, CardFaceFonts::Design::monospaced, 0.8); }

// Scales the alpha the colour already has instead of replacing it: 0.5 at opacity 0.88 becomes
// 0.44.
QColor withOpacity(QColor c, qreal opacity)
{
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

} // namespace

namespace StampBadge {

Style style(TaskStamp stamp)
{
    switch (stamp) {
    case TaskStamp::none:
        return {};
    case TaskStamp::urgent:
        return {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("URGENT")};
    case TaskStamp::focus:
        return {QStringLiteral("scope"), QStringLiteral("FOCUS")};
    case TaskStamp::priority:
        return {QStringLiteral("flag.fill"), QStringLiteral("PRIORITY")};
    case TaskStamp::star:
        return {QStringLiteral("star.fill"), QStringLiteral("STAR")};
    case TaskStamp::idea:
        return {QStringLiteral("lightbulb.fill"), QStringLiteral("IDEA")};
    case TaskStamp::approved:
        return {QStringLiteral("checkmark.seal.fill"), QStringLiteral("APPROVED")};
    }
    // Reached only by a value outside the enumerators above, which then counts as no stamp.
    return {};
}

QSizeF size(TaskStamp stamp)
{
    const Style s = style(stamp);
    if (s.label.isEmpty())
        return QSizeF();
    const QFontMetricsF fm = CardFaceFonts::metrics(labelFont());
    const qreal glyph = SymbolIcon::boxSide(symbolPoints);
    const qreal textW = fm.horizontalAdvance(s.label);
    // The row is as tall as the taller of glyph and text. Rounding up keeps the content inside and
    // makes the size whole, so toSize() in pixmap() loses nothing. With a glyph of 7 and a text of
    // 40.3 the width is 5 + 7 + 2 + 40.3 + 5 = 59.3, so 60.
    const qreal rowH = std::max(glyph, fm.ascent() + fm.descent());
    return QSizeF(std::ceil(padX + glyph + gap + textW + padX), std::ceil(padY + rowH + padY));
}

QPixmap pixmap(TaskStamp stamp, qreal devicePixelRatio)
{
    const Style s = style(stamp);
    if (s.label.isEmpty())
        return QPixmap();
    static QHash<QString, QPixmap> cache;
    // Size and ink are looked up by the stamp, so they are not in the key.
    const QString key = QString::number(int(stamp)) + QLatin1Char('/') + QString::number(devicePixelRatio);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    const QSizeF sz = size(stamp);
    const QColor ink = tintColor(stamp);
    QImage img = CardFaceFonts::image(sz.toSize(), devicePixelRatio);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QRectF box(QPointF(0, 0), sz);
        // Pen centred on the outline of the inset rectangle.
        p.setBrush(Qt::NoBrush);
        // Half the pen lies outside its path: inset by 1.5 with a width of 1.2, the frame begins
        // 0.9 inside the image and is not clipped. It ends at 2.1, and the inner line begins at
        // 2.75, which leaves a visible gap between the two.
        p.setPen(QPen(withOpacity(ink, 0.88), 1.2));
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        p.setPen(QPen(withOpacity(ink, 0.55), 0.5));
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 1.5, 1.5);

        const QColor content = withOpacity(ink, 0.88);
        const QFont font = labelFont();
        const QFontMetricsF fm = CardFaceFonts::metrics(font);
        const qreal glyph = SymbolIcon::boxSide(symbolPoints);
        const qreal midY = sz.height() / 2;
        SymbolIcon::paint(p, s.symbol, QRectF(padX, midY - glyph / 2, glyph, glyph), content,
                          SymbolIcon::Weight::black);
        p.setFont(font);
        p.setPen(content);
        // Centres the span from ascent to descent on midY. With ascent 6 and descent 2 the
        // baseline lies 2 below the middle, and the text reaches 4 above and 4 below it.
        const qreal baseline = midY + (fm.ascent() - fm.descent()) / 2;
        p.drawText(QPointF(padX + glyph + gap, baseline), s.label);
    }
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    cache.insert(key, pm);
    return pm;
}

void paint(QPainter &painter, QPointF topRight, TaskStamp stamp)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = pixmap(stamp, dpr);
    if (pm.isNull())
        return;
    const QSizeF sz = size(stamp);
    // The badge turns about its centre, so topRight is the corner before tilting; the tilted
    // corner ends up slightly off it.
    const QPointF centre(topRight.x() - sz.width() / 2, topRight.y() + sz.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Translating before rotating puts the origin at the badge's centre, so the pixmap is drawn
    // from minus half its size.
    painter.translate(centre);
    painter.rotate(tiltDegrees);
    painter.drawPixmap(QPointF(-sz.width() / 2, -sz.height() / 2), pm);
    painter.restore();
}

} // namespace StampBadge

StampBadgeView::StampBadgeView(TaskStamp stamp, QWidget *parent) : QWidget(parent), m_stamp(stamp)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StampBadgeView::setStamp(TaskStamp stamp)
{
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    // Labels differ in width, so the layout has to ask for the size hint again.
    updateGeometry();
    update();
}

QSize StampBadgeView::sizeHint() const
{
    const QSizeF sz = StampBadge::size(m_stamp);
    if (sz.isEmpty())
        return QSize(0, 0);
    // Room for the tilt.
    return QSize(qCeil(sz.width()) + 2, qCeil(sz.height()) + 4);
}

void StampBadgeView::paintEvent(QPaintEvent *)
{
    const QSizeF sz = StampBadge::size(m_stamp);
    if (sz.isEmpty())
        return;
    QPainter p(this);
    const QPointF centre = QRectF(rect()).center();
    // paint() expects the untilted top-right corner, so half the size is added to the centre here
    // and taken off again there.
    StampBadge::paint(p, QPointF(centre.x() + sz.width() / 2, centre.y() - sz.height() / 2), m_stamp);
}
