#include "look/ChecklistRows.h"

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

QList<ChecklistRows::Row> ChecklistRows::rows(const QString &text)
{
    QList<Row> out;
    const QStringList lines = StickyChecklist::lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (StickyChecklist::isChecklistLine(line))
            out << Row{Row::Kind::item, i, StickyChecklist::label(line), isDone(line)};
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
    return line.contains(QLatin1String("[x]")) || line.contains(QLatin1String("[X]"));
}
