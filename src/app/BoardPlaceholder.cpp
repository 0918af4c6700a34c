/*
 * Draws a dark rounded surface with the application's name centred on it in bold accent colour.
 * The label is a child in a layout, so only the surface is painted by hand.
 */
#include "app/BoardPlaceholder.h"

#include "model/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BoardPlaceholder::BoardPlaceholder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("boardPlaceholder"));
    auto *title = new QLabel(QStringLiteral("Vastrelkin"), this);
    title->setObjectName(QStringLiteral("boardPlaceholderTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSizeF(15);
    font.setBold(true);
    title->setFont(font);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, QColor(QString::fromLatin1(Theme::accentHex)));
    title->setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
}

void BoardPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius equals FloatingPanel::cornerRadius; change both together. Pixels outside the path
    // are left unpainted, so the corners show what lies behind.
    path.addRoundedRect(QRectF(rect()), 26, 26);
    p.fillPath(path, QColor(24, 24, 27));
}
