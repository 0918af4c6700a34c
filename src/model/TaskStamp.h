/*
 * Declares the note stamps and their texts in the same order, so both lists must change together.
 */
#pragma once

#include "model/RawEnum.h"

enum class TaskStamp { none, urgent, focus, priority, star, idea, approved };

template <>
struct EnumNames<TaskStamp> {
    static constexpr std::array<std::string_view, 7> names{"none", "urgent", "focus",   "priority",
                                                           "star", "idea",   "approved"};
};
