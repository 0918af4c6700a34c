#include "model/BoardListing.h"

#include "model/NoteRows.h"
#include "platform/Calendar.h"

#include <QStringMatcher>

const QStringList &NoteBoards::tabs()
{
    static const QStringList list{all,
                                  focus,
                                  QStringLiteral("Work"),
                                  QStringLiteral("Personal"),
                                  QStringLiteral("Ideas"),
                                  QStringLiteral("General")};
    return list;
}

BoardListing BoardListing::of(const NoteRows &rows, const Filter &filter, const QString &gitRoot, const QDateTime &now,
                              const Calendar &calendar)
{
    BoardListing out;
    out.completedTasksCount = rows.finishedWithoutRow();
    const bool focus = filter.selectedBoard == NoteBoards::focus;
    const bool all = filter.selectedBoard == NoteBoards::all;
    // A board or repository no note names matches none of them.
    const qint64 board = all || focus ? -1 : rows.textPlace(filter.selectedBoard);
    const bool tagFilter = filter.showTags && filter.selectedTag != TaskTag::none;
    const bool byRepo = !gitRoot.isNull();
    const qint64 repo = byRepo ? rows.textPlace(gitRoot) : -1;
    // Sleeping is "due at or after the start of tomorrow"; today is [start of day, tomorrow).
    const qint64 tomorrowMs = calendar.startOfTomorrow(now).toMSecsSinceEpoch();
    const qint64 todayMs = calendar.startOfDay(now).toMSecsSinceEpoch();
    const bool searching = !filter.search.isEmpty();
    // Both sides folded once, then a plain match: the same result as a case-insensitive one.
    const QStringMatcher matcher(filter.search.toCaseFolded(), Qt::CaseSensitive);
    QList<qsizetype> others;
    const QList<NoteRow> &list = rows.rows();
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count; ++i) {
        const NoteRow &row = list[i];
        const bool completed = row.is(NoteRow::completed);
        const bool burned = row.is(NoteRow::burned);
        if (completed)
            ++out.completedTasksCount;
        if (burned) {
            out.burned.append(i);
            if (row.burnedAtMs != NoteRow::noDate && row.burnedAtMs >= todayMs && row.burnedAtMs < tomorrowMs)
                ++out.ashesFromLastNight;
        }
        if (completed || burned)
            continue;
        const bool repeats = row.is(NoteRow::repeats);
        const bool dated = row.dueMs != NoteRow::noDate;
        if (!repeats && !dated)
            ++out.burnableTonight;
        if (repeats && dated && row.dueMs >= tomorrowMs)
            continue; // sleeping until its day
        if (focus ? !row.is(NoteRow::focus) : (!all && qint64(row.board) != board))
            continue;
        if (searching && matcher.indexIn(rows.foldedAt(i)) < 0)
            continue;
        if (tagFilter && row.tag != filter.selectedTag)
            continue;
        // The stable partition: the repository's notes first, each group newest first.
        if (byRepo && !(row.repo != NoteRow::none && qint64(row.repo) == repo)) {
            others.append(i);
            continue;
        }
        out.active.append(i);
    }
    out.active.append(others);
    return out;
}
