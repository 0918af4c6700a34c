/*
 * Turns the option values of a note into the text and colours of their chips, and finds the caret
 * after a checklist rewrite. Each chip function goes through chip(), which picks the idle or the
 * tinted colours; stampChip then puts in its own tint. Nothing is kept between calls, so a chip
 * has to be built again after its value changes.
 */
#include "editors/NoteFormOptions.h"

#include "look/MonthDayText.h"

#include "model/ColorHex.h"
#include "model/StickyChecklist.h"
#include "model/Theme.h"

#include <algorithm>

namespace NoteFormOptions {

namespace {
const QColor idleForeground(255, 255, 255, qRound(0.85 * 255));

QColor tinted(const char *hex, qreal opacity)
{
    QColor c = colorFromHex(QString::fromLatin1(hex));
    c.setAlphaF(float(opacity));
    return c;
}

// activeHex is read when active is true and ignored otherwise, which is why idle callers can pass
// an empty text. An active chip has the full colour on the same colour at 0.2, an alpha of 51.
ChipLook chip(const QString &symbol, const QString &title, bool active, const char *activeHex)
{
    ChipLook look;
    look.symbol = symbol;
    look.title = title;
    look.active = active;
    look.foreground = active ? tinted(activeHex, 1.0) : idleForeground;
    look.background = active ? tinted(activeHex, 0.2) : QColor(Qt::transparent);
    return look;
}
} // namespace

QString displayText(PaperTheme theme)
{
    switch (theme) {
    case PaperTheme::plain:
        return QStringLiteral("Plain Paper");
    case PaperTheme::graph:
        return QStringLiteral("Graph Paper");
    case PaperTheme::lined:
        return QStringLiteral("Lined Notebook");
    case PaperTheme::parchment:
        return QStringLiteral("Parchment");
    case PaperTheme::construction:
        return QStringLiteral("Dark Craft");
    }
    // Reached for a value outside the enumerators; with no default case, compilers can warn about
    // one left out above.
    return QString();
}

QString displayText(TaskStamp stamp)
{
    if (stamp == TaskStamp::none)
        return QStringLiteral("No Stamp");
    return rawValue(stamp).toUpper();
}

QString displayText(Recurrence recurrence)
{
    switch (recurrence) {
    case Recurrence::none:
        return QStringLiteral("Does not repeat");
    case Recurrence::daily:
        return QStringLiteral("Every day");
    case Recurrence::weekdays:
        return QStringLiteral("Weekdays");
    case Recurrence::weekly:
        return QStringLiteral("Every week");
    case Recurrence::every3Days:
        return QStringLiteral("Every 3 days");
    case Recurrence::monthly:
        return QStringLiteral("Every month");
    }
    return QString();
}

ChipLook boardChip(const QString &board) { return chip(QStringLiteral("square.grid.2x2"), board, false, ""); }

ChipLook paperChip(PaperTheme theme) { return chip(QStringLiteral("doc.plaintext"), displayText(theme), false, ""); }

ChipLook stampChip(TaskStamp stamp)
{
    // Starts idle, so a set stamp keeps the transparent background.
    ChipLook look = chip(QStringLiteral("seal"), QStringLiteral("Stamp"), false, "");
    if (stamp != TaskStamp::none) {
        look.title = displayText(stamp);
        look.active = true;
        look.foreground = tintColor(stamp);
    }
    return look;
}

ChipLook checklistChip(const QString &text)
{
    const bool active = StickyChecklist::hasChecklist(text);
    return chip(QStringLiteral("checklist"), active ? QStringLiteral("Add item") : QStringLiteral("Checklist"), active,
                Theme::accentHex);
}

ChipLook dueChip(bool dueEnabled, const QDateTime &dueDate, const QLocale &locale)
{
    if (!dueEnabled)
        return chip(QStringLiteral("calendar"), QStringLiteral("Due Date"), false, "");
    // Converted before the day is taken: 23:30 UTC on 1 March is 2 March in a zone two hours
    // ahead.
    return chip(QStringLiteral("calendar.badge.clock"), MonthDayText::text(dueDate.toLocalTime().date(), locale), true,
                Theme::accentHex);
}

ChipLook repeatChip(Recurrence recurrence)
{
    if (recurrence == Recurrence::none)
        return chip(QStringLiteral("repeat"), QStringLiteral("Repeat"), false, "");
    return chip(QStringLiteral("repeat"), displayText(recurrence), true, "#4CC9F0");
}

qsizetype caretAfterChecklist(const QString &before, qsizetype caret, const QString &after)
{
    if (before.count(u'\n') != after.count(u'\n'))
        return after.size();
    // The breaks before the caret give its line; the clamp keeps first() within the text for a
    // caret out of range.
    const qsizetype line = QStringView(before).first(std::clamp<qsizetype>(caret, 0, before.size())).count(u'\n');
    qsizetype start = 0;
    // Both texts have the same number of breaks here, so indexOf finds one on each round.
    for (qsizetype i = 0; i < line; ++i)
        start = after.indexOf(u'\n', start) + 1;
    const qsizetype end = after.indexOf(u'\n', start);
    // The last line has no break after it and ends with the text. Say milk and eggs on two lines
    // each gain two characters: a caret at 2 moves to 6, one at 6 moves to 13.
    return end < 0 ? after.size() : end;
}

} // namespace NoteFormOptions
