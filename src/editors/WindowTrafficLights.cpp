/*
 * Draws three round dots, follows the mouse over them and turns a click into an action on a
 * window. dotRect() is the one source of geometry, for painting and, through dotAt(), for hit
 * tests. A press stores a dot's index in m_pressed; a release over the same dot calls trigger(),
 * which finds the target window and hands it to apply(). The index, the Dot value and the position
 * in styles are the same number, so their orders must agree.
 */
#include "editors/WindowTrafficLights.h"

#include "model/ColorHex.h"
#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// A frameless or tool window: one the window manager will not iconify or maximise for us.
bool unmanagedChrome(const QWidget *window)
{
    return window->windowType() == Qt::Tool || window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

struct DotStyle {
    const char *fill;
    const char *glyph;
    const char *glyphColor;
};
constexpr std::array<DotStyle, 3> styles{{
    {"#FF5F56", "xmark", "#4D0000"},
    {"#FFBD2E", "minus", "#593B00"},
    {"#27C93F", "plus", "#004D00"},
}};
} // namespace

WindowTrafficLights::WindowTrafficLights(QWidget *parent, KeyWindow keyWindow)
    : QWidget(parent), m_keyWindow(std::move(keyWindow))
{
    setObjectName(QStringLiteral("windowTrafficLights"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WindowTrafficLights::sizeHint() const
{
    // Three dots of 11 and two gaps of 6 make 45 wide; the height of 11 + 2 = 13 leaves one pixel
    // above and below.
    return QSize(int(std::ceil(dotSize * 3 + dotSpacing * 2)), int(std::ceil(dotSize)) + 2);
}

QRectF WindowTrafficLights::dotRect(Dot dot) const
{
    const qreal x = int(dot) * (dotSize + dotSpacing);
    return QRectF(x, (height() - dotSize) / 2, dotSize, dotSize);
}

int WindowTrafficLights::dotAt(QPointF point) const
{
    for (int i = 0; i < 3; ++i) {
        const QRectF r = dotRect(Dot(i));
        const QPointF d = point - r.center();
        // Compares squared distances. With radius 5.5 the limit is 30.25 + 1 = 31.25, about 5.6
        // from the centre, so a point just past the edge still counts while the corners of the
        // dot's square do not.
        if (d.x() * d.x() + d.y() * d.y() <= (dotSize / 2) * (dotSize / 2) + 1)
            return i;
    }
    return -1;
}

void WindowTrafficLights::apply(Dot dot, QWidget *window)
{
    if (!window)
        return;
    switch (dot) {
    case Dot::close:
        // Hiding sends no close event and leaves the window able to be shown again.
        window->hide();
        break;
    case Dot::minimise:
        // A frameless tool window has no icon to come back from: hide it like the board's
        // plain hide, so the tray or the hot key brings it back.
        if (unmanagedChrome(window))
            window->hide();
        else
            window->showMinimized();
        break;
    case Dot::zoom: {
        const bool fixedSize = window->minimumSize() == window->maximumSize();
        if (fixedSize || unmanagedChrome(window))
            break; // nothing to zoom to; never strand it maximised over the screen
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        break;
    }
    }
}

void WindowTrafficLights::trigger(Dot dot)
{
    // Looked up at click time, so the action goes to whichever window is active then, not
    // necessarily the one holding the dots.
    QWidget *window = m_keyWindow ? m_keyWindow() : QApplication::activeWindow();
    apply(dot, window);
}

void WindowTrafficLights::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const QRectF r = dotRect(Dot(i));
        const DotStyle &s = styles[std::size_t(i)];
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(QString::fromLatin1(s.fill)));
        p.drawEllipse(r);
        if (m_hovering)
            SymbolIcon::paintAt(p, QString::fromLatin1(s.glyph), r.center(), 6.5,
                                colorFromHex(QString::fromLatin1(s.glyphColor)), SymbolIcon::Weight::bold);
        QPen outline(QColor(0, 0, 0, qRound(0.15 * 255)));
        outline.setWidthF(0.5);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
    }
}

void WindowTrafficLights::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    update();
}

void WindowTrafficLights::leaveEvent(QEvent *)
{
    m_hovering = false;
    update();
}

void WindowTrafficLights::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? dotAt(event->position()) : -1;
    event->accept();
}

void WindowTrafficLights::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    // Sliding off the dot before letting go cancels the click, and clearing m_pressed first means
    // a later release cannot reuse this press.
    if (event->button() == Qt::LeftButton && pressed >= 0 && dotAt(event->position()) == pressed)
        trigger(Dot(pressed));
    event->accept();
}
