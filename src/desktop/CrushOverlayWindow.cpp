/*
 * Plays a stage on a transparent, input-free window the size of the screen. play() stores the
 * stage and its clock, and the ticker then asks for the frame at the current media time, so a late
 * tick skips ahead instead of slowing the animation. Painting only draws the frame the last tick
 * stored.
 */
#include "desktop/CrushOverlayWindow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

CrushOverlayWindow::CrushOverlayWindow(QScreen *screen)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                  | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint | Qt::BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("CrushOverlayWindow"));
    setWindowTitle(QStringLiteral("Vastrelkin Crush"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    m_ticker.setTimerType(Qt::PreciseTimer);
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    // Whole milliseconds, rounded down: 60 Hz gives 16, 144 Hz gives 6. A missing screen or a rate
    // of 1 or less counts as 60.
    m_ticker.setInterval(std::max(1, int(std::floor(1000 / rate))));
    connect(&m_ticker, &QTimer::timeout, this, &CrushOverlayWindow::tick);
}

void CrushOverlayWindow::play(CrushStage stage, std::function<double()> mediaTime)
{
    m_stage.emplace(std::move(stage));
    m_mediaTime = std::move(mediaTime);
    m_shown = QRegion();
    // Started before tick(), which stops it again if the timeline is already over.
    m_ticker.start();
    tick();
}

void CrushOverlayWindow::dismiss()
{
    m_ticker.stop();
    hide();
    // The window deletes itself, so it must not be used after this.
    deleteLater();
}

void CrushOverlayWindow::tick()
{
    if (!m_stage || !m_mediaTime)
        return;
    const double now = m_mediaTime();
    m_frame = m_stage->frameAt(now);
    const QRegion next = m_stage->region(*m_frame);
    // The former region is included, so that what has moved away is erased.
    update(m_shown | next);
    m_shown = next;
    // After the last key every track holds still; one more repaint shows the final frame.
    if (m_stage->timeline().timeline().fraction(now) >= 1)
        m_ticker.stop();
}

void CrushOverlayWindow::paintEvent(QPaintEvent *event)
{
    if (!m_stage || !m_frame)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    m_stage->paint(painter, *m_frame);
}
