#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

#include <functional>

// An icon drawn at a set of square sizes, each side drawn only when a paint or a request
// first needs it. It answers as an icon holding all of them would: a request takes the
// smallest side that covers it (the largest when none does), scaled down to fit, and the
// disabled and selected looks are made from that side by Qt as usual.
namespace DrawnIcon {

using Draw = std::function<QPixmap(int side)>;

QIcon make(QList<int> sides, Draw draw);

} // namespace DrawnIcon
