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
    QRegion m_shown;
};
