/*
 * Scans a title from left to right and returns the first stretch that reads as an absolute local
 * path. Each position that can begin a token is tried as a file URL, then as a path from the root,
 * then as one under the home folder, and a failed candidate lets the scan go on.
 */
#include "platform/linux/WindowTitlePath.h"

#include <QDir>
#include <QUrl>

#include <array>

namespace {

// Keeps a slash inside a word from counting: in "and/or" it follows a letter, so no path begins
// there.
bool startsToken(const QString &title, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = title.at(at - 1);
    static const QString openers = QStringLiteral("([{<\"'\u00ab\u201c\u2018");
    return before.isSpace() || openers.contains(before);
}

qsizetype pathEnd(const QString &title, qsizetype from)
{
    static const std::array<QString, 8> separators = {
        QStringLiteral(" - "),      QStringLiteral(" \u2014 "), QStringLiteral(" \u2013 "), QStringLiteral(" | "),
        QStringLiteral(" \u2022 "), QStringLiteral(" ("),       QStringLiteral(" ["),       QStringLiteral("\t"),
    };
    // The earliest separator wins, whatever its place in the table: "/a/b.c - Code" ends at 6.
    qsizetype end = title.size();
    for (const QString &separator : separators) {
        const qsizetype at = title.indexOf(separator, from);
        if (at >= 0 && at < end)
            end = at;
    }
    static const QString closers = QStringLiteral("\"')]}>\u00bb\u201d\u2019");
    for (qsizetype i = from; i < end; ++i)
        if (closers.contains(title.at(i))) {
            end = i;
            break;
        }
    return end;
}

QString cleaned(QString path)
{
    path = path.trimmed();
    // Trailing marks go one by one, so "/a/b.c*" gives "/a/b.c".
    while (!path.isEmpty() && QStringLiteral(",;:*").contains(path.back()))
        path.chop(1);
    return path;
}

} // namespace

QString documentPathFromTitle(const QString &title, const QString &homeDir)
{
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (!startsToken(title, i))
            continue;
        if (title.mid(i, 8) == QLatin1String("file:///")) {
            qsizetype end = i;
            while (end < title.size() && !title.at(end).isSpace())
                ++end;
            const QUrl url(title.mid(i, end - i), QUrl::StrictMode);
            if (url.isValid() && url.isLocalFile() && url.toLocalFile().size() > 1)
                return url.toLocalFile();
            continue;
        }
        QString path;
        if (title.at(i) == QLatin1Char('/')) {
            path = cleaned(title.mid(i, pathEnd(title, i) - i));
        } else if (title.mid(i, 2) == QLatin1String("~/") && !homeDir.isEmpty()) {
            // Skipping only the tilde keeps the slash: "~/x.c" leaves "/x.c", which joins
            // "/home/a" directly.
            const QString rest = cleaned(title.mid(i + 1, pathEnd(title, i) - i - 1));
            if (rest.size() > 1)
                path = QDir::cleanPath(homeDir) + rest;
        }
        // A lone '/' or one followed by a space ("A / B") is no path.
        if (path.size() > 1 && !path.at(1).isSpace())
            return path;
    }
    return QString();
}
