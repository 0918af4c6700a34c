/*
 * Answers name and icon queries from two tables first, then from the workspace, and for icons last
 * from the windows. Only answers found are stored, so a failed query is repeated in full next time
 * and can succeed once the application runs. A stored answer stands until clearCache().
 */
#include "desktop/AppIdentity.h"

#include "platform/WindowList.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

AppIdentity::AppIdentity(Workspace *workspace, WindowList *windows) : m_workspace(workspace), m_windows(windows) {}

Workspace *AppIdentity::workspace() const { return m_workspace; }

std::optional<QString> AppIdentity::name(const std::optional<QString> &bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return std::nullopt;
    if (const auto it = m_names.constFind(*bundleID); it != m_names.constEnd())
        return *it;
    Workspace *ws = workspace();
    if (!ws)
        return std::nullopt;
    std::optional<QString> found;
    for (const RunningApplication &app : ws->runningApplications()) {
        if (app.bundleIdentifier == *bundleID) {
            if (!app.localizedName.isEmpty())
                found = app.localizedName;
            break; // only the first running one counts
        }
    }
    // Reached when no instance runs and also when the first one has an empty name.
    if (!found) {
        if (const auto entry = ws->desktopEntry(*bundleID); entry && !entry->name.isEmpty())
            found = entry->name;
    }
    if (found)
        m_names.insert(*bundleID, *found);
    return found;
}

std::optional<QIcon> AppIdentity::iconFromEntryValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(trimmed)) {
        if (!QFileInfo(trimmed).isFile())
            return std::nullopt;
        QIcon icon(trimmed);
        // A QIcon made from a file name is not null even when the file cannot be decoded; asking
        // for a small pixmap forces the load and shows it.
        if (icon.isNull() || icon.pixmap(16).isNull())
            return std::nullopt;
        return icon;
    }
    // Checked first because fromTheme() returns a null icon for an unknown name, which would pass
    // as an answer.
    if (!QIcon::hasThemeIcon(trimmed))
        return std::nullopt;
    return QIcon::fromTheme(trimmed);
}

std::optional<QIcon> AppIdentity::icon(const std::optional<QString> &bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return std::nullopt;
    if (const auto it = m_icons.constFind(*bundleID); it != m_icons.constEnd())
        return *it;
    Workspace *ws = workspace();
    if (!ws)
        return std::nullopt;
    const auto entry = ws->desktopEntry(*bundleID);
    std::optional<QIcon> icon = entry ? iconFromEntryValue(entry->iconName) : std::nullopt;
    if (!icon)
        icon = windowIcon(*bundleID);
    if (icon)
        m_icons.insert(*bundleID, *icon);
    return icon;
}

// An entry without a usable pid is passed over, but the first usable instance ends the search: if
// none of its windows carries an icon, later instances are not tried.
std::optional<QIcon> AppIdentity::windowIcon(const QString &bundleID) const
{
    if (!m_windows || !m_workspace)
        return std::nullopt;
    // The first running instance's front-most window that carries one.
    for (const RunningApplication &app : m_workspace->runningApplications()) {
        if (app.bundleIdentifier != bundleID || app.pid <= 0)
            continue;
        for (const ListedWindow &w : m_windows->windows(app.pid)) {
            const QImage image = m_windows->icon(w.window, 32);
            if (!image.isNull())
                return QIcon(QPixmap::fromImage(image));
        }
        break;
    }
    return std::nullopt;
}

void AppIdentity::clearCache()
{
    m_names.clear();
    m_icons.clear();
}
