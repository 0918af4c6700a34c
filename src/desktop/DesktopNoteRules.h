#pragma once

#include "model/NoteDisplayMode.h"
#include "platform/WindowTraits.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QUuid>

#include <optional>

// The decisions of a desktop note, as plain functions over their inputs.
namespace DesktopNoteRules {

// What a window does in each display mode.
struct DisplayPolicy {
    WindowLevel level = WindowLevel::floating;
    bool allSpaces = true;
    bool skipTaskbarAndPager = true;
    bool clickThrough = false;
    double alpha = 1.0;
    bool ghost = false; // the see-through poller runs
};
DisplayPolicy displayPolicy(NoteDisplayMode mode);

// Invisible to capture: a private note, a ghost, or the setting.
bool hiddenFromCapture(bool isPrivate, bool isGhost, bool hideSetting);

// The ghost's alpha: opaque with Alt held, nearly gone under the pointer, else 0.6.
double ghostTargetAlpha(bool altDown, bool pointerInside);
// A fade starts only for a change of more than 0.01.
bool ghostAlphaChanges(double current, double target);

// The tab's line: the first non-empty piece between line feeds; the whole text when none.
QString firstLine(const QString &text);

// The resting tilt in degrees: one of -0.9, -0.45, 0, 0.45, 0.9, fixed per note.
double restingAngle(const QUuid &id);

enum class Face { tab, full };
Face face(bool tucked, bool hovered, bool editing, bool crushing);
// The pencil, return and complete buttons show only over a note at rest.
bool headerButtonsVisible(bool hovered, bool editing, bool crushing);

// A window lying outside every screen's area is moved into the nearest one's available
// area (a monitor unplugged); a window on a screen stays where it is. Qt coordinates.
QRect keptOnScreen(const QRect &window, const QList<QRect> &screens, const QList<QRect> &available);

} // namespace DesktopNoteRules
