/*
 * Pairs five paper themes, in declaration order, with their raw texts by position.
 */
#pragma once

#include "model/RawEnum.h"

enum class PaperTheme { plain, graph, lined, parchment, construction };

template <>
struct EnumNames<PaperTheme> {
    static constexpr std::array<std::string_view, 5> names{"plain", "graph", "lined", "parchment", "construction"};
};
