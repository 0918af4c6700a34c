#pragma once

#include <QString>

// A view shows a few lines of a note; handing the whole text to text layout costs time and
// memory in proportion to the note, which froze the board on a note of many megabytes. Every
// view lays out at most head(text, lines, characters) of a note, with limits a little past
// what it can show, so elision still sees that text remains.
namespace TextPreview {

// `text` up to (not including) its `maxLines`-th line break and at most `maxChars`
// characters, never splitting a surrogate pair. The text itself when it fits.
QString head(const QString &text, qsizetype maxLines, qsizetype maxChars);

} // namespace TextPreview
