/*
 * Picks the words of the empty board's prompt from the local hour alone, apart from the burn
 * sentence that dailyBurn adds in the afternoon.
 */
#include "board/PlanPrompt.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("PlanPrompt", text); }
} // namespace

PlanPrompt PlanPrompt::planNudge(const QDateTime &date, bool dailyBurn, const Calendar &calendar, const QLocale &locale)
{
    const QDateTime here = calendar.local(date);
    const QString weekday = locale.toUpper(locale.dayName(here.date().dayOfWeek(), QLocale::LongFormat));
    // The leading space joins this sentence to the afternoon subtitle, the one branch that appends
    // it.
    const QString burn = dailyBurn ? tr(" Unfinished notes burn at midnight.") : QString();
    // Whole hours decide, so 16:59 is still afternoon and 17:00 is evening.
    const int hour = here.time().hour();

    if (hour >= 5 && hour <= 11)
        return {weekday + tr(" MORNING"), tr("What's today's plan?"), tr("Stick the 3 things that make today a win."),
                true};
    if (hour >= 12 && hour <= 16)
        return {weekday + tr(" AFTERNOON"), tr("What still has to happen today?"),
                tr("Stick it before it slips.") + burn, true};
    if (hour >= 17 && hour <= 21)
        return {weekday + tr(" EVENING"), tr("Anything left for today?"),
                tr("One last push, or plan tomorrow in the morning."), true};
    // Hours 22 to 4 fall through to here; showSlots is false and the weekday is left out.
    return {tr("LATE NIGHT"), tr("Desk is clear"), tr("Nothing to burn tonight. Sleep easy."), false};
}
