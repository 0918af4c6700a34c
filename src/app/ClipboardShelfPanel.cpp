/*
 * Sets up a frameless, translucent tool window that floats on all spaces, stays out of the taskbar
 * and can be dragged by its background.
 */
#include "app/ClipboardShelfPanel.h"

#include "platform/WindowTraits.h"

#include <QMouseEvent>
#include <QWindow>

ClipboardShelfPanel::ClipboardShelfPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | (hasShadow ? Qt::WindowFlags() : Qt::NoDropShadowWindowHint))
{
    setAttribute(Qt::WA_TranslucentBackground); // clear background, not opaque
    resize(contentWidth, contentHeight);
    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true);
    WindowTraits::setSkipTaskbarAndPager(this, true);
}

void ClipboardShelfPanel::mousePressEvent(QMouseEvent *event)
{
    // windowHandle() is null until the native window exists, and the move is handed to the window
    // system through it.
    if (movableByWindowBackground && event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}
