#pragma once

#include <QColor>
#include <QString>

// Colours stored as hexadecimal texts ("#FFE169").
//
// colorFromHex: trims every character that is not a letter, digit or mark from both
// ends, scans a hexadecimal number (optional 0x/0X, stops at the first non-digit, 0 when
// nothing can be read) and decides by the number of user-perceived characters left:
// 6 -> RRGGBB, 3 -> RGB with each digit doubled, anything else -> white. Always opaque sRGB.
QColor colorFromHex(const QString &hex);

// The colour for text drawn on a paper of the given hex colour: the paper blended 78%
// toward black (each channel 0.22 of the paper's), opaque.
QColor inkOnPaper(const QString &paperHex);
