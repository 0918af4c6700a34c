#pragma once

#include <QtGlobal>

// The board's square and its corners: the window, its shadow, its glass and its content
// all draw the same shape.
namespace BoardGeometry {
inline constexpr int boardSize = 390;
inline constexpr qreal cornerRadius = 26;
} // namespace BoardGeometry
