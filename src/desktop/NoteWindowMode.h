#pragma once

#include "desktop/DesktopNoteServices.h"

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class Task;

// A desktop note window's traits as the stored display mode wants them (level, every
// desktop, taskbar and pager, click-through, alpha, hiding from capture), the ghost fade
// under the pointer, and the crush's flight, during which the window shows nothing and
// takes no input.
class NoteWindowMode : public QObject {
public:
    static constexpr int fadeMs = 160;

    // `services` belongs to the window and outlives this; `untuck` expands a tucked tab.
    NoteWindowMode(QWidget &window, Task *task, const DesktopNoteServices &services, std::function<void()> untuck);
    ~NoteWindowMode() override;

    bool isGhost() const { return m_isGhost; }
    bool inFlight() const { return m_inFlight; }

    void applyDisplayMode();
    void applySharing();
    // One ghostTick: click-through unless Alt is held, and the fade toward its target.
    void applyGhost();
    void beginTrashFlight();
    void endTrashFlight();

private:
    void setAlpha(double alpha);
    void fadeTo(double alpha);

    QWidget &m_window;
    QPointer<Task> m_task;
    const DesktopNoteServices &m_services;
    std::function<void()> m_untuck;
    bool m_isGhost = false;
    bool m_inFlight = false;
    QVariantAnimation m_fade;
};
