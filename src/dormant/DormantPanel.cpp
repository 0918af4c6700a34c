#include "dormant/DormantPanel.h"

#include "platform/WindowTraits.h"

#include <QMouseEvent>
#include <QWindow>

DormantPanel::DormantPanel(QWidget *parent, QSize contentSize, bool hasShadow, bool movableByWindowBackground)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | (hasShadow ? Qt::WindowFlags() : Qt::NoDropShadowWindowHint)),
      m_movableByWindowBackground(movableByWindowBackground)
{
    setAttribute(Qt::WA_TranslucentBackground); // clear background, not opaque
    resize(contentSize);                        // resizable: no fixed size
    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true);
    WindowTraits::setSkipTaskbarAndPager(this, true);
}

void DormantPanel::mousePressEvent(QMouseEvent *event)
{
    if (m_movableByWindowBackground && event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}
