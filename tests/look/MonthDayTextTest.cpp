/*
 * Checks the short month and day text of one date in eight locales.
 */
#include "look/MonthDayText.h"

#include <gtest/gtest.h>

// The expected texts follow Qt's own locale data, so a Qt release with changed data can alter
// them.
TEST(MonthDayText, TheLocalesOwnYearlessForm)
{
    struct Case {
        const char *locale;
        QString text;
    };
    // The year and the weekday go with what leads to them; what clings to the day stays.
    const Case cases[] = {
        {"en_US", QStringLiteral("Mar 5")},           {"en_GB", QStringLiteral("5 Mar")},
        {"de_DE", QStringLiteral("5. M\u00e4rz")},    {"ja_JP", QStringLiteral("3\u67085\u65e5")},
        {"ko_KR", QStringLiteral("3\uc6d4 5\uc77c")}, {"hu_HU", QStringLiteral("m\u00e1rc. 5.")},
        {"es_ES", QStringLiteral("5 de mar")},        {"ru_RU", QStringLiteral("5 \u043c\u0430\u0440.")},
    };
    for (const Case &c : cases) {
        const QLocale locale{QString::fromLatin1(c.locale)};
        // 5 March 2027 has a one-digit day, so a padded 05 would fail too.
        EXPECT_EQ(MonthDayText::text(QDate(2027, 3, 5), locale), c.text) << c.locale;
        EXPECT_FALSE(MonthDayText::text(QDate(2027, 3, 5), locale).contains(QStringLiteral("2027"))) << c.locale;
    }
}
