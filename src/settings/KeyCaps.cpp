/*
 * Turns a text of key symbols into cap texts once, at construction, and derives all geometry from
 * them on demand. capRects is the single source of layout: sizeHint takes its outer edge and
 * paintEvent draws into the same rectangles, so a change of measure belongs there. The style is
 * fixed at construction, and its unset colours are taken from the palette at each paint.
 */
#include "settings/KeyCaps.h"

#include "look/CardFaceFonts.h"
#include "look/LiquidGlass.h"
#include "platform/KeyChordText.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

KeyCaps::Style KeyCaps::labelStyle() { return Style{}; }

// The fill carries its own alpha, so fillOpacity plays no part in this style.
KeyCaps::Style KeyCaps::largeStyle()
{
    Style s;
    s.fontPoints = 26;
    s.weight = QFont::DemiBold;
    s.padX = 14;
    s.padY = 0;
    s.minimumCap = QSizeF(58, 58);
    s.cornerRadius = 14;
    s.spacing = 8;
    s.textColor = Qt::white;
    s.fill = QColor::fromRgbF(1, 1, 1, 0.1f);
    s.border = QColor::fromRgbF(1, 1, 1, 0.18f);
    return s;
}

KeyCaps::KeyCaps(const QString &keys, QWidget *parent) : KeyCaps(keys, labelStyle(), parent) {}

// The fixed size policy holds the widget to sizeHint where a layout would stretch it. The
// accessible name joins the caps, as in "Super+Shift+T".
KeyCaps::KeyCaps(const QString &keys, const Style &style, QWidget *parent)
    : QWidget(parent), m_keys(keys), m_caps(capTextsFor(keys)), m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_caps.join(u'+'));
}

// The whole text is tried as one chord first; only when that yields no keys is it split at spaces.
// Repeated spaces make no empty caps.
QStringList KeyCaps::capTextsFor(const QString &keys)
{
    const QStringList chord = KeyChordText::nativeKeys(keys);
    if (!chord.isEmpty())
        return chord;
    QStringList caps;
    for (const QString &group : keys.split(u' ', Qt::SkipEmptyParts))
        caps << KeyChordText::native(group);
    return caps;
}

QFont KeyCaps::capFont() const
{
    return CardFaceFonts::font(m_style.fontPoints, m_style.weight, CardFaceFonts::Design::rounded);
}

// Widths are rounded up to whole pixels. With padX 7, a text 20.3 wide gives ceil(34.3) = 35, and
// with spacing 4 the next cap starts at 39. A default QSizeF is -1 by -1, so the label style sets
// no minimum and the text decides.
QList<QRectF> KeyCaps::capRects() const
{
    const QFontMetricsF fm = CardFaceFonts::metrics(capFont());
    const qreal height = std::max(m_style.minimumCap.height(), std::ceil(fm.height() + 2 * m_style.padY));
    QList<QRectF> rects;
    qreal x = 0;
    for (const QString &cap : m_caps) {
        const qreal width =
            std::max(m_style.minimumCap.width(), std::ceil(fm.horizontalAdvance(cap) + 2 * m_style.padX));
        rects << QRectF(x, 0, width, height);
        x += width + m_style.spacing;
    }
    return rects;
}

// Measures to the last cap's right edge, which leaves out the spacing that follows it in capRects.
QSize KeyCaps::sizeHint() const
{
    const QList<QRectF> rects = capRects();
    if (rects.isEmpty())
        return QSize(0, 0);
    return QSize(int(std::ceil(rects.last().right())), int(std::ceil(rects.last().bottom())));
}

void KeyCaps::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor text = m_style.textColor.value_or(palette().color(QPalette::WindowText));
    QColor fill = m_style.fill.value_or(text);
    // The opacity applies only to a fill borrowed from the text colour; an explicit fill keeps its
    // alpha.
    if (!m_style.fill)
        fill.setAlphaF(float(m_style.fillOpacity));
    p.setFont(capFont());
    const QList<QRectF> rects = capRects();
    // Centred vertically when the layout gives more height than the caps need.
    const qreal dy = std::max(0.0, (height() - sizeHint().height()) / 2.0);
    // The offset is rounded down to a whole pixel: 7 spare pixels give 3.5 and move the caps by 3.
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF r = rects.at(i).translated(0, std::floor(dy));
        p.fillPath(LiquidGlass::continuousRoundedRect(r, m_style.cornerRadius), fill);
        // A pen 1 wide reaches half a pixel to each side of its path, so the path is inset by 0.5,
        // and its radius reduced as much, to keep the border inside the cap.
        if (m_style.border) {
            p.setPen(QPen(*m_style.border, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(
                LiquidGlass::continuousRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), m_style.cornerRadius - 0.5));
        }
        p.setPen(text);
        p.drawText(r, Qt::AlignCenter, m_caps.at(i));
    }
}
