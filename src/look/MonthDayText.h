#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// A date as the faces and the forms show it: the abbreviated month and the day, no year,
// written the way the locale writes them ("Mar 5", "5. März", "3月5日").
namespace MonthDayText {

// The locale's long date pattern less its year and weekday, with the month abbreviated.
QString pattern(const QLocale &locale);
QString text(const QDate &date, const QLocale &locale = QLocale());

} // namespace MonthDayText
