/*
 * Turns a note's text into the rows of a checklist face: each line is cut to maxRowChars, then
 * classed as item, plain text or blank, and blank lines are dropped.
 */
#include "look/ChecklistRows.h"

#include "model/TextPreview.h"

namespace {
bool isBlank(const QString &line)
{
    for (QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}
} // namespace

QList<ChecklistRows::Row> ChecklistRows::rows(const QString &text, qsizetype maxRows)
{
    QList<Row> out;
    // Only the lines the rows can come from: a long note is never split whole.
    const QStringList lines =
        StickyChecklist::lines(TextPreview::head(text, 4 * maxRows + 1, 4 * maxRows * maxRowChars));
    // i counts blank lines too, so a row's position can be larger than its index in the result.
    for (qsizetype i = 0; i < lines.size() && out.size() < maxRows; ++i) {
        const QString line = lines[i].left(maxRowChars);
        // The done mark is looked up in the uncut line, so one beyond maxRowChars still counts.
        if (StickyChecklist::isChecklistLine(line))
            out << Row{Row::Kind::item, i, StickyChecklist::label(line), isDone(lines[i])};
        else if (!isBlank(line))
            out << Row{Row::Kind::text, i, line, false};
    }
    return out;
}

QString ChecklistRows::counterText(const StickyChecklist::Progress &progress)
{
    return QStringLiteral("%1/%2").arg(progress.done).arg(progress.total);
}

bool ChecklistRows::isDone(const QString &line)
{
    // The mark may stand anywhere in the line, not just at its start.
    return line.contains(QLatin1String("[x]")) || line.contains(QLatin1String("[X]"));
}
