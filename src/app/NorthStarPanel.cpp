/*
 * Sets up a frameless, translucent tool window that floats on all workspaces, stays off the
 * taskbar and pager, and is dragged by its background.
 */
#include "app/NorthStarPanel.h"

#include "platform/WindowTraits.h"

#include <QMouseEvent>
#include <QWindow>

NorthStarPanel::NorthStarPanel(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(contentWidth, contentHeight); // resizable: no fixed size
    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true);
    WindowTraits::setSkipTaskbarAndPager(this, true);
}

void NorthStarPanel::mousePressEvent(QMouseEvent *event)
{
    // windowHandle() is null until the widget has a native window.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}
