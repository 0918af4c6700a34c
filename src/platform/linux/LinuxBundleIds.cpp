/*
 * Translates Linux application ids to bundle identifiers and back over one constant table. Several
 * Linux ids can share a bundle identifier, so one direction gives a single string and the other a
 * list. Both scan the rows from the top, which makes the row order part of the result.
 */
#include "platform/linux/LinuxBundleIds.h"

#include <array>

namespace {

struct Row {
    const char *linuxId;
    const char *bundleIdentifier;
};

// Package builds, Flatpak ids and the window classes that the editors set. The first row of
// each editor is the id its usual package installs.
constexpr std::array<Row, 15> table{{
    {"code", "com.microsoft.VSCode"},
    {"com.visualstudio.code", "com.microsoft.VSCode"},
    {"code-url-handler", "com.microsoft.VSCode"},
    {"visual-studio-code", "com.microsoft.VSCode"},
    {"cursor", "com.todesktop.230313mzl4w4u92"},
    {"cursor-url-handler", "com.todesktop.230313mzl4w4u92"},
    {"dev.zed.Zed", "dev.zed.Zed"},
    {"zed", "dev.zed.Zed"},
    {"sublime_text", "com.sublimetext.4"},
    {"com.sublimetext.three", "com.sublimetext.4"},
    {"sublime-text", "com.sublimetext.4"},
    {"jetbrains-idea-ce", "com.jetbrains.intellij.ce"},
    {"com.jetbrains.IntelliJ-IDEA-Community", "com.jetbrains.intellij.ce"},
    {"intellij-idea-community", "com.jetbrains.intellij.ce"},
    {"intellij-idea-community_intellij-idea-community", "com.jetbrains.intellij.ce"},
}};

} // namespace

namespace LinuxBundleIds {

QString bundleIdentifierFor(const QString &linuxId)
{
    if (linuxId.isEmpty())
        return QString();
    // Case is ignored, so a window class "Code" finds the row "code" and gives
    // com.microsoft.VSCode.
    for (const Row &row : table)
        if (linuxId.compare(QLatin1String(row.linuxId), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.bundleIdentifier);
    return QString();
}

QStringList linuxIdsFor(const QString &bundleIdentifier)
{
    QStringList ids;
    // Compared exactly, with case. com.sublimetext.4 gives sublime_text, com.sublimetext.three and
    // sublime-text, in table order.
    for (const Row &row : table)
        if (bundleIdentifier == QLatin1String(row.bundleIdentifier))
            ids.append(QString::fromLatin1(row.linuxId));
    return ids;
}

} // namespace LinuxBundleIds
