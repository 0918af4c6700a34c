/*
 * Paints the welcome's illustrations by hand and swaps a status pill for a permission button. The
 * two painted widgets compute their width in sizeHint from the same constants and symbol sizes
 * that paintEvent steps through, so a change to one has to be made in the other. The pill and the
 * button are both children of one container, which decides their visibility from two stored flags:
 * whether the permission exists and whether it is granted.
 */
#include "settings/WelcomePageArt.h"

#include "look/CardFaceFonts.h"
#include "look/LiquidGlass.h"
#include "look/PaperTextureView.h"
#include "platform/SymbolIcon.h"
#include "settings/WelcomePrimaryButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
const QColor paperYellow(0xFF, 0xE1, 0x69);
const QColor green(0x06, 0xD6, 0xA0);
const QColor secondary = QColor::fromRgbF(1, 1, 1, 0.55f);

qreal arrowSide() { return SymbolIcon::boxSide(WelcomeCrushArt::arrowPoints); }
qreal trashSide() { return SymbolIcon::boxSide(WelcomeCrushArt::trashPoints); }

// Paper of the note's colour, with its texture and sheen, inside `shape`.
void paintPaper(QPainter &p, const QPainterPath &shape)
{
    // The clip is set in the painter's current transform, so a tilted note gets a tilted clip.
    // Save and restore keep it from cutting off whatever is drawn next.
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    PaperTexture::paint(p, shape.boundingRect(), PaperTheme::plain, paperYellow);
    p.restore();
}
} // namespace

WelcomeCrushArt::WelcomeCrushArt(QWidget *parent) : QWidget(parent)
{
    // Presses fall through to the widget beneath, so art that is only looked at does not block
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WelcomeCrushArt::sizeHint() const
{
    // Five items leave four gaps: 64 + 30 + 4 * 18 = 166, plus two arrows and the trash symbol.
    const qreal width = noteWidth + ballSide + 2 * arrowSide() + trashSide() + 4 * spacing;
    return QSize(int(std::ceil(width)), 90);
}

void WelcomeCrushArt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const qreal midY = height() / 2.0;
    // x is the left edge of the next item. Starting from half the spare width keeps the row
    // centred when the widget is wider than its hint.
    qreal x = (width() - sizeHint().width()) / 2.0;

    // The note, tilted about its centre.
    p.save();
    // The origin moves to the note's centre first, so the rectangle below runs from -32 to 32 and
    // -28 to 28 and the rotation leaves its middle in place. The restore brings back widget
    // coordinates for the remaining items.
    p.translate(x + noteWidth / 2, midY);
    p.rotate(noteTiltDegrees);
    const QRectF note(-noteWidth / 2, -noteHeight / 2, noteWidth, noteHeight);
    paintPaper(p, LiquidGlass::continuousRoundedRect(note, noteCorner));
    p.restore();
    x += noteWidth + spacing;

    // Captures x by reference: each call draws at the current position and then moves x past the
    // arrow and its gap, so the calls must stay in drawing order.
    const auto arrow = [&] {
        SymbolIcon::paintAt(p, QStringLiteral("arrow.right"), QPointF(x + arrowSide() / 2, midY), arrowPoints,
                            secondary, SymbolIcon::Weight::bold);
        x += arrowSide() + spacing;
    };
    arrow();

    // The paper ball, with a faint edge drawn inside it.
    const QRectF ball(x, midY - ballSide / 2, ballSide, ballSide);
    QPainterPath round;
    round.addEllipse(ball);
    paintPaper(p, round);
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
    p.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path, so the ellipse is inset by half: 29 across, with the
    // stroke's outer edge on the ball's 30.
    p.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
    x += ballSide + spacing;

    arrow();
    SymbolIcon::paintAt(p, QStringLiteral("trash"), QPointF(x + trashSide() / 2, midY), trashPoints, Qt::white);
}

namespace {
constexpr qreal pillPoints = 14;
constexpr qreal pillPadX = 16;
constexpr int pillHeight = 36;
constexpr qreal pillGap = 6;
QFont pillFont() { return CardFaceFonts::font(pillPoints, QFont::DemiBold); }
} // namespace

WelcomeTrustPill::WelcomeTrustPill(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize WelcomeTrustPill::sizeHint() const
{
    // Padding, symbol, gap and text are the same parts that paintEvent centres as one group.
    const qreal width = 2 * pillPadX + SymbolIcon::boxSide(pillPoints) + pillGap
        + CardFaceFonts::metrics(pillFont()).horizontalAdvance(text);
    return QSize(int(std::ceil(width)), pillHeight);
}

void WelcomeTrustPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF box(0, (height() - pillHeight) / 2.0, width(), pillHeight);
    QColor fill = green;
    fill.setAlphaF(0.14f);
    p.fillPath(LiquidGlass::continuousCapsule(box), fill);
    const qreal glyph = SymbolIcon::boxSide(pillPoints);
    const qreal textWidth = CardFaceFonts::metrics(pillFont()).horizontalAdvance(text);
    qreal x = box.center().x() - (glyph + pillGap + textWidth) / 2;
    SymbolIcon::paintAt(p, QStringLiteral("checkmark.circle.fill"), QPointF(x + glyph / 2, box.center().y()),
                        pillPoints, green, SymbolIcon::Weight::semibold);
    x += glyph + pillGap;
    p.setFont(pillFont());
    p.setPen(green);
    // The extra 1 in width leaves slack so that rounding of the text's advance does not clip the
    // last letter.
    p.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

WelcomeAccessibilityArt::WelcomeAccessibilityArt(bool trusted, std::function<void()> requestTrust, QWidget *parent,
                                                 std::function<bool()> reduceMotion)
    : QWidget(parent), m_trusted(trusted), m_pill(new WelcomeTrustPill(this)),
      m_button(new WelcomePrimaryButton(buttonText, this, std::move(reduceMotion)))
{
    m_button->setObjectName(QStringLiteral("welcomeOpenAccessibility"));
    m_button->setSymbol(QStringLiteral("hand.raised"));
    connect(m_button, &QPushButton::clicked, this, [requestTrust = std::move(requestTrust)] {
        if (requestTrust)
            requestTrust();
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pill, 0, Qt::AlignCenter);
    layout->addWidget(m_button, 0, Qt::AlignCenter);
    // The initialiser only stored the flag. This call sets the visibility of both children, which
    // would otherwise both show.
    setTrusted(trusted);
}

// At most one child is visible: with the permission existing, trusted shows the pill and untrusted
// the button. Without it both stay hidden, yet the flag is still recorded.
void WelcomeAccessibilityArt::setTrusted(bool trusted)
{
    m_trusted = trusted;
    m_pill->setVisible(m_permissionExists && trusted);
    m_button->setVisible(m_permissionExists && !trusted);
}

void WelcomeAccessibilityArt::setPermissionExists(bool exists)
{
    m_permissionExists = exists;
    // Runs the stored flag through setTrusted again, so the two setters may be called in either
    // order.
    setTrusted(m_trusted);
}
