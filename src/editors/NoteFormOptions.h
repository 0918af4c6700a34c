#pragma once

#include "model/PaperTheme.h"
#include "model/Recurrence.h"
#include "model/TaskStamp.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>

// What the option chips under the swatches say and how they are coloured.
namespace NoteFormOptions {

QString displayText(PaperTheme theme);
QString displayText(TaskStamp stamp);
QString displayText(Recurrence recurrence);

// One option chip: a symbol and a title on a capsule.
struct ChipLook {
    QString symbol;
    QString title;
    bool active = false;
    QColor foreground;
    QColor background; // transparent while inactive (except the stamp's tint)

    friend bool operator==(const ChipLook &, const ChipLook &) = default;
};

ChipLook boardChip(const QString &board);
ChipLook paperChip(PaperTheme theme);
ChipLook stampChip(TaskStamp stamp);
ChipLook checklistChip(const QString &text);
ChipLook dueChip(bool dueEnabled, const QDateTime &dueDate, const QLocale &locale = QLocale());
ChipLook repeatChip(Recurrence recurrence);

// Where the caret goes once the checklist button rewrote the text under it (`before`,
// the caret at `caret`, into `after`): the end of the line it was on when the lines stayed
// (plain lines made items), else the end of the text (an item added at the end).
qsizetype caretAfterChecklist(const QString &before, qsizetype caret, const QString &after);

inline constexpr const char *checklistToolTip = "Turn lines into tap-to-check boxes";

} // namespace NoteFormOptions
