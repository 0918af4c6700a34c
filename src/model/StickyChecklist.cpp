#include "model/StickyChecklist.h"

#include <algorithm>

namespace StickyChecklist {
namespace {

const QString openBox = QStringLiteral("[ ]");
const QString checkedBox = QStringLiteral("[x]");
const QString checkedBoxUpper = QStringLiteral("[X]");
const QString newItem = QStringLiteral("- [ ] ");

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Spaces (category Zs) and the tab.
bool isLineWhitespace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(QChar c)
{
    return isLineWhitespace(c) || isNewline(c) || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph;
}

template <typename Pred>
QString trimmed(const QString &text, Pred pred)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && pred(text[begin]))
        ++begin;
    while (end > begin && pred(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedLine(const QString &line)
{
    return trimmed(line, isLineWhitespace);
}

bool isChecked(const QString &line)
{
    return line.contains(checkedBox) || line.contains(checkedBoxUpper);
}

} // namespace

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text[i])) {
            result.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    result.append(text.mid(start));
    return result;
}

bool isChecklistLine(const QString &line)
{
    const QString t = trimmedLine(line);
    return t.contains(openBox) || t.contains(checkedBox) || t.contains(checkedBoxUpper);
}

bool hasChecklist(const QString &text)
{
    const QStringList all = lines(text);
    return std::any_of(all.cbegin(), all.cend(), isChecklistLine);
}

QString ensureChecklist(const QString &text)
{
    if (trimmed(text, isWhitespaceOrNewline).isEmpty())
        return newItem;
    if (!hasChecklist(text)) {
        QStringList all = lines(text);
        for (QString &line : all) {
            const QString t = trimmedLine(line);
            if (!t.isEmpty())
                line = newItem + t;
        }
        return all.join(u'\n');
    }
    if (text.endsWith(u'\n'))
        return text + newItem;
    return text + u'\n' + newItem;
}

QString label(const QString &line)
{
    static const QStringList markers{
        QStringLiteral("- [ ]"), QStringLiteral("- [x]"), QStringLiteral("- [X]"),
        QStringLiteral("* [ ]"), QStringLiteral("* [x]"),
        QStringLiteral("[ ]"), QStringLiteral("[x]"), QStringLiteral("[X]"),
    };
    QString result = line;
    for (const QString &marker : markers)
        result.remove(marker);
    return trimmedLine(result);
}

QString toggle(const QString &text, qsizetype index)
{
    QStringList all = lines(text);
    if (index < 0 || index >= all.size())
        return text;
    QString &line = all[index];
    if (isChecked(line)) {
        line.replace(checkedBoxUpper, openBox);
        line.replace(checkedBox, openBox);
    } else {
        line.replace(openBox, checkedBox);
    }
    return all.join(u'\n');
}

std::optional<Progress> progress(const QString &text)
{
    Progress p;
    for (const QString &line : lines(text)) {
        if (!isChecklistLine(line))
            continue;
        ++p.total;
        if (isChecked(line))
            ++p.done;
    }
    if (p.total == 0)
        return std::nullopt;
    return p;
}

} // namespace StickyChecklist
