/*
 * Paints a plain dimming fill over its whole area and repaints it when something may have
 * disturbed the look. Events and application state changes lead to tune(), which counts the call
 * and schedules a paint. The paint then picks the translucent or the opaque colour.
 */
#include "dormant/FrostedBackdrop.h"

#include "platform/Compositor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

LiquidFrostView::LiquidFrostView(std::function<bool()> translucent, QWidget *parent)
    : QWidget(parent),
      m_translucent(translucent ? std::move(translucent) : std::function<bool()>([] { return compositorActive(); }))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { tuneThrice(); });
}

QColor LiquidFrostView::fillColor(qreal dim, bool translucent)
{
    QColor black(Qt::black);
    if (translucent) {
        black.setAlphaF(float(dim));
        return black;
    }
    // Black at `dim` over a mid-grey.
    const int grey = qRound(128 * (1 - dim));
    // At dim 0.7 this is 128 * 0.3 = 38.4, so grey 38, which is what the translucent black would
    // give over grey 128.
    return QColor(grey, grey, grey);
}

void LiquidFrostView::tune()
{
    ++m_tuneCount;
    update();
}

void LiquidFrostView::tuneThrice()
{
    tune();
    // With this widget as the context object, a pending call is dropped if the widget is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { tune(); });
    QTimer::singleShot(retuneDelayMs, this, [this] { tune(); });
}

bool LiquidFrostView::event(QEvent *event)
{
    // The base class handles the event first, so the look is applied to the widget's updated
    // state.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        tune();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        tune();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Put off to the next turn of the event loop, so the repaint follows the rest of the
        // palette or style change.
        QTimer::singleShot(0, this, [this] { tune(); });
        break;
    case QEvent::ActivationChange: // its window gained or lost focus
        tuneThrice();
        break;
    default:
        break;
    }
    return handled;
}

void LiquidFrostView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The check runs on every paint, so a compositor that starts or stops is noticed at the next
    // repaint.
    painter.fillRect(rect(), fillColor(m_dim, m_translucent && m_translucent()));
}
