/*
 * Turns a key event into a plain press, decides what it means for the listed notes, and applies
 * the result to the board. The decision works on ids alone and changes nothing; apply feeds it the
 * active notes and carries out its outcome.
 */
#include "board/BoardKeyboard.h"

#include "board/BoardState.h"
#include "model/Events.h"
#include "model/Task.h"

#include <QKeyEvent>

#include <algorithm>

namespace BoardKeyboard {

// The outcome's selection has two levels: unset leaves the selection alone, while set but empty
// clears it. An empty list handles no key, not even Escape.
Outcome handleBoardKey(const QList<QString> &ids, const std::optional<QString> &selected, Press press)
{
    Outcome out;
    const qsizetype n = ids.size();
    if (n == 0)
        return out;
    // Stays unset when the selected id is not in the list. The arrows then act as if nothing were
    // selected, and Return and Backspace do nothing, but Escape still clears the selection.
    std::optional<qsizetype> c;
    if (selected) {
        const qsizetype at = ids.indexOf(*selected);
        if (at >= 0)
            c = at;
    }
    auto selectTarget = [&](qsizetype target) {
        // Moves stop at the ends instead of wrapping: with five notes, Down from index 3 aims at 5
        // and lands on 4. Left without a selection aims at -1 and lands on 0.
        const qsizetype i = std::clamp<qsizetype>(target, 0, n - 1);
        out.select = std::optional<QString>(ids.at(i));
        out.animateSelection = true;
        out.handled = true;
    };
    switch (press.key) {
    case Key::left:
        selectTarget(c.value_or(0) - 1);
        break;
    case Key::right:
        selectTarget(c ? *c + 1 : 0);
        break;
    case Key::up:
        selectTarget(c.value_or(0) - 2);
        break;
    case Key::down:
        selectTarget(c ? *c + 2 : 0);
        break;
    case Key::backspace: {
        if (!press.command || !selected || !c)
            break;
        out.crush = *selected;
        QList<QString> remaining = ids;
        remaining.removeAll(*selected);
        const qsizetype r = remaining.size();
        // The note that slides into the gap is selected, or the new last one. Crushing B in A, B,
        // C selects C; crushing C has index 2 cut to 1 and selects B.
        out.select = r == 0 ? std::optional<QString>() : std::optional<QString>(remaining.at(std::min(*c, r - 1)));
        out.handled = true;
        break;
    }
    case Key::returnKey:
        if (selected && c) {
            out.open = *selected;
            out.handled = true;
        }
        break;
    case Key::escape:
        if (selected) {
            out.select = std::optional<QString>();
            out.handled = true;
        }
        break;
    case Key::other:
        break;
    }
    return out;
}

Press pressFromEvent(const QKeyEvent &event)
{
    Press press;
    press.command = event.modifiers().testFlag(Qt::ControlModifier);
    // Repeats of a held key leave before a key is mapped, so holding Backspace does not crush one
    // note after another.
    if (event.isAutoRepeat())
        return press;
    switch (event.key()) {
    case Qt::Key_Left:
        press.key = Key::left;
        break;
    case Qt::Key_Right:
        press.key = Key::right;
        break;
    case Qt::Key_Up:
        press.key = Key::up;
        break;
    case Qt::Key_Down:
        press.key = Key::down;
        break;
    case Qt::Key_Backspace:
        press.key = Key::backspace;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press.key = Key::returnKey;
        break;
    case Qt::Key_Escape:
        press.key = Key::escape;
        break;
    default:
        break;
    }
    return press;
}

bool apply(BoardState &state, Press press, const std::function<void(const QString &)> &postCrush)
{
    const BoardState::Listing listing = state.listing();
    QList<QString> ids;
    ids.reserve(listing.active.size());
    // Ids keep the order of the active listing, so a position found in one is valid in the other
    // when a note is opened below.
    for (qsizetype i : listing.active)
        ids.append(state.keyAt(i).toString());
    const Outcome out = handleBoardKey(ids, state.selectedTaskID(), press);
    if (out.crush)
        postCrush(*out.crush);
    if (out.select)
        state.setSelectedTaskID(*out.select);
    if (out.open) {
        const qsizetype at = ids.indexOf(*out.open);
        if (at >= 0) {
            if (Task *task = state.taskAt(listing.active.at(at)))
                state.setViewState(AppViewState::edit(task));
        }
    }
    return out.handled;
}

} // namespace BoardKeyboard
