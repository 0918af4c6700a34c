#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A note's checklist lives inside its plain text: every line holding a box marker
// ("[ ]", "[x]" or "[X]", anywhere in the line) is an item. These functions only compute
// texts; callers write the result into the note, save and post taskDidUpdate.
namespace StickyChecklist {

struct Progress {
    int done = 0;
    int total = 0;
    friend bool operator==(const Progress &, const Progress &) = default;
};

// The text split at every newline character (U+000A..U+000D, U+0085, U+2028, U+2029);
// each separator ends a line, so "" is one empty line and "a\r\nb" is three lines.
QStringList lines(const QString &text);

bool isChecklistLine(const QString &line);
bool hasChecklist(const QString &text);
// The text with a checklist: "- [ ] " for a blank text; each non-blank line made an item
// when there is no checklist yet; else a fresh open item appended.
QString ensureChecklist(const QString &text);
// The line without its markers, trimmed.
QString label(const QString &line);
// The text with the boxes of line `index` flipped; an index outside the lines gives the
// text unchanged.
QString toggle(const QString &text, qsizetype index);
// (done, total) over the checklist lines; no value without any.
std::optional<Progress> progress(const QString &text);
// Lines holding more than spaces and tabs (each a row of the checklist face).
qsizetype nonBlankLineCount(const QString &text);

} // namespace StickyChecklist
