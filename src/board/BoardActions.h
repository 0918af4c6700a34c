#pragma once

#include "model/NoteWindowRegistry.h"
#include "platform/Clock.h"

#include <QList>
#include <QUuid>

#include <functional>

class BoardState;
class BoardToasts;
class ModelContext;
class Task;

// What the board does for the ashes overlay and the undo key: revive one burned note,
// sweep all ashes, undo the last crush. Collaborators come in through Services so tests
// record them; the shell wires the shared sound engine, crush undo store and note windows.
class BoardActions {
public:
    struct Services {
        Clock clock;
        std::function<void()> playStick;
        std::function<void()> playCrush;
        // The desktop note windows; null when there is no board window.
        NoteWindowRegistryProvider noteWindows;
        // CrushUndoStore::undo on the context; true when a note came back.
        std::function<bool(ModelContext &)> undo;
    };

    BoardActions(BoardState &state, ModelContext &context, BoardToasts &toasts, Services services);

    // Open again and no longer burned; revivedAt = now keeps tonight's burn off it. Saves
    // (a failure is ignored) and plays the stick sound. The overlay stays open.
    void revive(Task &task);
    // Closes every burned note's desktop window, deletes the notes, saves once (a failure
    // is ignored), closes the overlay at once and plays the crush sound.
    void sweep();
    // Ctrl+Z: restores the last crush and shows "Restored"; nothing when nothing came back.
    void undo();

private:
    BoardState &m_state;
    ModelContext &m_context;
    BoardToasts &m_toasts;
    Services m_services;
};
