/*
 * Watches a widget through an event filter and passes its screen rectangle to a callback. The
 * listed events and update() all lead to report(), which measures with screenFrame() and stays
 * silent when there is no callback or the rectangle is empty.
 */
#include "look/ScreenFrameReader.h"

#include "platform/ScreenCoordinates.h"

#include <QEvent>

ScreenFrameReader::ScreenFrameReader(QWidget *view, OnChange onChange, QObject *parent)
    : QObject(parent ? parent : view), m_view(view), m_onChange(std::move(onChange))
{
    if (view)
        view->installEventFilter(this);
}

void ScreenFrameReader::update(OnChange onChange)
{
    m_onChange = std::move(onChange);
    report();
}

void ScreenFrameReader::report()
{
    if (!m_onChange)
        return;
    // The guarded pointer turns null once the widget is destroyed, and screenFrame() answers null
    // with an empty rectangle.
    const QRectF frame = screenFrame(m_view);
    if (frame.isEmpty())
        return;
    m_onChange(frame);
}

QRectF ScreenFrameReader::screenFrame(const QWidget *view)
{
    if (!view || !view->isVisible() || view->width() <= 0 || view->height() <= 0)
        return {};
    const QRectF global(view->mapToGlobal(QPointF(0, 0)), QSizeF(view->size()));
    return ScreenCoordinates::fromQt(global);
}

bool ScreenFrameReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::ParentChange:
        case QEvent::Enter: // the pointer arrives after a scroll moved an ancestor
            report();
            break;
        default:
            break;
        }
    }
    // The filter only observes: the base class returns false, so the widget still receives the
    // event.
    return QObject::eventFilter(watched, event);
}
