#pragma once

#include "platform/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The empty board's prompt for the day's plan, worded after the hour of the day.
struct PlanPrompt {
    QString kicker;         // small upper-case line above the title
    QString title;          // the question
    QString subtitle;       // the line under the title
    bool showSlots = false; // the plan slots (and the ashes line) show

    bool operator==(const PlanPrompt &) const = default;

    // The prompt for the instant `date`, its hour and weekday read in `calendar`'s zone and
    // the weekday named in `locale`. `dailyBurn` adds the burn sentence in the afternoon.
    static PlanPrompt planNudge(const QDateTime &date, bool dailyBurn, const Calendar &calendar = Calendar::current(),
                                const QLocale &locale = QLocale());
};
