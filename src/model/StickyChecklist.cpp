/*
 * Reads and rewrites a checklist kept as plain text, holding no state between calls. boxesIn
 * decides for one line whether it is an item and whether it is done, and the questions, the counts
 * and toggle rest on it. Functions that only ask or count walk the text through forEachLine
 * without copying; those that rewrite split it with lines(), change entries and join them with \n.
 */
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
bool isLineWhitespace(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

bool isWhitespaceOrNewline(QChar c)
{
    return isLineWhitespace(c) || isNewline(c) || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph;
}

// Text made only of matching characters ends with begin == end and gives an empty string.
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

QString trimmedLine(const QString &line) { return trimmed(line, isLineWhitespace); }

// Which boxes a line holds, in one pass ("[ ]", "[x]", "[X]"; trimming the line first
// would change nothing, as no box starts or ends with white space).
struct Boxes {
    bool any = false;
    bool checked = false;
};

Boxes boxesIn(QStringView line)
{
    Boxes b;
    // The bound leaves room for three characters, so a shorter line holds no box. In "[[ ]"
    // position 0 fails and position 1 matches.
    for (qsizetype i = 0; i + 2 < line.size(); ++i) {
        if (line[i] != u'[' || line[i + 2] != u']')
            continue;
        const char16_t m = line[i + 1].unicode();
        if (m == u'x' || m == u'X')
            b.any = b.checked = true;
        else if (m == u' ')
            b.any = true;
        // Once a checked box is seen, nothing further along the line can change either flag.
        if (b.checked)
            break;
    }
    return b;
}

bool isChecked(QStringView line) { return boxesIn(line).checked; }

bool isChecklistLineView(QStringView line) { return boxesIn(line).any; }

// Calls `f` with each line of `text` (as lines() splits it) without copying; stops when
// `f` returns false.
template <typename F>
void forEachLine(QStringView text, F f)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text[i])) {
            if (!f(text.mid(start, i - start)))
                return;
            start = i + 1;
        }
    }
    // What follows the last separator is a line too, even when empty, as in lines().
    f(text.mid(start));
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

bool isChecklistLine(const QString &line) { return isChecklistLineView(line); }

bool hasChecklist(const QString &text)
{
    bool found = false;
    forEachLine(text, [&found](QStringView line) {
        found = isChecklistLineView(line);
        return !found;
    });
    return found;
}

QString ensureChecklist(const QString &text)
{
    if (trimmed(text, isWhitespaceOrNewline).isEmpty())
        return newItem;
    // Blank lines stay as they are: "a\n\n b" becomes "- [ ] a\n\n- [ ] b".
    if (!hasChecklist(text)) {
        QStringList all = lines(text);
        for (QString &line : all) {
            const QString t = trimmedLine(line);
            if (!t.isEmpty())
                line = newItem + t;
        }
        return all.join(u'\n');
    }
    // A text ending in \n already has an empty last line for the new item to fill.
    if (text.endsWith(u'\n'))
        return text + newItem;
    return text + u'\n' + newItem;
}

QString label(const QString &line)
{
    static const QStringList markers{
        QStringLiteral("- [ ]"), QStringLiteral("- [x]"), QStringLiteral("- [X]"), QStringLiteral("* [ ]"),
        QStringLiteral("* [x]"), QStringLiteral("[ ]"),   QStringLiteral("[x]"),   QStringLiteral("[X]"),
    };
    QString result = line;
    // Longer markers go first: removing "[x]" from "- [x] milk" before "- [x]" would leave the
    // dash behind.
    for (const QString &marker : markers)
        result.remove(marker);
    return trimmedLine(result);
}

// The index counts the entries of lines(), blank ones included. One checked box makes the whole
// line count as checked, so "[x] a [ ] b" becomes "[ ] a [ ] b"; with none checked, every open box
// is checked.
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
    // A line counts once however many boxes it holds, the flags adding as 0 or 1: "[ ] a\n[x]
    // b\nc" gives 1 done of 2.
    forEachLine(text, [&p](QStringView line) {
        const Boxes b = boxesIn(line);
        p.total += b.any;
        p.done += b.checked;
        return true;
    });
    if (p.total == 0)
        return std::nullopt;
    return p;
}

qsizetype nonBlankLineCount(const QString &text)
{
    qsizetype count = 0;
    forEachLine(text, [&count](QStringView line) {
        for (QChar c : line) {
            if (c != u' ' && c != u'\t') {
                ++count;
                break;
            }
        }
        return true;
    });
    return count;
}

} // namespace StickyChecklist
