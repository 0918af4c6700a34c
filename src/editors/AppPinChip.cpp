/*
 * Shows which application a note would be pinned to and lets the user switch the pin on or off.
 * refresh() finds the target, asks the services for its name and icon, and turns them into a Look
 * through the static look(). sizeHint() and paintEvent() read only that cached result and never
 * ask the services themselves. Toggling the chip and a change of the last external application
 * both trigger a refresh; a change of the stored pin alone does not, so it needs a call to
 * refresh().
 */
#include "editors/AppPinChip.h"

#include "look/CardFaceFonts.h"
#include "editors/ChipStyle.h"
#include "platform/SymbolIcon.h"

#include <QPainter>

namespace {
constexpr qreal iconSide = 14;
constexpr qreal spacing = 5;
} // namespace

std::optional<QString> AppPinChip::targetBundleID(const std::optional<QString> &pinnedBundleID,
                                                  const std::optional<QString> &lastExternalBundleID)
{
    if (pinnedBundleID)
        return pinnedBundleID;
    if (lastExternalBundleID && !lastExternalBundleID->isEmpty())
        return lastExternalBundleID;
    return std::nullopt;
}

AppPinChip::Look AppPinChip::look(bool isOn, const std::optional<QString> &targetBundleID,
                                  const std::optional<QString> &name, bool hasIcon)
{
    Look l;
    // With the name "Editor" the label reads "Pin to Editor" while off and "Only in Editor" while
    // on; without a name, "app" takes its place.
    const QString shown = name.value_or(QStringLiteral("app"));
    l.text = (isOn ? QStringLiteral("Only in ") : QStringLiteral("Pin to ")) + shown;
    l.showsIcon = hasIcon;
    l.iconSaturation = isOn ? 1.0 : 0.2;
    l.toolTip = name
        ? QStringLiteral("Show this note only while ") + *name + QStringLiteral(" is in front, docked to its window")
        : QStringLiteral("Switch to an app first, then pin a note to it");
    // This depends on the target and not on the name, so the chip stays usable when an
    // application's name cannot be found.
    l.enabled = targetBundleID.has_value();
    return l;
}

AppPinChip::AppPinChip(PinnedBundleID pinnedBundleID, const NoteEditorServices &services, QWidget *parent)
    : QAbstractButton(parent), m_pinned(std::move(pinnedBundleID)), m_services(services)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("appPinChip"));
    // The label and the icon's saturation depend on the checked state, so each toggle has to
    // rebuild the look.
    connect(this, &QAbstractButton::toggled, this, &AppPinChip::refresh);
    if (m_services.observeLastExternalApp)
        m_services.observeLastExternalApp(this, [this] { refresh(); });
    refresh();
}

void AppPinChip::refresh()
{
    const auto pinned = m_pinned ? m_pinned() : std::nullopt;
    const auto last = m_services.lastExternalBundleID ? m_services.lastExternalBundleID() : std::nullopt;
    m_target = targetBundleID(pinned, last);
    const auto name = m_target && m_services.appName ? m_services.appName(m_target) : std::nullopt;
    m_icon = m_target && m_services.appIcon ? m_services.appIcon(m_target) : std::nullopt;
    // A null icon counts as none, so the symbol is drawn instead of an empty box.
    if (m_icon && m_icon->isNull())
        m_icon.reset();
    const Look next = look(isChecked(), m_target, name, m_icon.has_value());
    // Compared before m_look is replaced. Only the text and the presence of an icon affect
    // sizeHint(), so other changes need a repaint but no new layout.
    const bool resized = next.text != m_look.text || next.showsIcon != m_look.showsIcon;
    m_look = next;
    setEnabled(m_look.enabled);
    setText(m_look.text);
    setAccessibleName(m_look.text);
    setToolTip(ChipStyle::plainToolTip(m_look.toolTip));
    if (resized)
        updateGeometry();
    update();
}

QSize AppPinChip::sizeHint() const
{
    const QFontMetricsF fm = QFontMetricsF(ChipStyle::font(), this);
    const qreal lead = m_look.showsIcon ? iconSide : SymbolIcon::boxSide(ChipStyle::fontSize);
    const qreal w = ChipStyle::padH * 2 + lead + spacing + fm.horizontalAdvance(m_look.text);
    const qreal h = ChipStyle::padV * 2 + std::max(lead, fm.height());
    // The width is capped at 150 and paintEvent() elides what does not fit. With an icon, a
    // 60-wide label gives 16 + 14 + 5 + 60 = 95; a 130-wide one would need 165, gets 150, and
    // leaves 115 for the text.
    return QSize(int(std::ceil(std::min<qreal>(w, 150))), int(std::ceil(h)));
}

void AppPinChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        p.setOpacity(0.5);
    const bool on = isChecked();
    const QRectF r(rect());
    ChipStyle::paintCapsule(p, r, ChipStyle::background(colorHex, on));
    const QColor fg = ChipStyle::foreground(colorHex, on);
    const QFont font = ChipStyle::font();
    const QFontMetricsF fm = QFontMetricsF(font, this);
    // The lead, spacing and padding must match those in sizeHint(), or a label that should fit
    // would be elided.
    const qreal lead = m_look.showsIcon ? iconSide : SymbolIcon::boxSide(ChipStyle::fontSize);
    qreal x = ChipStyle::padH;
    const QRectF leadBox(x, (r.height() - lead) / 2, lead, lead);
    if (m_look.showsIcon && m_icon) {
        const qreal dpr = devicePixelRatioF();
        QPixmap pm = m_icon->pixmap(QSize(int(iconSide), int(iconSide)), dpr);
        // The source rectangle is in the pixmap's own pixels, not points: at a ratio of 2 a
        // full-size icon is 28 pixels wide and is drawn into the 14-point box.
        p.drawPixmap(leadBox, ChipStyle::saturated(pm, m_look.iconSaturation), QRectF(QPointF(0, 0), pm.size()));
    } else {
        SymbolIcon::paint(p, QStringLiteral("macwindow"), leadBox, fg, SymbolIcon::Weight::semibold);
    }
    x += lead + spacing;
    p.setFont(font);
    p.setPen(fg);
    const QRectF textBox(x, 0, r.width() - x - ChipStyle::padH, r.height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fm.elidedText(m_look.text, Qt::ElideRight, textBox.width()));
}
