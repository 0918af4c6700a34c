/*
 * Draws a button entirely from its Look, leaving clicks, keys and the pressed state to
 * QAbstractButton. sizeHint and paintEvent measure symbol, gap and text in the same way, so a
 * button sized from its content has room for it, with the padding left around it. A disabled
 * button is painted like an enabled one, so callers express that through the colours.
 */
#include "editors/FormButton.h"

#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"

#include <QPainter>

FormButton::FormButton(const QString &text, Look look, QWidget *parent)
    : QAbstractButton(parent), m_look(std::move(look))
{
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus); // reachable from the text field with Tab, pressed with Space
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FormButton::setLook(const Look &look)
{
    m_look = look;
    // A new look can change the size hint, so the layout has to ask again; setColors skips this
    // because colours leave the size alone.
    updateGeometry();
    update();
}

void FormButton::setColors(const QColor &foreground, const QColor &background)
{
    if (m_look.foreground == foreground && m_look.background == background)
        return;
    m_look.foreground = foreground;
    m_look.background = background;
    update();
}

QSize FormButton::sizeHint() const
{
    if (m_look.fixedSize.isValid())
        return m_look.fixedSize;
    const QFontMetricsF fm = QFontMetricsF(m_look.font, this);
    const qreal symbol = m_look.symbol.isEmpty() ? 0 : SymbolIcon::boxSide(m_look.symbolPointSize);
    const qreal gap = m_look.symbol.isEmpty() ? 0 : m_look.spacing;
    const qreal w = m_look.padding.left() + symbol + gap + fm.horizontalAdvance(text()) + m_look.padding.right();
    const qreal h = m_look.padding.top() + std::max(symbol, fm.height()) + m_look.padding.bottom();
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

void FormButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_look.background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.background);
        p.drawPath(m_look.cornerRadius < 0 ? LiquidGlass::continuousCapsule(r)
                                           : LiquidGlass::continuousRoundedRect(r, m_look.cornerRadius));
    }
    if (hasFocus()) {
        QPen ring(QColor(255, 255, 255, 150));
        ring.setWidthF(1.5);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        // Half the 1.5 stroke lies outside its path; the inset keeps the ring from being cut at
        // the widget's edge.
        const QRectF inset = r.adjusted(0.75, 0.75, -0.75, -0.75);
        p.drawPath(m_look.cornerRadius < 0 ? LiquidGlass::continuousCapsule(inset)
                                           : LiquidGlass::continuousRoundedRect(inset, m_look.cornerRadius));
    }
    // Set after the plate and the ring, so a press dims the symbol and the text alone.
    if (isDown())
        p.setOpacity(0.7);
    const QFontMetricsF fm = QFontMetricsF(m_look.font, this);
    const qreal symbol = m_look.symbol.isEmpty() ? 0 : SymbolIcon::boxSide(m_look.symbolPointSize);
    const qreal gap = m_look.symbol.isEmpty() ? 0 : m_look.spacing;
    const qreal textWidth = fm.horizontalAdvance(text());
    // Centres symbol, gap and text as one block: in a width of 300, a 13 symbol, 5 gap and 62 text
    // start at 110, with the text at 128. Padding plays no part here.
    qreal x = (r.width() - (symbol + gap + textWidth)) / 2;
    if (symbol > 0) {
        SymbolIcon::paint(p, m_look.symbol, QRectF(x, (r.height() - symbol) / 2, symbol, symbol), m_look.foreground,
                          m_look.symbolWeight);
        x += symbol + gap;
    }
    p.setFont(m_look.font);
    p.setPen(m_look.foreground);
    // drawText clips to its rectangle, so 2 spare units guard the last glyph against rounding.
    p.drawText(QRectF(x, 0, textWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}
