/*
 * Draws an option chip and opens its menu. A look set through setLook supplies the title, symbol
 * and colours; sizeHint and paintEvent measure the same font, symbol box and paddings, so a change
 * to one needs the same change in the other. A click runs openMenu, which does nothing while no
 * menu is set.
 */
#include "editors/OptionChip.h"

#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"
#include "platform/SymbolIcon.h"

#include <QMenu>
#include <QPainter>

namespace {
constexpr qreal fontSize = 10;
constexpr qreal padH = 8;
constexpr qreal padV = 4.5;
constexpr qreal spacing = 3;
} // namespace

OptionChip::OptionChip(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click on a chip leaves the keyboard focus where it was, so typing in a text field can go
    // on.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &OptionChip::openMenu);
}

QFont OptionChip::chipFont() { return CardFaceFonts::font(fontSize, QFont::DemiBold); }

void OptionChip::setLook(const NoteFormOptions::ChipLook &look)
{
    if (look == m_look)
        return;
    // sizeHint depends on the look's title alone, so a new symbol or colour needs a repaint but no
    // new layout. The comparison must come before m_look is overwritten.
    const bool resized = look.title != m_look.title;
    m_look = look;
    setText(look.title);
    setAccessibleName(look.title);
    if (resized)
        updateGeometry();
    update();
}

void OptionChip::setMenu(QMenu *menu) { m_menu = menu; }

void OptionChip::openMenu()
{
    // m_menu is a QPointer and turns null when the menu is deleted. popup() returns at once, and
    // the menu opens 2 pixels below the chip.
    if (m_menu)
        m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}

QSize OptionChip::sizeHint() const
{
    const QFontMetricsF fm = QFontMetricsF(chipFont(), this);
    const qreal symbol = SymbolIcon::boxSide(fontSize);
    const qreal w = padH * 2 + symbol + spacing + fm.horizontalAdvance(m_look.title);
    const qreal h = padV * 2 + std::max(symbol, fm.height());
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

void OptionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    if (m_look.background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.background);
        p.drawPath(LiquidGlass::continuousCapsule(r));
    }
    // Set after the capsule is painted, so a pressed chip dims its symbol and title but not its
    // background.
    if (isDown())
        p.setOpacity(0.75);
    const QFont font = chipFont();
    const QFontMetricsF fm = QFontMetricsF(font, this);
    const qreal symbol = SymbolIcon::boxSide(fontSize);
    const qreal contentWidth = symbol + spacing + fm.horizontalAdvance(m_look.title);
    // Symbol and title are centred as one block: in a chip 100 wide, 60 of content starts at 20.
    qreal x = (r.width() - contentWidth) / 2;
    SymbolIcon::paint(p, m_look.symbol, QRectF(x, (r.height() - symbol) / 2, symbol, symbol), m_look.foreground,
                      SymbolIcon::Weight::semibold);
    x += symbol + spacing;
    p.setFont(font);
    p.setPen(m_look.foreground);
    p.drawText(QRectF(x, 0, r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               m_look.title);
}
