#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class BoardState;
class QKeyEvent;
class Task;

// The board's keys while its note list shows: arrows move the selection over the
// two-column grid, Ctrl+Backspace crushes the selected note, Return opens it, Escape
// clears the selection. The decision is a pure function over the listed notes' stored ids
// (their key text: an id that is not a UUID, or spelt in lower case, still reaches its note).
namespace BoardKeyboard {

enum class Key { left, right, up, down, backspace, returnKey, escape, other };

struct Press {
    Key key = Key::other;
    bool command = false; // Ctrl here; only Backspace looks at it
};

struct Outcome {
    bool handled = false;
    // Set when the selection changes; the inner value none clears it.
    std::optional<std::optional<QString>> select;
    bool animateSelection = false; // the 0.12 s ease-out of the arrows
    std::optional<QString> crush;  // post crushTaskRequested for this note
    std::optional<QString> open;   // open this note in the edit form
};

// `ids`: the identifiers of activeTasks in display order.
Outcome handleBoardKey(const QList<QString> &ids, const std::optional<QString> &selected, Press press);

// The board's key of a key press; auto-repeats and unknown keys read as other.
Press pressFromEvent(const QKeyEvent &event);

// Decides the press on the state's current list and carries it out: the selection, the
// crush request (through `postCrush`) and the edit form. True when handled.
bool apply(BoardState &state, Press press, const std::function<void(const QString &)> &postCrush);

} // namespace BoardKeyboard
