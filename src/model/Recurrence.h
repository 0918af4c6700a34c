/*
 * Lists the repeat rules with their stored names; both lists must keep the same order and length.
 */
#pragma once

#include "model/RawEnum.h"

enum class Recurrence { none, daily, weekdays, weekly, every3Days, monthly };

template <>
struct EnumNames<Recurrence> {
    static constexpr std::array<std::string_view, 6> names{"none",   "daily",      "weekdays",
                                                           "weekly", "every3Days", "monthly"};
};
