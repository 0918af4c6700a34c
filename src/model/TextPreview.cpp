/*
 * Scans no further than the character limit, so the cost stays bounded however long the text is.
 */
#include "model/TextPreview.h"

namespace TextPreview {

QString head(const QString &text, qsizetype maxLines, qsizetype maxChars)
{
    const qsizetype limit = std::min(text.size(), std::max<qsizetype>(maxChars, 0));
    qsizetype breaks = 0;
    qsizetype end = limit;
    for (qsizetype i = 0; i < limit; ++i) {
        const char16_t u = text.at(i).unicode();
        // The line breaks of StickyChecklist::lines.
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) {
            // CR LF counts as two breaks: "a\r\nb" with maxLines 2 gives "a\r".
            if (++breaks >= maxLines) {
                end = i;
                break;
            }
        }
    }
    if (end == text.size())
        return text;
    // The limit can fall inside a surrogate pair; the result is then one unit shorter.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace TextPreview
