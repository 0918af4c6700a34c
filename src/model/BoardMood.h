/*
 * Gives the board moods their texts, listed in the same order as the enumerators.
 */
#pragma once

#include "model/RawEnum.h"

enum class BoardMood { obsidian, corkboard, drafting, acrylic };

template <>
struct EnumNames<BoardMood> {
    static constexpr std::array<std::string_view, 4> names{"obsidian", "corkboard", "drafting", "acrylic"};
};
