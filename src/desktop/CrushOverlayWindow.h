#pragma once

#include "desktop/CrushStage.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QScreen;

// A full-screen, translucent, always-on-top window that lets every click through and never
// takes focus, painting one crush frame by frame at the display's rate. Each frame repaints
// only what the previous and the current frame cover.
class CrushOverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit CrushOverlayWindow(QScreen *screen);

    // Starts painting `stage`, whose times are read from `mediaTime`.
    void play(CrushStage stage, std::function<double()> mediaTime);
    // Hides, then releases the window.
    void dismiss();

    const CrushStage *stage() const { return m_stage ? &*m_stage : nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    std::optional<CrushStage> m_stage;
    std::function<double()> m_mediaTime;
    QTimer m_ticker;
    // The frame the last tick asked to show, and what it covers: paint events paint exactly
    // that, so a late paint never draws outside the region it was given.
    std::optional<CrushFrame> m_frame;
    QRegion m_shown;
};
