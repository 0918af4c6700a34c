/*
 * Pairs three display modes, in declaration order, with their raw texts by position.
 */
#pragma once

#include "model/RawEnum.h"

enum class NoteDisplayMode { alwaysOnTop, desktop, mouseThrough };

template <>
struct EnumNames<NoteDisplayMode> {
    static constexpr std::array<std::string_view, 3> names{"alwaysOnTop", "desktop", "mouseThrough"};
};
