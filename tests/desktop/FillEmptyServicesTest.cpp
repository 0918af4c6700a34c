/*
 * Calls fillEmptyServices on a set, a missing and an unlisted member to check that a fallback
 * fills a member which is both empty and named in the call.
 */
#include "desktop/FillEmptyServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Services {
    std::function<int()> given;
    std::function<int()> missing;
    std::function<int()> unlisted;
};

TEST(FillEmptyServicesTest, OnlyTheListedEmptyMembersTakeTheFallback)
{
    Services services;
    services.given = [] { return 1; };
    Services fallback;
    fallback.given = [] { return 10; };
    fallback.missing = [] { return 20; };
    fallback.unlisted = [] { return 30; };

    fillEmptyServices(services, fallback, &Services::given, &Services::missing);

    EXPECT_EQ(services.given(), 1);
    ASSERT_TRUE(services.missing);
    EXPECT_EQ(services.missing(), 20);
    // Empty and present in the fallback, but not named.
    EXPECT_FALSE(services.unlisted);
}

} // namespace
