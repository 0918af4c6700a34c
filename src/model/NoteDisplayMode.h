#pragma once

#include "model/RawEnum.h"

#include <QList>
#include <QString>

class Defaults;
class Events;

enum class NoteDisplayMode { alwaysOnTop, desktop, mouseThrough };

template <>
struct EnumNames<NoteDisplayMode> {
    static constexpr std::array<std::string_view, 3> names{"alwaysOnTop", "desktop", "mouseThrough"};
};

// How each display mode is offered (the board's menu, the settings' choice) and chosen.
namespace NoteDisplayModes {

// One row per display mode, in declaration order.
struct Entry {
    NoteDisplayMode mode;
    QString itemTitle;
    QString itemSymbol;
    QString labelText;
    QString labelSymbol;
};
const QList<Entry> &entries();
const Entry &entryFor(NoteDisplayMode mode);
// The stored text read as a mode; any other text (or none) is alwaysOnTop.
NoteDisplayMode fromRaw(const QString &raw);
// Stores the mode's raw value under noteDisplayMode, then posts noteDisplayModeChanged;
// both also when the mode is the one in force.
void choose(NoteDisplayMode mode, Defaults &defaults, Events &events);

} // namespace NoteDisplayModes
