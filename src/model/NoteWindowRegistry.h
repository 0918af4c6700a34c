#pragma once

#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>

class Task;

// What the model needs of the board window's registry of desktop note windows.
// The application shell implements it once the board window exists; until then
// providers return null and the model skips these calls.
class NoteWindowRegistry {
public:
    virtual ~NoteWindowRegistry() = default;

    // Opens the note's desktop window, or brings its existing one forward.
    // `near`: a rectangle in y-up screen coordinates to place the window beside;
    // without one the window cascades from the top right of the screen under the mouse.
    virtual void tearOffTask(Task &task, std::optional<QRectF> near = std::nullopt) = 0;
    // Hides and forgets the note's desktop window; nothing when it has none.
    virtual void closePanel(const QUuid &taskId) = 0;
};

// How model objects reach the registry: asked at each use, null before the board window exists.
using NoteWindowRegistryProvider = std::function<NoteWindowRegistry *()>;
