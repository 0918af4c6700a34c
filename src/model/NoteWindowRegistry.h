#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Task;

// The registry of desktop note windows, one per note. The shell implements it once the
// board window exists; until then providers return null and callers skip these calls.
// Views and model objects reach desktop windows only through it.
class NoteWindowRegistry {
public:
    virtual ~NoteWindowRegistry() = default;

    // Opens the note's desktop window, or brings its existing one forward.
    // `near`: a rectangle in y-up screen coordinates to place the window beside;
    // without one the window cascades from the top right of the screen under the mouse.
    virtual void tearOffTask(Task &task, std::optional<QRectF> near = std::nullopt) = 0;
    // Hides and forgets the note's desktop window; nothing when it has none.
    virtual void closePanel(const QString &taskKey) = 0; // the stored id text
    // Returns the note to the board: its window (if any) goes, the note is marked docked
    // and saved, and the stick sound plays.
    virtual void redockTask(Task &task) = 0;
};

// How model objects and views reach the registry: asked at each use, null before the
// board window exists.
using NoteWindowRegistryProvider = std::function<NoteWindowRegistry *()>;

// The registry behind `provider` now; null when there is no provider or no registry yet.
inline NoteWindowRegistry *noteWindowsNow(const NoteWindowRegistryProvider &provider)
{
    return provider ? provider() : nullptr;
}
