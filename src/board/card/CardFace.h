#pragma once

#include "model/PaperTheme.h"
#include "model/Recurrence.h"
#include "model/TaskStamp.h"
#include "platform/Calendar.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

class Task;

// What a note card shows, decided without painting: its tilt, the burn warning, the due
// badge's words and style, and the menus' changing titles.
class CardFace {
public:
    // Resting tilt in degrees: ((h mod 9) - 4) * 0.4 for an unsigned hash h of the id that
    // stays the same for the life of the process.
    static double naturalAngle(const QUuid &id);
    // Hours from `now` to 23:59:59 of its local day (gaps resolved forward), never negative.
    static double hoursUntilMidnight(const QDateTime &now, const Calendar &calendar = Calendar::current());
    // The setting as stored: only a Boolean false turns the nightly burn off.
    static bool dailyBurnOn(const QVariant &dailyBurn);
    static bool isSmoldering(bool dailyBurnOn, bool hasDueDate, Recurrence recurrence, double hoursUntilMidnight,
                             bool isCompleted, std::optional<bool> isBurned);
    // The hours shown in the burn badge: rounded up.
    static int burnHours(double hoursUntilMidnight);
    static bool isOverdue(const QDateTime &due, Recurrence recurrence, const QDateTime &now,
                          const Calendar &calendar = Calendar::current());
    // "Today", "Tomorrow", or the abbreviated month and the day in `locale` (no year).
    static QString dueLabel(const QDateTime &due, const QDateTime &now, const QLocale &locale = QLocale(),
                            const Calendar &calendar = Calendar::current());
    // The palette colour after `colorHex` (exact text match; unknown counts as the first).
    static QString nextColor(const QString &colorHex);
    static QString focusTitle(bool isDaily3);

    // Everything the face paints.
    struct State {
        QUuid id;
        QString text;
        QString colorHex;
        QColor paper;
        QColor ink;
        PaperTheme theme = PaperTheme::plain;
        TaskStamp stamp = TaskStamp::none;
        bool focus = false;
        bool smoldering = false;
        int burnHours = 0;
        std::optional<QString> dueLabel;
        bool overdue = false;
        bool repeats = false;
        double angle = 0;
        friend bool operator==(const State &, const State &) = default;
    };
    static State state(const Task &task, const QDateTime &now, const QVariant &dailyBurn,
                       const QLocale &locale = QLocale(), const Calendar &calendar = Calendar::current());
    // A state from plain fields (screenshots, benchmarks).
    static State state(const QUuid &id, const QString &text, const QString &colorHex, PaperTheme theme,
                       TaskStamp stamp);
};
