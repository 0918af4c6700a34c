#pragma once

#include <QPointF>
#include <QString>

class Defaults;

// Where a docked note sits against its application's window: the distance from the window's
// top-right corner to the note's top-right corner, y upwards, kept per note in the settings.
namespace AppNoteOffset {

// 18 points in from the window's right edge, the note's top 64 points below the window's top.
inline constexpr QPointF standard{-18, -64};

// "appNoteOffset." and the note's stored id text (its upper-case UUID).
QString key(const QString &taskKey);
// The stored offset; the standard one when absent, not two numbers, or not finite.
QPointF read(const Defaults &defaults, const QString &taskKey);
// Stores [dx, dy]; an offset that is not finite is not stored.
void write(Defaults &defaults, const QString &taskKey, QPointF offset);
// The note is gone for good: its key goes too.
void remove(Defaults &defaults, const QString &taskKey);

} // namespace AppNoteOffset
