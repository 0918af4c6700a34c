#pragma once

#include <QString>

// About `mebibytes` MiB of UTF-16 note text (none for 0): words and an occasional line break,
// with a checklist line now and then.
inline QString longNoteText(qsizetype mebibytes)
{
    const QString chunk = QStringLiteral("the quick brown fox jumps over the lazy dog again and again\n- [ ] item\n");
    QString text;
    if (mebibytes <= 0)
        return text;
    text.reserve(mebibytes * 1024 * 1024 / 2 + chunk.size());
    while (text.size() * 2 < mebibytes * 1024 * 1024)
        text += chunk;
    return text;
}
