#include "model/TextPreview.h"

#include <gtest/gtest.h>

TEST(TextPreview, HeadStopsAtTheLineOrCharacterLimit)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x93\x8C"); // one character, two UTF-16 units
    struct Case {
        QString text;
        qsizetype lines;
        qsizetype chars;
        QString head;
    };
    const Case cases[] = {
        {QStringLiteral("one\ntwo\nthree"), 2, 100, QStringLiteral("one\ntwo")},
        {QStringLiteral("one\ntwo\nthree"), 3, 100, QStringLiteral("one\ntwo\nthree")},
        {QStringLiteral("one\ntwo\nthree"), 5, 5, QStringLiteral("one\nt")},
        {QStringLiteral("a\r\nb"), 2, 100, QStringLiteral("a\r")}, // CR and LF are two breaks, as lines() counts
        {QStringLiteral("a\u2028b\u2029c"), 2, 100, QStringLiteral("a\u2028b")},
        {QStringLiteral("ab") + pair, 1, 3, QStringLiteral("ab")}, // never half a pair
        {QString(), 3, 10, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextPreview::head(c.text, c.lines, c.chars), c.head) << c.text.toStdString();

    // A text that fits is handed back as it is, not copied.
    const QString whole = QString::fromLatin1("short note");
    EXPECT_TRUE(TextPreview::head(whole, 4, 100).isSharedWith(whole));
}
