/*
 * Checks that each Recurrence case survives a trip through its raw text, that text matching is
 * case-sensitive, and that absent text yields the fallback.
 */
#include "model/Recurrence.h"
#include "model/TaskStamp.h"

#include <gtest/gtest.h>

TEST(RawEnum, RoundTripsEveryCaseAndRejectsUnknownText)
{
    for (auto r : allCases<Recurrence>())
        EXPECT_EQ(fromRawValue<Recurrence>(rawValue(r)), r);
    EXPECT_EQ(rawValue(Recurrence::every3Days), QStringLiteral("every3Days"));
    EXPECT_FALSE(fromRawValue<TaskStamp>(QStringLiteral("Urgent")).has_value());
    EXPECT_EQ(fromRawValue<TaskStamp>(std::optional<QString>{}, TaskStamp::none), TaskStamp::none);
}
