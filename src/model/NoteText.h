#pragma once

#include <QString>

class QTextDocument;

// Text on its way into a note: every kind of line break becomes "\n" first (so a
// checklist toggle never meets "\r\n" and turns it into an extra blank line), then white
// space and line breaks are trimmed from both ends.
namespace NoteText {

// "\r\n", "\r", U+000B, U+000C, U+0085, U+2028 and U+2029 each become one "\n".
QString normalizeLineEndings(const QString &text);
// The text as a note stores it: line endings normalised, trimmed at both ends.
QString entered(const QString &text);
// Nothing but white space and line breaks (or nothing at all).
bool isBlank(const QString &text);

// A text field's text as typed: only the paragraph and line separators it holds become
// "\n". QTextDocument::toPlainText() also turns U+00A0 into a plain space, which changed a
// note's text once any character of it was edited.
QString typed(const QTextDocument &field);
QString separatorsAsLineBreaks(QString text);

} // namespace NoteText
