/*
 * Builds a frameless, translucent tool window and lets its background act as a drag handle. A
 * press starts the drag helper, moves advance it and the release ends it; each handler then passes
 * the event on to QWidget.
 */
#include "dormant/DormantPanel.h"

#include "platform/WindowTraits.h"

#include <QMouseEvent>
#include <QWindow>

DormantPanel::DormantPanel(QWidget *parent, QSize contentSize, bool hasShadow, bool movableByWindowBackground,
                           SystemMove::Hooks moveHooks)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | (hasShadow ? Qt::WindowFlags() : Qt::NoDropShadowWindowHint)),
      m_movableByWindowBackground(movableByWindowBackground), m_drag(std::move(moveHooks))
{
    setAttribute(Qt::WA_TranslucentBackground); // clear background, not opaque
    resize(contentSize);                        // resizable: no fixed size
    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true);
    WindowTraits::setSkipTaskbarAndPager(this, true);
}

void DormantPanel::mousePressEvent(QMouseEvent *event)
{
    if (m_movableByWindowBackground)
        m_drag.press(*event);
    QWidget::mousePressEvent(event);
}

void DormantPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movableByWindowBackground)
        m_drag.move(*event, windowHandle());
    QWidget::mouseMoveEvent(event);
}

void DormantPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Not tied to the flag, unlike the press and the move: with the flag off the helper has had no
    // press from this panel to end.
    m_drag.release(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}
