#pragma once

#include "model/BoardMood.h"
#include "model/NoteDisplayMode.h"
#include "model/TaskStamp.h"

#include <QColor>
#include <QString>
#include <QStringList>

class Defaults;

// The appearance vocabulary shared by every face of the board and the notes.
namespace Theme {
// The colour of a new note and the accent of the board's controls.
inline constexpr const char *accentHex = "#FFE169";
// Ashes and burning.
inline constexpr const char *ashesHex = "#FF6B4A";
// The crush counter and the last two hours of the burn countdown.
inline constexpr const char *crushCounterHex = "#FFA647";
} // namespace Theme

// The seven paper colours, in the order editors show and colour cycling steps through them.
const QStringList &notePalette();

// The ink of a stamp: fully transparent for `none`, otherwise its opaque tint.
QColor tintColor(TaskStamp stamp);
// The hex text of a stamp's tint; empty for `none`.
QString tintHex(TaskStamp stamp);

// The board's surface from the setting `boardMood`: absent, not a text or naming no mood
// gives `obsidian`.
BoardMood currentBoardMood(const Defaults &defaults);
// Where desktop notes live, from the setting `noteDisplayMode`: absent, not a text or
// naming no mode gives `alwaysOnTop`.
NoteDisplayMode currentNoteDisplayMode(const Defaults &defaults);
