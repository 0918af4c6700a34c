/*
 * Supplies the colours, fonts and row drawing the strips share, and keeps no state except a memo
 * of text widths. A caller fills in a SymbolText, measures it with width() and draws it with
 * paint(). Both use the same symbol box, spacing and font, so a button sized by the first has room
 * for the second.
 */
#include "board/strips/BoardStripStyle.h"

#include "look/CardFaceFonts.h"
#include "model/Theme.h"
#include "platform/Accessibility.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace BoardStripStyle {

namespace {
// Scales the alpha the colour already has instead of replacing it: primary(0.78) is 0.85 * 0.78,
// about 0.66. The clamp keeps an opacity above 1 or below 0 within what setAlphaF() accepts.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}
} // namespace

QColor primary(qreal opacity) { return withOpacity(QColor(255, 255, 255, 217), opacity); }
QColor secondary(qreal opacity) { return withOpacity(QColor(255, 255, 255, 140), opacity); }
QColor accent(qreal opacity) { return withOpacity(QColor(QLatin1String(Theme::accentHex)), opacity); }
QColor ashes(qreal opacity) { return withOpacity(QColor(QLatin1String(Theme::ashesHex)), opacity); }
QColor crushCounter(qreal opacity) { return withOpacity(QColor(QLatin1String(Theme::crushCounterHex)), opacity); }
QColor systemGreen() { return QColor(0x30, 0xD1, 0x58); }
QColor systemOrange() { return QColor(0xFF, 0x9F, 0x0A); }
QColor systemYellow() { return QColor(0xFF, 0xD6, 0x0A); }

QFont font(qreal points, QFont::Weight weight, bool rounded)
{
    return CardFaceFonts::font(points, weight,
                               rounded ? CardFaceFonts::Design::rounded : CardFaceFonts::Design::standard);
}

SymbolIcon::Weight symbolWeight(QFont::Weight weight)
{
    // Tested from the heaviest down, so each weight gets the nearest step at or below it. Medium
    // lies under DemiBold and therefore becomes regular.
    if (weight >= QFont::Black)
        return SymbolIcon::Weight::black;
    if (weight >= QFont::ExtraBold)
        return SymbolIcon::Weight::heavy;
    if (weight >= QFont::Bold)
        return SymbolIcon::Weight::bold;
    if (weight >= QFont::DemiBold)
        return SymbolIcon::Weight::semibold;
    return SymbolIcon::Weight::regular;
}

namespace {

// Strip labels are measured on every layout pass; building font metrics each time
// dominated the board's first frame. The labels are few, so a small memo suffices.
qreal textAdvance(const QFont &font, const QString &text)
{
    static QHash<QString, qreal> advances;
    // The separator keeps the end of the font key and the start of the text from running together
    // into the key of another pair.
    const QString key = font.key() + QChar(0x1F) + text;
    const auto found = advances.constFind(key);
    if (found != advances.constEnd())
        return *found;
    // Dropping the whole memo bounds its size; the labels in use are simply measured again.
    if (advances.size() > 512)
        advances.clear();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    advances.insert(key, advance);
    return advance;
}

} // namespace

qreal SymbolText::width() const
{
    qreal w = 0;
    if (!symbol.isEmpty())
        w += SymbolIcon::boxSide(symbolPoints);
    if (!text.isEmpty()) {
        // Spacing counts only between a symbol and a text, not beside either one alone.
        if (w > 0)
            w += spacing;
        w += textAdvance(font, text);
    }
    return w;
}

void SymbolText::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal box = symbol.isEmpty() ? 0 : SymbolIcon::boxSide(symbolPoints);
    const qreal gap = (!symbol.isEmpty() && !text.isEmpty()) ? spacing : 0;
    // Capped at the rectangle's width, so a row that is too wide starts at the left edge and loses
    // its end, not both sides.
    const qreal total = std::min(width(), rect.width());
    qreal x = rect.center().x() - total / 2;
    if (!symbol.isEmpty()) {
        SymbolIcon::paintAt(painter, symbol, QPointF(x + box / 2, rect.center().y()), symbolPoints, symbolColor,
                            BoardStripStyle::symbolWeight(symbolWeight));
        x += box + gap;
    }
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(textColor);
        const QFontMetricsF metrics(font);
        const qreal room = std::max<qreal>(0, rect.right() - x);
        // Rounding in the measure must not elide a text that fits.
        const bool fits = metrics.horizontalAdvance(text) <= room + 1;
        const QString shown = fits ? text : metrics.elidedText(text, Qt::ElideRight, room);
        // drawText() wants the baseline, not the top. With the centre at 12, a height of 14 and an
        // ascent of 11 it lies at 12 - 7 + 11 = 16.
        const qreal baseline = rect.center().y() - metrics.height() / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), shown);
    }
    painter.restore();
}

Animation::Spring spring(double response, double dampingFraction)
{
    return Animation::Spring::fromResponse(response, dampingFraction);
}

// The result is callable in either case, so callers need no test for an empty function.
std::function<bool()> orDesktopReduceMotion(std::function<bool()> reduceMotion)
{
    if (reduceMotion)
        return reduceMotion;
    return &Accessibility::sharedReduceMotion;
}

} // namespace BoardStripStyle
