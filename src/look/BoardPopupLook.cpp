/*
 * Builds one dark palette and one shared style object and puts both on a popup; tooltips get the
 * palette alone. The style is created on first request and reused afterwards, while the palette is
 * rebuilt on each call.
 */
#include "look/BoardPopupLook.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

namespace BoardPopupLook {

QPalette palette()
{
    QPalette pal;
    const QColor text(255, 255, 255, 217);
    const QColor surface(0x1C, 0x1C, 0x1E);
    const QColor raised(0x2C, 0x2C, 0x2E);
    const QColor dim(255, 255, 255, 90);
    pal.setColor(QPalette::Window, surface);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, surface);
    pal.setColor(QPalette::AlternateBase, raised);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::BrightText, Qt::white);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Button, raised);
    pal.setColor(QPalette::Light, QColor(0x3A, 0x3A, 0x3C));
    pal.setColor(QPalette::Midlight, QColor(0x33, 0x33, 0x35));
    pal.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x26));
    pal.setColor(QPalette::Dark, QColor(0x12, 0x12, 0x14));
    pal.setColor(QPalette::Shadow, Qt::black);
    pal.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 110));
    pal.setColor(QPalette::Highlight, QColor(0xFF, 0xE1, 0x69));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Link, QColor(0xFF, 0xE1, 0x69));
    pal.setColor(QPalette::ToolTipBase, raised);
    pal.setColor(QPalette::ToolTipText, text);
    // These come after the general colours: setColor() without a group writes every group, so an
    // earlier disabled entry would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, dim);
    pal.setColor(QPalette::Disabled, QPalette::HighlightedText, dim);
    return pal;
}

QStyle *style()
{
    // The QPointer turns null when the application destroys the style, so no dangling pointer is
    // returned.
    static QPointer<QStyle> shared;
    if (!shared) {
        shared = QStyleFactory::create(QStringLiteral("Fusion"));
        // The application becomes the owner, because QWidget::setStyle() does not take ownership.
        if (shared && qApp)
            shared->setParent(qApp);
    }
    return shared;
}

void apply(QWidget *popup)
{
    if (!popup)
        return;
    // With no style available the popup keeps its current one and still gets the palette.
    if (QStyle *s = style())
        popup->setStyle(s);
    popup->setPalette(palette());
}

void applyToToolTips() { QToolTip::setPalette(palette()); }

} // namespace BoardPopupLook
