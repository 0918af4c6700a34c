/*
 * Rewrites line breaks one character at a time; entered() adds the trim that isBlank() also
 * applies, while typed() swaps only the two Unicode separators in a field's raw text and trims
 * nothing.
 */
#include "model/NoteText.h"

#include <QTextDocument>

namespace NoteText {

QString normalizeLineEndings(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            out.append(u'\n');
            // The pair counts as one break: "a\r\nb" gives "a\nb", while "a\r\rb" keeps two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            break;
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            out.append(u'\n');
            break;
        default:
            out.append(QChar(c));
        }
    }
    return out;
}

QString entered(const QString &text) { return normalizeLineEndings(text).trimmed(); }

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

QString separatorsAsLineBreaks(QString text)
{
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

QString typed(const QTextDocument &field) { return separatorsAsLineBreaks(field.toRawText()); }

} // namespace NoteText
