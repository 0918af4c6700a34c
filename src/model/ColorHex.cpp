/*
 * Turns hex text into opaque colours in three steps: trim the ends, scan a number, then pick the
 * channel layout by length. "#FFE169" trims to six characters and gives 255, 225, 105. The length
 * is that of the trimmed text, not of the digits scanned, so "12G456" still counts as six but
 * scans as 0x12, giving 0, 0, 18. inkOnPaper starts from the same result, so unreadable paper text
 * of another length is treated as white.
 */
#include "model/ColorHex.h"

#include <QTextBoundaryFinder>

#include <cstdint>
#include <limits>

namespace {

bool isLetterDigitOrMark(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Trims by whole code points, so a surrogate pair is kept or dropped together.
QString trimToAlphanumerics(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = codePoints.size();
    // Text with nothing to keep ends up empty, which later counts as length 0 and gives white.
    while (begin < end && !isLetterDigitOrMark(char32_t(codePoints[begin])))
        ++begin;
    while (end > begin && !isLetterDigitOrMark(char32_t(codePoints[end - 1])))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()) + begin, end - begin);
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // The -1 is what ends the loop in scanHex.
    return -1;
}

// An optional 0x/0X prefix, then as many hexadecimal digits as there are; 0 when none.
// Saturates instead of wrapping on overflow.
std::uint64_t scanHex(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The prefix is skipped only when a digit follows it; otherwise the scan reads the 0 and stops
    // at the x. The prefix still counts toward the length, so "0xF" is taken as three digits and
    // gives 0, 0, 255.
    if (n >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigitValue(text[2]) >= 0)
        i = 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        // Tested before the shift: a value above this limit has bits in its top four places that
        // the shift would push out.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            overflow = true;
        value = (value << 4) | std::uint64_t(digit);
    }
    return overflow ? std::numeric_limits<std::uint64_t>::max() : value;
}

qsizetype graphemeCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // A letter followed by a combining accent counts once here, while size() would say two.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

QColor colorFromHex(const QString &hex)
{
    const QString trimmed = trimToAlphanumerics(hex);
    const std::uint64_t value = scanHex(trimmed);
    int red = 255;
    int green = 255;
    int blue = 255;
    switch (graphemeCount(trimmed)) {
    case 6:
        red = int((value >> 16) & 0xFF);
        green = int((value >> 8) & 0xFF);
        blue = int(value & 0xFF);
        break;
    case 3:
        // Multiplying by 17 doubles the digit: A is 10, and 170 is 0xAA.
        red = int((value >> 8) & 0xF) * 17;
        green = int((value >> 4) & 0xF) * 17;
        blue = int(value & 0xF) * 17;
        break;
    default:
        break;
    }
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1.0f);
}

QColor inkOnPaper(const QString &paperHex)
{
    const QColor paper = colorFromHex(paperHex).toRgb();
    constexpr float keep = 0.22f; // 78% of black, 22% of the paper
    // For FFE169 the channels come to about 56, 49.5 and 23 of 255.
    return QColor::fromRgbF(paper.redF() * keep, paper.greenF() * keep, paper.blueF() * keep, 1.0f);
}
