#pragma once

#include "model/TaskTag.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Calendar;
class NoteRows;

// The board's tabs, in this order: every open note, the Focus notes, then the boards.
namespace NoteBoards {
inline const QString all = QStringLiteral("All");
inline const QString focus = QStringLiteral("Focus");
const QStringList &tabs();
} // namespace NoteBoards

// What the board lists, named by the notes' places among the rows: nothing is fetched for
// a note the board does not show.
struct BoardListing {
    // What narrows the open notes.
    struct Filter {
        QString selectedBoard = NoteBoards::all;
        QString search;
        TaskTag selectedTag = TaskTag::none;
        bool showTags = false;
    };

    QList<qsizetype> active; // the open notes the filter lets through
    int completedTasksCount = 0;
    QList<qsizetype> burned;
    int burnableTonight = 0;
    int ashesFromLastNight = 0;

    // All five in one walk over the rows (what a redraw of the board reads). A search
    // reads the open notes' folded texts, so they must be there (NoteRows::foldTexts).
    // `gitRoot` null: no repository goes first.
    static BoardListing of(const NoteRows &rows, const Filter &filter, const QString &gitRoot, const QDateTime &now,
                           const Calendar &calendar);
};
