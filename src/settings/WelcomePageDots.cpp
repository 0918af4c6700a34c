/*
 * Draws the page dots from three shared values: the page left, the page entered and the progress
 * between them. `weight` turns these into each dot's share of being current, and both width and
 * colour follow from it. Painting uses the same public functions that report a dot's frame and
 * fill.
 */
#include "settings/WelcomePageDots.h"

#include "look/ColorBlend.h"
#include "look/LiquidGlass.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor currentColor(0xFF, 0xE1, 0x69);
const QColor otherColor = QColor::fromRgbF(1, 1, 1, 0.25f);
} // namespace

WelcomePageDots::WelcomePageDots(int count, QWidget *parent) : QWidget(parent), m_count(count)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With both ends on the same page the shares add up to 1, so that dot is fully current.
void WelcomePageDots::setPage(int page) { setProgress(page, page, 1); }

void WelcomePageDots::setProgress(int from, int to, qreal progress)
{
    m_from = from;
    m_to = to;
    m_progress = progress;
    update();
}

// At progress 0.25 the entered dot weighs 0.25 and is 9 wide, the left one 0.75 and 15 wide, so
// their total stays 24. At 1.1 the entered dot grows to 19.2, while the other's -0.1 is cut to 0.
qreal WelcomePageDots::weight(int index) const
{
    // Overshoot of the spring shows as a little extra width, never as a negative one.
    const qreal t = std::clamp(m_progress, 0.0, 1.1);
    qreal w = 0;
    if (index == m_to)
        w += t;
    if (index == m_from)
        w += 1 - t;
    return std::clamp(w, 0.0, 1.1);
}

// Adds up the widths of the dots before this one, so they shift as those widths change. An index
// out of range gives an empty rectangle.
QRectF WelcomePageDots::dotRect(int index) const
{
    qreal x = 0;
    for (int i = 0; i < m_count; ++i) {
        const qreal width = dotSide + (currentWidth - dotSide) * weight(i);
        if (i == index)
            return QRectF(x, (height() - dotSide) / 2.0, width, dotSide);
        x += width + spacing;
    }
    return {};
}

QColor WelcomePageDots::dotColor(int index) const
{
    // The weight can reach 1.1, so it is capped before blending.
    return blended(otherColor, currentColor, std::clamp(weight(index), 0.0, 1.0));
}

QSize WelcomePageDots::sizeHint() const
{
    // Room for a little overshoot of the current dot.
    const qreal width = currentWidth * 1.1 + (m_count - 1) * (dotSide + spacing);
    // Three dots need 19.8 + 2 * 12 = 43.8, rounded up to 44, by 8 high.
    return QSize(int(std::ceil(width)), int(dotSide) + 2);
}

void WelcomePageDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < m_count; ++i)
        p.fillPath(LiquidGlass::continuousCapsule(dotRect(i)), dotColor(i));
}
