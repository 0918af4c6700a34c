/*
 * Builds the strip from two items at the left and a capsule button at the right edge, and shows or
 * hides the left two from values pushed in through the setters. Each setter stores its value and
 * ends in the same visibility rule, so the setters can be called in any order. The capsule is
 * painted by two widgets: the button draws its body, the tray draws the shadow that reaches past
 * the button's bounds. Both read the current squeeze from one style object, which keeps the shadow
 * in step with a press.
 */
#include "board/DeskTray.h"

#include "board/strips/BoardButtonStyles.h"
#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardStripStyle.h"
#include "board/BurnCountdown.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {
// Shared by the ashes button and the capsule's size hint, so both have the same height in the row.
constexpr qreal stripHeight = 28;

// Used for measuring and for painting, so the reserved width fits what is drawn. The colour does
// not affect the width, which is why sizeHint() can pass black.
BoardStripStyle::SymbolText stickLabel(QColor colour)
{
    BoardStripStyle::SymbolText row;
    row.symbol = QStringLiteral("plus");
    row.symbolPoints = 11;
    row.symbolWeight = QFont::Bold;
    row.symbolColor = colour;
    row.spacing = 4;
    row.text = QCoreApplication::translate("DeskTray", "Stick");
    row.font = BoardStripStyle::font(12, QFont::DemiBold);
    row.textColor = colour;
    return row;
}
} // namespace

// StickButton

StickButton::StickButton(QWidget *parent, std::function<bool()> reduceMotion)
    : QAbstractButton(parent), m_squish(new SquishButtonStyle(this, std::move(reduceMotion)))
{
    setObjectName(QStringLiteral("stickButton"));
    setText(QCoreApplication::translate("DeskTray", "Stick"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The holder paints the shadow of the squeezed capsule.
    connect(m_squish, &SquishButtonStyle::levelChanged, this, [this] {
        // The shadow lies outside this widget, so repainting the button alone would leave the old
        // one on screen. geometry() is already in the holder's coordinates; the margin widens it
        // on all four sides.
        if (QWidget *holder = parentWidget()) {
            const int m = StickButtonChrome::shadowMargin();
            holder->update(geometry().adjusted(-m, -m, m, m));
        }
    });
}

QSize StickButton::sizeHint() const
{
    // Rounded up so that a fractional label is not cut: a label 40.3 wide gives 68.3, hence 69.
    // The 14 on each side must match the inset in paintEvent().
    return QSize(int(std::ceil(stickLabel(Qt::black).width() + 2 * 14)), int(stripHeight));
}

QRectF StickButton::capsuleRect() const
{
    // Shrinks about the centre: at a scale of 0.9 an 80 x 28 button gives a 72 x 25.2 capsule at
    // (4, 1.4).
    const QRectF r = rect();
    const qreal s = m_squish->scale();
    const QSizeF size(r.width() * s, r.height() * s);
    return QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void StickButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter.save();
    m_squish->apply(painter, r);
    StickButtonChrome::paintCapsule(painter, r, m_squish->brightness());
    stickLabel(StickButtonChrome::labelColor(m_squish->brightness())).paint(painter, r.adjusted(14, 0, -14, 0));
    painter.restore();
}

bool StickButton::hitButton(const QPoint &pos) const
{
    // Tests the centre of the pixel, and against the full rect() instead of capsuleRect(), so the
    // target does not shrink under the pointer during a press.
    return SquishButtonStyle::capsuleHit(rect(), QPointF(pos) + QPointF(0.5, 0.5));
}

// DeskTray

QString DeskTray::ashesButtonText(int burnedCount)
{
    return QCoreApplication::translate("DeskTray", "Ashes · %1").arg(burnedCount);
}

DeskTray::DeskTray(Clock clock, QWidget *parent, std::function<bool()> reduceMotion) : QWidget(parent)
{
    setObjectName(QStringLiteral("deskTray"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 12);
    row->setSpacing(12);

    // Both callbacks read m_burned when they run, so a new count needs no new button.
    m_ashes = new BoardStripButton(
        QStringLiteral("ashesButton"), stripHeight,
        [this](QPainter &painter, const QRectF &r) {
            BoardStripStyle::SymbolText label;
            label.symbol = QStringLiteral("flame.fill");
            label.symbolPoints = 9;
            label.symbolColor = BoardStripStyle::ashes();
            label.spacing = 5;
            label.text = ashesButtonText(m_burned);
            label.font = BoardStripStyle::font(10, QFont::DemiBold);
            label.textColor = BoardStripStyle::primary();
            label.paint(painter, r);
        },
        this);
    m_ashes->setContentWidth(
        [this] {
            BoardStripStyle::SymbolText label;
            label.symbol = QStringLiteral("flame.fill");
            label.symbolPoints = 9;
            label.spacing = 5;
            label.text = ashesButtonText(m_burned);
            label.font = BoardStripStyle::font(10, QFont::DemiBold);
            return label.width();
        },
        12);
    m_ashes->addHoverPlate(false, reduceMotion);
    connect(m_ashes, &QAbstractButton::clicked, this, &DeskTray::ashesToggled);

    m_countdown = new BurnCountdown(std::move(clock), this);
    m_stick = new StickButton(this, reduceMotion);
    connect(m_stick, &QAbstractButton::clicked, this, &DeskTray::stickClicked);

    row->addWidget(m_ashes, 0, Qt::AlignVCenter);
    row->addWidget(m_countdown, 0, Qt::AlignVCenter);
    // Takes up the free width, so the capsule stays at the right edge even when both left items
    // are hidden.
    row->addStretch(1);
    row->addWidget(m_stick, 0, Qt::AlignVCenter);
    updateVisibility();
}

void DeskTray::setBurnedCount(int count)
{
    if (count == m_burned)
        return;
    m_burned = count;
    // Must follow the assignment, because the width callback builds its text from m_burned.
    m_ashes->contentChanged();
    updateVisibility();
}

void DeskTray::setBurnableTonight(int count)
{
    m_burnable = count;
    m_countdown->setBurnableTonight(count);
    updateVisibility();
}

void DeskTray::setActiveCount(int count)
{
    m_active = count;
    updateVisibility();
}

void DeskTray::setDailyBurn(bool on)
{
    m_dailyBurn = on;
    updateVisibility();
}

void DeskTray::updateVisibility()
{
    m_ashes->setVisible(m_burned >= 1);
    m_countdown->setVisible(BurnCountdown::isShown(m_dailyBurn, m_burnable, m_active));
}

void DeskTray::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // capsuleRect() is in the button's coordinates and this painter in the tray's, hence the shift
    // by pos(). A parent paints before its children, so the shadow ends up beneath the button.
    QRectF capsule = m_stick->capsuleRect();
    capsule.translate(m_stick->pos());
    StickButtonChrome::paintShadow(painter, capsule, devicePixelRatioF());
}
