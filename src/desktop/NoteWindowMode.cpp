/*
 * Applies the display policy of the current settings to one note window. applyDisplayMode() sets
 * the baseline, and applyGhost() then adjusts click-through and opacity from the controller's last
 * sample. Both yield to m_inFlight: during a trash flight the window stays transparent and lets
 * clicks through until endTrashFlight() applies the mode afresh.
 */
#include "desktop/NoteWindowMode.h"

#include "desktop/DesktopNoteRules.h"
#include "desktop/GhostController.h"
#include "model/AppNotesPrefs.h"
#include "model/Task.h"
#include "model/Theme.h"
#include "platform/WindowTraits.h"

NoteWindowMode::NoteWindowMode(QWidget &window, Task *task, const DesktopNoteServices &services,
                               std::function<void()> untuck)
    : m_window(window), m_task(task), m_services(services), m_untuck(std::move(untuck))
{
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setAlpha(value.toDouble()); });
}

// The controller keeps the bare window pointer, and its poll stops only when the last one is
// removed.
NoteWindowMode::~NoteWindowMode() { m_services.ghost->setGhost(&m_window, false); }

void NoteWindowMode::applyDisplayMode()
{
    const NoteDisplayMode mode = currentNoteDisplayMode(m_services.settings());
    const DesktopNoteRules::DisplayPolicy policy = DesktopNoteRules::displayPolicy(mode);
    m_isGhost = policy.ghost;
    // Needs the new m_isGhost, which is part of the capture decision.
    applySharing();
    if (!m_isGhost) {
        // A fade still running would overwrite the full opacity with its next value.
        m_fade.stop();
        setAlpha(1.0);
    }
    m_services.ghost->setGhost(&m_window, m_isGhost);
    WindowTraits::setLevel(&m_window, policy.level);
    WindowTraits::setAllSpaces(&m_window, policy.allSpaces);
    WindowTraits::setSkipTaskbarAndPager(&m_window, policy.skipTaskbarAndPager);
    WindowTraits::setClickThrough(&m_window, policy.clickThrough || m_inFlight);
    if (m_isGhost) {
        m_fade.stop();
        setAlpha(policy.alpha);
        if (m_untuck)
            m_untuck();
    }
}

void NoteWindowMode::applySharing()
{
    const bool isPrivate = m_task && m_task->isPrivate().value_or(false);
    WindowTraits::setHiddenFromScreenCapture(
        &m_window,
        DesktopNoteRules::hiddenFromCapture(isPrivate, m_isGhost,
                                            AppNotesPrefs::hideFromCapture(m_services.settings())));
}

void NoteWindowMode::applyGhost()
{
    if (!m_isGhost || !m_window.isVisible() || m_inFlight)
        return;
    const GhostController &ghost = *m_services.ghost;
    // Holding Alt makes the ghost note take clicks.
    const bool through = !ghost.optionDown();
    if (WindowTraits::clickThrough(m_window.windowHandle()) != through)
        WindowTraits::setClickThrough(&m_window, through);
    const double target =
        DesktopNoteRules::ghostTargetAlpha(ghost.optionDown(), m_window.frameGeometry().contains(ghost.mouse()));
    // A running fade is judged by where it ends. Halfway from 1.0 to 0.2 the opacity is about 0.6,
    // and comparing that with an unchanged target of 0.2 could restart the fade at each call.
    const double current =
        m_fade.state() == QAbstractAnimation::Running ? m_fade.endValue().toDouble() : m_window.windowOpacity();
    if (DesktopNoteRules::ghostAlphaChanges(current, target))
        fadeTo(target);
}

void NoteWindowMode::setAlpha(double alpha)
{
    // Nothing shows a window mid-flight again.
    WindowTraits::setOpacity(&m_window, m_inFlight ? 0.0 : alpha);
}

void NoteWindowMode::fadeTo(double alpha)
{
    m_fade.stop();
    // Starting from the present opacity keeps a fade redirected midway from jumping.
    m_fade.setStartValue(m_window.windowOpacity());
    m_fade.setEndValue(alpha);
    m_fade.start();
}

void NoteWindowMode::beginTrashFlight()
{
    m_inFlight = true;
    m_fade.stop();
    setAlpha(0.0);
    WindowTraits::setClickThrough(&m_window, true);
}

void NoteWindowMode::endTrashFlight()
{
    if (!m_inFlight)
        return;
    // Cleared first, since setAlpha() and the click-through setting in applyDisplayMode() both
    // read it.
    m_inFlight = false;
    applyDisplayMode();
}
