/*
 * Pins down the prompt that PlanPrompt::planNudge builds from an instant, a flag, a calendar and a
 * locale. The tests feed it fixed instants, so no result depends on the machine's clock or zone.
 * They cover the hours at which the wording changes, the one subtitle that depends on the flag,
 * and the use of the calendar's zone and the locale for hour and weekday.
 */
#include "board/PlanPrompt.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Must stay above the calendar, which is built from it: globals in one source file are initialised
// in order of declaration.
const QTimeZone berlin("Europe/Berlin");
const Calendar calendar(berlin, {Qt::Saturday, Qt::Sunday});
const QLocale english(QLocale::English, QLocale::UnitedStates);

QDateTime at(int hour, int minute, QDate day = QDate(2026, 12, 14)) // a Monday
{
    return QDateTime(day, QTime(hour, minute), berlin);
}

struct Band {
    int hour;
    int minute;
    const char *kicker;
    const char *title;
    bool showsSlots;
};

TEST(PlanPromptTest, BandsChangeAtTheirBoundaryHours)
{
    // Each band is tried at its first and last minute, so a boundary moved by one hour fails a
    // row. The late night band wraps around midnight, from 22:00 to 4:59, and therefore appears at
    // both ends of the table. It is also the band without a weekday or slots.
    const Band bands[] = {
        {0, 0, "LATE NIGHT", "Desk is clear", false},
        {4, 59, "LATE NIGHT", "Desk is clear", false},
        {5, 0, "MONDAY MORNING", "What's today's plan?", true},
        {11, 59, "MONDAY MORNING", "What's today's plan?", true},
        {12, 0, "MONDAY AFTERNOON", "What still has to happen today?", true},
        {16, 59, "MONDAY AFTERNOON", "What still has to happen today?", true},
        {17, 0, "MONDAY EVENING", "Anything left for today?", true},
        {21, 59, "MONDAY EVENING", "Anything left for today?", true},
        {22, 0, "LATE NIGHT", "Desk is clear", false},
        {23, 59, "LATE NIGHT", "Desk is clear", false},
    };
    for (const Band &band : bands) {
        const PlanPrompt prompt = PlanPrompt::planNudge(at(band.hour, band.minute), true, calendar, english);
        // Names the time of the row in a failure message, as the checks below are shared by all
        // rows.
        SCOPED_TRACE(QStringLiteral("%1:%2").arg(band.hour).arg(band.minute).toStdString());
        EXPECT_EQ(prompt.kicker, QLatin1String(band.kicker));
        EXPECT_EQ(prompt.title, QLatin1String(band.title));
        EXPECT_EQ(prompt.showSlots, band.showsSlots);
    }
}

TEST(PlanPromptTest, SubtitlesAndTheBurnSentenceInTheAfternoonOnly)
{
    EXPECT_EQ(PlanPrompt::planNudge(at(9, 0), true, calendar, english).subtitle,
              QStringLiteral("Stick the 3 things that make today a win."));
    EXPECT_EQ(PlanPrompt::planNudge(at(13, 0), true, calendar, english).subtitle,
              QStringLiteral("Stick it before it slips. Unfinished notes burn at midnight."));
    // The same hour with the flag off drops only the second sentence; the first stays as it was.
    EXPECT_EQ(PlanPrompt::planNudge(at(13, 0), false, calendar, english).subtitle,
              QStringLiteral("Stick it before it slips."));
    EXPECT_EQ(PlanPrompt::planNudge(at(18, 0), true, calendar, english).subtitle,
              QStringLiteral("One last push, or plan tomorrow in the morning."));
    EXPECT_EQ(PlanPrompt::planNudge(at(23, 0), true, calendar, english).subtitle,
              QStringLiteral("Nothing to burn tonight. Sleep easy."));
}

TEST(PlanPromptTest, HourAndWeekdayAreReadInTheCalendarsZone)
{
    // 10:30 UTC on a Saturday is 11:30 in Berlin (morning) and 05:30 in New York.
    const QDateTime instant(QDate(2026, 12, 19), QTime(10, 30), Qt::UTC);
    EXPECT_EQ(PlanPrompt::planNudge(instant, true, calendar, english).kicker, QStringLiteral("SATURDAY MORNING"));
    const Calendar newYork(QTimeZone("America/New_York"), {Qt::Saturday, Qt::Sunday});
    // 05:30 lies half an hour past the start of the morning band, so both zones agree here
    // although their clocks are six hours apart.
    EXPECT_EQ(PlanPrompt::planNudge(instant, true, newYork, english).kicker, QStringLiteral("SATURDAY MORNING"));
    // 23:30 UTC on Saturday is already Sunday 00:30 in Berlin: late night, no weekday.
    const QDateTime late(QDate(2026, 12, 19), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(PlanPrompt::planNudge(late, true, calendar, english).kicker, QStringLiteral("LATE NIGHT"));
    // In December New York is five hours behind UTC, so this instant is 18:30 on Saturday there.
    // One instant thus gives a different band in each calendar.
    EXPECT_EQ(PlanPrompt::planNudge(late, true, newYork, english).kicker, QStringLiteral("SATURDAY EVENING"));
    // The weekday follows the locale and is upper-cased in it.
    EXPECT_EQ(PlanPrompt::planNudge(at(9, 0), true, calendar, QLocale(QLocale::German, QLocale::Germany)).kicker,
              QStringLiteral("MONTAG MORNING"));
}

} // namespace
