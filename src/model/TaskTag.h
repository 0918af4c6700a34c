/*
 * Pairs tags with raw texts by position; extend or reorder both lists together.
 */
#pragma once

#include "model/RawEnum.h"

enum class TaskTag { none, red, orange, yellow, green, blue, pink };

template <>
struct EnumNames<TaskTag> {
    static constexpr std::array<std::string_view, 7> names{"none", "red", "orange", "yellow", "green", "blue", "pink"};
};
