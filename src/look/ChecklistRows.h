#pragma once

#include "model/StickyChecklist.h"

#include <QList>
#include <QString>

// What a checklist body shows, decided without painting: one row per non-blank line,
// each knowing the line position that StickyChecklist::toggle expects.
class ChecklistRows {
public:
    struct Row {
        enum class Kind { item, text };
        Kind kind = Kind::text;
        qsizetype position = 0; // index into StickyChecklist::lines(text)
        QString shown;          // the label of an item; a text line verbatim
        bool done = false;      // an item holding "[x]" or "[X]"
        friend bool operator==(const Row &, const Row &) = default;
    };

    // False: the whole text is shown as one plain block.
    static bool isChecklistFace(const QString &text) { return StickyChecklist::hasChecklist(text); }
    // The first `maxRows` rows of the checklist face, in line order; blank lines (empty, or
    // spaces and tabs only) give none. A row's `shown` text keeps at most `maxRowChars`
    // characters of its line: no face shows more.
    static constexpr qsizetype maxRowChars = 1024;
    static QList<Row> rows(const QString &text, qsizetype maxRows = 256);
    // "done/total", e.g. "1/3".
    static QString counterText(const StickyChecklist::Progress &progress);
    static bool isDone(const QString &line);
    // The plain face's line limit: the larger of lineLimit + 3 and 5.
    static int plainLineLimit(int lineLimit) { return std::max(lineLimit + 3, 5); }
};
